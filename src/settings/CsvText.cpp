/*
 * Parses semicolon-separated text into rows one character at a time and writes single rows back in
 * the same dialect. The parser first caps the size, drops a leading byte order mark and decodes
 * strictly as UTF-8. It then tracks three things: whether it is inside quotes, whether the current
 * field's quotes have closed, and whether the row has held any text. Any error discards all rows
 * gathered so far and reports the line where it was found, or 0 for a fault of the whole file.
 */
#include "CsvText.h"

#include <QStringDecoder>

namespace telmara {

CsvParse parseCsv(QByteArrayView bytes)
{
    CsvParse result;
    // Returns a copy of `result` so callers can write `return fail(...)`; the rows are cleared so
    // that a failed parse never hands back a partial table.
    const auto fail = [&result](int line, const char* message) {
        result.rows.clear();
        result.error = QString::fromLatin1(message);
        result.errorLine = line;
        return result;
    };
    if (bytes.size() > kMaxCsvBytes) return fail(0, "The file is too large");
    if (bytes.startsWith(QByteArrayView(kUtf8Bom, 3))) bytes = bytes.sliced(3);
    // Invalid bytes set hasError, and the next check turns that into a refusal of the whole file.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    if (decoder.hasError()) return fail(0, "The file is not UTF-8 text");

    CsvRow row;
    QString field;
    int line = 1;
    row.line = 1;
    bool quoted = false;      // inside quotes
    int quoteLine = 0;        // where the quotes opened
    bool wasQuoted = false;   // the field had quotes, which have closed
    bool rowHasText = false;  // a blank line is no row
    const auto endField = [&] {
        row.fields << field;
        field.clear();
        wasQuoted = false;
    };
    // A line with nothing on it is dropped. A line holding only ';' counts, because the separator
    // sets rowHasText, and so does an empty quoted field "".
    const auto endRow = [&] {
        endField();
        if (rowHasText) result.rows.push_back(std::move(row));
        row = CsvRow{};
        rowHasText = false;
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"') {
                // Inside quotes, a doubled quote is a literal one, so "a""b" gives a"b; a single
                // quote closes the field.
                if (i + 1 < n && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else {
                    quoted = false;
                    wasQuoted = true;
                }
            } else {
                // Line breaks inside quotes still advance the count, so later rows and errors
                // report the right line of the file.
                if (c == u'\n') ++line;
                field += c;
            }
            continue;
        }
        if (c == u';') {
            endField();
            rowHasText = true;
        } else if (c == u'\r' || c == u'\n') {
            // CRLF counts as a single line end, while a lone CR or a lone LF also ends a row.
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') ++i;
            endRow();
            ++line;
            row.line = line;
        } else if (c == u'"') {
            // A quote may only open an empty field, so x"y" fails here, and so does "a""b" once
            // its quotes have closed.
            if (wasQuoted || !field.isEmpty())
                return fail(line, "A quote inside a field that does not start with one");
            quoted = true;
            quoteLine = line;
            rowHasText = true;
        } else {
            if (wasQuoted) return fail(line, "Text after the closing quote of a field");
            field += c;
            rowHasText = true;
        }
    }
    if (quoted) return fail(quoteLine, "A quoted field is not closed");
    // Flushes a last row that has no final line break; a file that ends in a line break has
    // already flushed its row.
    if (rowHasText || !field.isEmpty()) endRow();
    return result;
}

// Quotes only the fields that need them, for example {a;b,  x, say "hi"} becomes "a;b";" x";"say
// ""hi""" followed by CRLF.
QByteArray csvRow(const QStringList& fields)
{
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0) line += u';';
        const QString& f = fields[i];
        const bool quote = f.contains(u';') || f.contains(u'"') || f.contains(u'\n') ||
                           f.contains(u'\r') || f.startsWith(u' ') || f.endsWith(u' ');
        if (quote) {
            QString escaped = f;
            escaped.replace(u'"', QStringLiteral("\"\""));
            line += u'"' + escaped + u'"';
        } else {
            line += f;
        }
    }
    return line.toUtf8() + "\r\n";
}

}  // namespace telmara
