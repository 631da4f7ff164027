#pragma once
// What the tag picker of an action field lists, and how a reference is split into prefix
// and name and written back. The picker shows a read-only copy of parts of the tree; this
// builds that copy from the configuration so the widget only draws it.

#include <QString>
#include <vector>

#include "Enums.h"
#include "NodeTypes.h"

namespace telmara {

class Configuration;
class TreeNode;

// The action fields that open a picker; each lists its own branches.
enum class PickerField {
    Condition,     // the three condition references and the four operands
    VariableName,  // set-variable target (a variable, or a user string for "Set value to string")
    SetValue,      // set-variable value
    OutputName,    // set-output target
    OutputValue,   // set-output value
    ParseString,   // string to convert
    ParseTarget,   // variable that receives the number
    UssdResult,    // string that receives the USSD answer
    CommandName,   // command to execute
    TaskName,      // task to execute
    TrapTags,      // modem tags sent with an SNMP agent's trap
};

struct PickerNode {
    QString text;
    int image = -1;
    TNodeType type = TNodeType::ntNone;
    bool pickable = false;  // a tag leaf that a double-click puts into the field
    QString prefix;         // the prefix a pick of this node is written with
    std::vector<PickerNode> children;
};

// The picker's top-level nodes for `field`. `actionType` tells the set-variable fields of
// "Set variable value" and "Set value to string" apart. `defaultPrefix` is the prefix of
// the action's own owner (task references carry it, so they are always written short).
std::vector<PickerNode> buildPickerTree(const Configuration& config, PickerField field,
                                        TTaskType actionType, const QString& defaultPrefix);

// The part of `tree` a filter text lets through: a node whose text contains `filter`
// (ignoring letter case) with everything below it, and the branches that lead to such nodes.
// An empty or blank filter keeps the whole tree.
std::vector<PickerNode> filterPickerTree(const std::vector<PickerNode>& tree,
                                         const QString& filter);

// The prefix by which the actions of `owner` name tags of its own context: the device
// name, "var", "str", "sys", the socket name of a pin, or empty (tasks). Found by climbing
// from the owner itself, never from whatever the tree has selected.
QString defaultReferencePrefix(const TreeNode& owner);

struct WantedReference {
    QString prefix;
    QString name;
};
// The prefix and name a field's text refers to; a text without a prefix refers to the
// owner's own context.
WantedReference splitReference(const QString& text, const QString& defaultPrefix);

// The text a pick writes: "[name]" in the owner's own context, else "[prefix.name]".
QString referenceText(const QString& prefix, const QString& name, const QString& defaultPrefix);

// The child indexes from the top level down to the node to select when the picker opens on
// `wanted`: the tag itself when listed, else the device of its prefix, else (for an empty
// prefix) the first device of the first channel. Empty when there is nothing to select.
std::vector<int> wantedNodePath(const std::vector<PickerNode>& tree, const WantedReference& wanted);

}  // namespace telmara
