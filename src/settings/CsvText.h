#pragma once
// Semicolon-separated text as spreadsheets read and write it in most locales: UTF-8 with a
// byte order mark, fields quoted as RFC 4180 says, CRLF line ends.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace telmara {

struct CsvRow {
    int line = 0;  // where the row starts, counted from 1
    QStringList fields;
};

struct CsvParse {
    std::vector<CsvRow> rows;  // blank lines are left out
    QString error;             // empty when the text was read; rows are then complete
    int errorLine = 0;
};

// Files beyond this size are no table of tags.
constexpr qsizetype kMaxCsvBytes = 16 * 1024 * 1024;

// Reads the text: an optional byte order mark, then rows of fields separated by ';'. A
// quoted field may hold ';', line breaks and doubled quotes. Refuses text that is not
// UTF-8, a quote inside an unquoted field, text after a closing quote, an unclosed quote and
// more than kMaxCsvBytes.
CsvParse parseCsv(QByteArrayView bytes);

// One row: fields joined by ';', quoted when they hold ';', a quote, a line break or
// surrounding spaces, ending with CRLF.
QByteArray csvRow(const QStringList& fields);

// The byte order mark that starts every file written.
inline constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

}  // namespace telmara
