#pragma once
// Turning marked MIB objects into SNMP values or SNMP set commands of the configuration, and
// the rules the import window shows objects by.

#include <QString>
#include <cstdint>
#include <vector>

#include "MibInstances.h"
#include "MibTree.h"

namespace telmara {

class Configuration;
class TreeNode;

// The names the window shows for the parser's codes; empty for codes without one.
QString mibSyntaxName(int type);
QString mibAccessName(int access);
// Objects of these types carry a value and can be imported; everything else (module
// identities, notifications, groups, compliance statements) is structure.
bool isMibValueType(int type);
// Objects an SNMP set may write.
bool isMibWritable(int access);

// How the window shows an object.
enum class MibRowKind {
    Hidden,          // a leaf that carries no value
    UnresolvedType,  // an object whose type is not known: shown with a warning, not imported
    Folder,          // an object with children
    Table,           // its first child is a table row
    TableRow,        // a row with an INDEX or AUGMENTS clause
    IndexColumn,     // a column named in its row's index
    Column,
    ReadOnlyLeaf,
    Leaf,
};
MibRowKind mibRowKind(const MibTree& tree, const MibObject& object);

// The index of a table row; a row that AUGMENTS another takes the index of that row.
std::vector<MibIndex> mibRowIndexes(const MibTree& tree, const MibObject& row);
// The index labels as the detail panel shows them, each after a space; IMPLIED marked.
QString mibIndexText(const std::vector<MibIndex>& indexes);
// A description with every line's leading blanks removed, lines joined with CR LF.
QString mibDescriptionText(const QString& description);

// Gives every object of a freshly loaded tree its instance range: rows and their columns
// 1..1 (and index values of 1 where every index is an integer), scalars 0 (no high id),
// everything else none.
void initMibInstanceIds(MibTree& tree);
// Stores an instance range typed into a row's fields; a table row hands it to its columns.
void setMibInstanceRange(MibObject& object, std::int64_t low, std::int64_t high);
// Stores index values typed for a row taking index text; a table row hands them to its
// columns.
void setMibInstanceText(MibObject& object, const QString& text);
// Marks or unmarks an object with everything below it.
void setMibChecked(MibObject& object, bool checked);

// The record codes an imported object gets.
std::uint8_t mibImportValueType(int type);
std::uint8_t mibImportCommandDataType(int type);

// Why the import cannot start at `target` (the selected node of the configuration tree), or
// empty when it can. `anyRowSelected`: whether a row of the MIB tree is selected.
QString mibImportRefusal(const TreeNode* target, bool anyRowSelected);
// Whether an import at `target` makes commands (under a commands folder or a command).
bool mibImportMakesCommands(const TreeNode* target);
// The node below which an import at `target` adds; null when there is none.
TreeNode* mibImportInsertionPoint(const TreeNode* target);

// Whether an object is one a search for `text` finds: its label holds the text (ignoring
// letter case) or its identifier is the text or lies below it (a leading "." is allowed).
bool mibObjectMatches(const MibObject& object, const QString& text);

struct MibImportOutcome {
    int added = 0;     // values, commands and values groups added
    int values = 0;    // of them values
    int commands = 0;  // of them commands
    int groups = 0;    // of them values groups
    int leftOut = 0;   // marked objects shown in the tree that gave nothing
    bool commandMode = false;
    QString refusal;  // the message when nothing was added because of a refusal
};

// What the window tells the user after an import that was not refused: how much was added, or
// why nothing was.
QString mibImportReport(const MibImportOutcome& outcome);

// Imports the marked objects at `target`: a marked branch becomes a values group holding what
// is imported below it (values only), a marked leaf one value or command per instance.
// Every range is checked before the first node is added, so a refusal adds nothing. The new
// nodes are sorted in at the end.
MibImportOutcome importMibObjects(Configuration& config, const TreeNode* target,
                                  const MibTree& tree);

}  // namespace telmara
