#pragma once
// Adding nodes to the configuration tree: channels, devices, values, values groups,
// commands, variables, variables groups and scheduler tasks, each with the defaults of a
// new record, a fresh tag id and a name made unique in its scope.
//
// Every operation takes the node the command starts from (the selection of the window) and
// returns the node it created, or null when there is no place for it.

#include <QString>
#include <unordered_map>

#include "TagNameIndex.h"
#include "TreeInsertion.h"

namespace telmara {

class Configuration;
class TreeNode;
struct TDeviceTag;
struct TValuesGroupRec;
struct TVariableGroup;
struct TVariableRec;

// One run of adds. It remembers the names in use in every scope it added to, so a long run
// (clone, import) checks each new name in constant time. Nodes are appended to their
// parent; sorting is left to the caller. Valid while nothing else changes the tree.
class TreeAdder {
public:
    explicit TreeAdder(Configuration& config) : config_(config) {}

    TreeNode* addChannel();
    TreeNode* addDevice(const TreeNode* from);
    TreeNode* addTask();
    // `reference` is a record to copy, or null for a new record named `defName` and
    // `defAlias`. A copy takes the reference's name and alias, a fresh id, and actions whose
    // references to the source now name the copy.
    TreeNode* addValue(const TreeNode* from, const TDeviceTag* reference, const QString& defName,
                       const QString& defAlias);
    TreeNode* addCommand(const TreeNode* from, const TDeviceTag* reference, const QString& defName,
                         const QString& defAlias);
    TreeNode* addValuesGroup(const TreeNode* from, const TValuesGroupRec* reference,
                             const QString& defName);
    TreeNode* addVariablesGroup(const TreeNode* from, const TVariableGroup* reference);
    TreeNode* addVariable(const TreeNode* from, const TVariableRec* reference);

    Configuration& configuration() { return config_; }

private:
    TagNameIndex& indexFor(TreeNode& insertionPoint);

    Configuration& config_;
    std::unordered_map<const TreeNode*, TagNameIndex> indexes_;
};

// Single adds for the window and for importers; they append without sorting.
TreeNode* mainTreeAddValue(Configuration& config, const TreeNode* from,
                           const TDeviceTag* reference = nullptr,
                           const QString& defName = QStringLiteral("Value"),
                           const QString& defAlias = {});
TreeNode* mainTreeAddValGroup(Configuration& config, const TreeNode* from,
                              const TValuesGroupRec* reference = nullptr,
                              const QString& defName = QStringLiteral("Group"));
TreeNode* mainTreeAddCmd(Configuration& config, const TreeNode* from,
                         const TDeviceTag* reference = nullptr,
                         const QString& defName = QStringLiteral("Command"),
                         const QString& defAlias = {});
TreeNode* mainTreeAddVarGroup(Configuration& config, const TreeNode* from,
                              const TVariableGroup* reference = nullptr);
TreeNode* mainTreeAddVariable(Configuration& config, const TreeNode* from,
                              const TVariableRec* reference = nullptr);

// The toolbar commands: add with the defaults, then sort the new node's siblings.
TreeNode* addChannel(Configuration& config);
TreeNode* addDevice(Configuration& config, const TreeNode* from);
TreeNode* addValuesGroup(Configuration& config, const TreeNode* from);
TreeNode* addValue(Configuration& config, const TreeNode* from);
TreeNode* addCommand(Configuration& config, const TreeNode* from);
TreeNode* addVariablesGroup(Configuration& config, const TreeNode* from);
TreeNode* addVariable(Configuration& config, const TreeNode* from);
TreeNode* addTask(Configuration& config);

}  // namespace telmara
