#include "XmlTextEscape.h"

#include <cmath>
#include <cstring>

namespace telmara {

namespace {

constexpr qsizetype kEscapeSize = 7;  // "_xHHHH_"

bool isHexDigit(char16_t c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f');
}

int hexValue(char16_t c)
{
    if (c <= u'9') return c - u'0';
    if (c <= u'F') return c - u'A' + 10;
    return c - u'a' + 10;
}

// "_x" and four hex digits at `at`: an escape when a closing underscore follows. The writer
// escapes an underscore already when this much follows it, whatever comes next, because the
// escape of the next code unit would supply the closing underscore.
bool startsEscapeBody(const QString& text, qsizetype at)
{
    if (at + 6 > text.size() || text[at] != u'_' || text[at + 1] != u'x') return false;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        if (!isHexDigit(text[i].unicode())) return false;
    }
    return true;
}

// The code units of the Char production of XML 1.0 that are not surrogates.
bool isXmlChar(char16_t c)
{
    if (c < 0x20) return c == u'\t' || c == u'\n' || c == u'\r';
    return c != 0xFFFE && c != 0xFFFF;
}

void appendEscape(QString& out, char16_t unit)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += u'_';
    out += u'x';
    for (int shift = 12; shift >= 0; shift -= 4) out += QLatin1Char(kHex[(unit >> shift) & 0xF]);
    out += u'_';
}

}  // namespace

QByteArray escapeXmlText(const QString& text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    QString out;
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            ++i;
            continue;
        }
        if (QChar::isSurrogate(c) || !isXmlChar(c) || startsEscapeBody(text, i)) break;
    }
    if (i == n) return text.toUtf8();  // the usual text: nothing to escape

    out.reserve(n + kEscapeSize);
    out.append(QStringView(text).first(i));
    for (; i < n; ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (QChar::isSurrogate(c) || !isXmlChar(c) || startsEscapeBody(text, i)) {
            appendEscape(out, c);
        } else {
            out += text[i];
        }
    }
    return out.toUtf8();
}

bool mayHoldXmlTextEscape(std::string_view utf8)
{
    return utf8.find("_x") != std::string_view::npos;
}

QString unescapeXmlText(std::string_view utf8)
{
    const QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (startsEscapeBody(text, i) && i + kEscapeSize <= n && text[i + 6] == u'_') {
            int unit = 0;
            for (qsizetype k = i + 2; k < i + 6; ++k)
                unit = unit * 16 + hexValue(text[k].unicode());
            out += QChar(static_cast<char16_t>(unit));
            i += kEscapeSize - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* nonFiniteXmlText(double value)
{
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    return nullptr;
}

}  // namespace telmara
