/*
 * Turns a password into query-string bytes through its Latin-1 form, escaping each risky byte as
 * "%XX". It can also list the code points that form cannot hold.
 */
#include "PasswordEncoding.h"

#include <QList>

namespace telmara {

bool passwordByteNeedsEscape(unsigned char byte)
{
    if (byte <= 0x20 || byte >= 0x7B) return true;
    switch (byte) {
        case 0x22:  // "
        case 0x23:  // #
        case 0x25:  // %
        case 0x26:  // &
        case 0x2B:  // +
        case 0x2F:  // /
            return true;
        default:
            break;
    }
    return (byte >= 0x3A && byte <= 0x40) || (byte >= 0x5B && byte <= 0x60);
}

QString charactersOutsidePasswordEncoding(const QString& password)
{
    QList<char32_t> outside;
    // Code points above 0xFF have no Latin-1 byte. Each one is kept once, in the order it first
    // appears.
    for (const char32_t c : password.toUcs4())
        if (c > 0xFF && !outside.contains(c)) outside.append(c);
    return QString::fromUcs4(outside.constData(), outside.size());
}

QByteArray encodePassword(const QString& password)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray encoded;
    for (const char c : password.toLatin1()) {
        const auto byte = static_cast<unsigned char>(c);
        if (!passwordByteNeedsEscape(byte)) {
            encoded.append(c);
            continue;
        }
        // The high nibble picks the first hex digit and the low nibble the second. For example,
        // '&' (0x26) becomes "%26".
        encoded.append('%');
        encoded.append(kHex[byte >> 4]);
        encoded.append(kHex[byte & 0x0F]);
    }
    return encoded;
}

}  // namespace telmara
