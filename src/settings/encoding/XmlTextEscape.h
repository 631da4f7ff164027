#pragma once
// Texts and numbers in the XML form, kept to what every XML 1.0 parser accepts.
//
// XML 1.0 cannot carry most C0 control characters, U+FFFE, U+FFFF or unpaired surrogates,
// not even as character references ("&#1;" is not well-formed), yet a configuration text
// may hold any of them (modem strings with control codes, texts read from binary
// documents). Such a UTF-16 code unit is written as "_xHHHH_" (four hex digits), the escape
// Office Open XML uses for the same problem; an underscore that would otherwise start that
// pattern ("_x" and four hex digits) is itself written as "_x005F_". The result is plain
// text to every XML tool and reads back to exactly the same code units. Tab, line feed and
// carriage return stay as they are (the XML library writes them as character references,
// which XML 1.0 allows), and files written before this escape existed read as before
// unless a text of theirs happens to hold the pattern literally.
//
// Numbers that are not finite are written as XML Schema spells them ("NaN", "INF",
// "-INF"), never as the C library's "nan"/"inf"; the reader accepts both spellings.

#include <QByteArray>
#include <QString>
#include <string_view>

namespace telmara {

// The UTF-8 attribute text for `text`, with the code units XML 1.0 cannot carry escaped.
QByteArray escapeXmlText(const QString& text);

// Whether the UTF-8 attribute text may hold an escape (a quick test before decoding).
bool mayHoldXmlTextEscape(std::string_view utf8);

// The text written by escapeXmlText, with its escapes decoded.
QString unescapeXmlText(std::string_view utf8);

// XML Schema's spelling of a non-finite value ("NaN", "INF", "-INF"); null when the value
// is finite. Every NaN is written as "NaN" (XML has one NaN; its sign and payload bits,
// which nothing in a configuration means, are not kept).
const char* nonFiniteXmlText(double value);

}  // namespace telmara
