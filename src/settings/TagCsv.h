#pragma once
// The values and commands of a Modbus device (or the values of a values group) as a
// spreadsheet table: one row per tag, every field its editor shows, and the import that
// applies every row or none.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <vector>

namespace telmara {

class Configuration;
class TreeNode;

// The table of the tags below `node`, a Modbus device or a values group: a header row, then
// one row per value in tree order (values in groups name their group path below `node`,
// joined by '/'), then one per command. UTF-8 with a byte order mark, ';' between fields.
// Throws UserError for any other kind of node.
QByteArray exportTagCsv(const TreeNode& node);

struct CsvRowProblem {
    int line = 0;  // 0 for a problem of the whole file
    QString message;
};

struct TagCsvImport {
    int values = 0;
    int commands = 0;
    std::vector<CsvRowProblem> problems;  // empty when the rows were added
};

// Checks every row with the editors' rules (names, types, functions, ranges, counts,
// groups) and adds all of them below `node`, or none when any row fails; the problems then
// name each failing row's line. Missing values groups are created. Throws UserError when
// `node` is neither a Modbus device nor one of its values groups.
TagCsvImport importTagCsv(Configuration& config, TreeNode& node, QByteArrayView csv);

// The node at `path`, captions joined by "->" from a top-level node; null when none.
TreeNode* nodeAtCaptionPath(Configuration& config, const QString& path);

}  // namespace telmara
