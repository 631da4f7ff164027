/*
 * Builds the read-only tree that an action field's picker shows by copying chosen branches of the
 * configuration tree into PickerNode values, and lets the caller filter that tree and find the
 * node to select. buildPickerTree asks branchesFor which branches a field lists (commands and
 * tasks are handled apart) and appends them in a fixed order: inputs, outputs, user strings,
 * devices, variables, system tags. Leaves are marked pickable and carry the prefix a pick is
 * written with. splitReference turns a field's text into prefix and name, wantedNodePath finds
 * that pair in the built tree, and referenceText writes a pick back. No state is shared; every
 * function works only on its arguments.
 */
#include "ActionPicker.h"

#include "CommRecords.h"
#include "Configuration.h"
#include "GpioRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Fixed prefixes of the variables, user strings and system branches; defaultReferencePrefix
// returns the same values, so referenceText writes such tags short when the owner itself lives in
// that branch.
const QString kVariablesPrefix = QStringLiteral("var");
const QString kStringsPrefix = QStringLiteral("str");
const QString kSystemPrefix = QStringLiteral("sys");

// Copies only caption, image and type: the copy is not pickable, has no prefix and no children,
// and callers add its children themselves.
PickerNode copyOf(const TreeNode& node)
{
    PickerNode copy;
    copy.text = node.caption();
    copy.image = node.imageIndex();
    copy.type = node.type();
    return copy;
}

// A pickable copy whose `prefix` is what findLeaf matches and what the pick is later written with.
PickerNode leafOf(const TreeNode& node, const QString& prefix)
{
    PickerNode leaf = copyOf(node);
    leaf.pickable = true;
    leaf.prefix = prefix;
    return leaf;
}

// Prefixes and names match regardless of letter case, so "VAR" and "var" count as the same prefix.
bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The first or second child of `node` when it has the kind `type`.
const TreeNode* folderOf(const TreeNode* node, TNodeType type)
{
    // A null node gives null, so callers can pass configuration pointers that may be unset.
    if (!node) return nullptr;
    // Only children 0 and 1 are checked; a folder of the wanted kind at a later position is not
    // found.
    for (int i = 0; i < 2; ++i)
        if (const TreeNode* c = node->child(i); c && c->is(type)) return c;
    return nullptr;
}

// The tags below a values folder or group: nested value and variable groups, variables,
// and the values themselves when `withValues`.
void copyValuesContent(const TreeNode& folder, const QString& prefix, bool withValues,
                       PickerNode& into)
{
    for (const auto& child : folder.children()) {
        switch (child->type()) {
            case TNodeType::ntValuesGroup:
            case TNodeType::ntVariablesGroup: {
                // A group is kept even when nothing below it is listed, e.g. a group holding only
                // values while `withValues` is false.
                PickerNode group = copyOf(*child);
                // Nested groups keep the prefix of the device or branch, so a tag deep in groups
                // is still written as "[prefix.name]".
                copyValuesContent(*child, prefix, withValues, group);
                into.children.push_back(std::move(group));
                break;
            }
            case TNodeType::ntValue:
            case TNodeType::ntSystemValue:
                if (withValues) into.children.push_back(leafOf(*child, prefix));
                break;
            case TNodeType::ntVariable:
                into.children.push_back(leafOf(*child, prefix));
                break;
            default:
                break;
        }
    }
}

// One node per socket folder, added even when it holds no pins; each input or output pin becomes a
// leaf whose prefix is its socket's caption.
void addPins(const TreeNode* inputsOrOutputs, std::vector<PickerNode>& tree)
{
    if (!inputsOrOutputs) return;
    for (const auto& socket : inputsOrOutputs->children()) {
        if (!socket->is(TNodeType::ntSocketFolder)) continue;
        PickerNode folder = copyOf(*socket);
        for (const auto& pin : socket->children())
            if (pin->is(TNodeType::ntInput) || pin->is(TNodeType::ntOutput))
                folder.children.push_back(leafOf(*pin, socket->caption()));
        tree.push_back(std::move(folder));
    }
}

void addUserStrings(const Configuration& config, std::vector<PickerNode>& tree)
{
    // The user strings are entries of the page's record rather than tree nodes, so their leaves
    // are built from scratch below.
    const TreeNode* page = folderOf(config.fStrings, TNodeType::ntUserStrings);
    const auto* strings = page ? page->dataAs<TModemStrings>() : nullptr;
    // Without the page, or when its data is not that record, the branch is left out entirely.
    if (!strings) return;
    PickerNode node = copyOf(*page);
    for (const TModemString& s : strings->UserStrings) {
        PickerNode leaf;
        leaf.text = s.Name;
        leaf.image = page->imageIndex();
        leaf.type = TNodeType::ntUserStrings;
        leaf.pickable = true;
        leaf.prefix = kStringsPrefix;
        node.children.push_back(std::move(leaf));
    }
    tree.push_back(std::move(node));
}

// One node per channel, one per device below it, and below each device the content of its
// values folder (or its commands folder with the commands).
void addDevices(const Configuration& config, bool commands, bool withValues,
                std::vector<PickerNode>& tree)
{
    if (!config.fCommChannels) return;
    for (const auto& channel : config.fCommChannels->children()) {
        if (!channel->is(TNodeType::ntCommChannel)) continue;
        PickerNode channelCopy = copyOf(*channel);
        for (const auto& device : channel->children()) {
            if (!device->is(TNodeType::ntDevice)) continue;
            PickerNode deviceCopy = copyOf(*device);
            // Every tag and command of the device is written with the device's caption as prefix.
            const QString& prefix = device->caption();
            if (commands) {
                // Every commands folder of the device is listed, not only one among its first two
                // children.
                for (const auto& folder : device->children()) {
                    if (!folder->is(TNodeType::ntCommandsFolder)) continue;
                    PickerNode folderCopy = copyOf(*folder);
                    for (const auto& c : folder->children())
                        if (c->is(TNodeType::ntCommand))
                            folderCopy.children.push_back(leafOf(*c, prefix));
                    deviceCopy.children.push_back(std::move(folderCopy));
                }
            } else if (const TreeNode* values = folderOf(device.get(), TNodeType::ntValuesFolder)) {
                copyValuesContent(*values, prefix, withValues, deviceCopy);
            }
            // Devices and channels are kept even when nothing is listed below them, so the picker
            // can still select a device.
            channelCopy.children.push_back(std::move(deviceCopy));
        }
        tree.push_back(std::move(channelCopy));
    }
}

// Only variables and their groups: values are never listed under the variables branch.
void addVariables(const Configuration& config, std::vector<PickerNode>& tree)
{
    if (!config.fVariables) return;
    PickerNode root = copyOf(*config.fVariables);
    copyValuesContent(*config.fVariables, kVariablesPrefix, false, root);
    tree.push_back(std::move(root));
}

// Lists system commands or system values; the copy of the system-tags node itself is the root, so
// the commands or values folder level does not appear in the picker.
void addSystemTags(const Configuration& config, bool commands, std::vector<PickerNode>& tree)
{
    const TreeNode* folder = commands ? folderOf(config.fSystemTags, TNodeType::ntCommandsFolder)
                                      : folderOf(config.fSystemTags, TNodeType::ntValuesFolder);
    // A missing or empty folder leaves the whole system branch out.
    if (!folder || folder->childCount() == 0) return;
    PickerNode root = copyOf(*config.fSystemTags);
    if (commands) {
        for (const auto& c : folder->children())
            if (c->is(TNodeType::ntSystemCommand))
                root.children.push_back(leafOf(*c, kSystemPrefix));
    } else {
        copyValuesContent(*folder, kSystemPrefix, true, root);
    }
    tree.push_back(std::move(root));
}

// Task leaves carry the owner's own prefix, so referenceText always writes a picked task as
// "[name]".
void addTasks(const Configuration& config, const QString& defaultPrefix,
              std::vector<PickerNode>& tree)
{
    if (!config.fScheduler) return;
    PickerNode root = copyOf(*config.fScheduler);
    for (const auto& task : config.fScheduler->children())
        if (task->is(TNodeType::ntTask)) root.children.push_back(leafOf(*task, defaultPrefix));
    tree.push_back(std::move(root));
}

// Which branches buildPickerTree adds; `deviceValues` lists devices with their values,
// `devicesWithoutValues` lists devices with only their variables and groups.
struct Branches {
    bool inputs = false;
    bool outputs = false;
    bool userStrings = false;
    bool deviceValues = false;
    bool devicesWithoutValues = false;
    bool variables = false;
    bool systemValues = false;
};

Branches branchesFor(PickerField field, TTaskType actionType)
{
    const bool stringTarget = actionType == TTaskType::tsSetString;
    // The broad set: inputs, outputs, device values, variables and system values, but not user
    // strings; fields that also take strings switch that flag on.
    Branches any{true, true, false, true, false, true, true};
    switch (field) {
        case PickerField::Condition:
        case PickerField::OutputValue:
            return any;
        case PickerField::SetValue:
            any.userStrings = stringTarget;
            return any;
        case PickerField::VariableName:
            // E.g. VariableName for tsSetString lists only user strings; for any other action type
            // it lists device variables and the variables branch.
            if (stringTarget) return Branches{.userStrings = true};
            return Branches{.devicesWithoutValues = true, .variables = true};
        case PickerField::ParseTarget:
            return Branches{.devicesWithoutValues = true, .variables = true};
        case PickerField::OutputName:
            return Branches{.outputs = true};
        case PickerField::ParseString:
        case PickerField::UssdResult:
            return Branches{.userStrings = true};
        case PickerField::TrapTags:
            any.userStrings = true;
            return any;
        case PickerField::CommandName:
        case PickerField::TaskName:
            // These two fields are answered in buildPickerTree before branchesFor is called, so
            // they list nothing here.
            return {};
    }
    return {};
}

// Depth-first search in tree order that keeps `path` as the index chain to the current node,
// popping it back when a subtree fails; the first pickable node matching both prefix and name
// wins. E.g. a channel at 0, its device at 0 and a matching leaf at 2 give {0, 0, 2}. On failure
// `path` is back to its starting contents.
bool findLeaf(const std::vector<PickerNode>& nodes, const WantedReference& wanted,
              std::vector<int>& path)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        path.push_back(static_cast<int>(i));
        const PickerNode& n = nodes[i];
        if (n.pickable && sameText(n.prefix, wanted.prefix) && sameText(n.text, wanted.name))
            return true;
        if (findLeaf(n.children, wanted, path)) return true;
        path.pop_back();
    }
    return false;
}

// The first device node below a channel copy whose text is `prefix` (any, when empty).
bool findDevice(const std::vector<PickerNode>& tree, const QString& prefix, std::vector<int>& path)
{
    for (std::size_t c = 0; c < tree.size(); ++c) {
        // Channels are recognised by the type kept in their copy; other top-level branches are
        // skipped.
        if (tree[c].type != TNodeType::ntCommChannel) continue;
        const auto& devices = tree[c].children;
        for (std::size_t d = 0; d < devices.size(); ++d) {
            if (prefix.isEmpty() || sameText(devices[d].text, prefix)) {
                path = {static_cast<int>(c), static_cast<int>(d)};
                return true;
            }
        }
        // Even when the first channel has no devices, nothing is selected, whatever later channels
        // hold.
        if (prefix.isEmpty()) return false;  // only the first channel's devices
    }
    return false;
}

}  // namespace

std::vector<PickerNode> buildPickerTree(const Configuration& config, PickerField field,
                                        TTaskType actionType, const QString& defaultPrefix)
{
    std::vector<PickerNode> tree;
    // Commands are listed as device commands first, then system commands.
    if (field == PickerField::CommandName) {
        addDevices(config, true, false, tree);
        addSystemTags(config, true, tree);
        return tree;
    }
    if (field == PickerField::TaskName) {
        addTasks(config, defaultPrefix, tree);
        return tree;
    }
    const Branches b = branchesFor(field, actionType);
    if (b.inputs) addPins(config.fGPIOInputs, tree);
    if (b.outputs) addPins(config.fGPIOOutputs, tree);
    if (b.userStrings) addUserStrings(config, tree);
    // Devices are added once; when both flags are set, values are listed too.
    if (b.deviceValues || b.devicesWithoutValues) addDevices(config, false, b.deviceValues, tree);
    if (b.variables) addVariables(config, tree);
    if (b.systemValues) addSystemTags(config, false, tree);
    return tree;
}

QString defaultReferencePrefix(const TreeNode& owner)
{
    const TreeNode* node = &owner;
    // Climbs from the owner until a device, a socket folder or a top-level node; that node's type
    // picks the prefix.
    while (!node->isTopLevel() && !node->is(TNodeType::ntDevice) &&
           !node->is(TNodeType::ntSocketFolder))
        node = node->parent();
    switch (node->type()) {
        case TNodeType::ntDevice:
            return node->caption();
        case TNodeType::ntSocketFolder:
            // A pin owner with GPIO settings uses the socket name those settings give for the pin;
            // otherwise the socket folder's caption is used.
            if (const TPinConfig* pin = owner.pin())
                if (const auto* gpio = owner.dataAs<TGPIOSettings>()) return gpio->socketName(*pin);
            return node->caption();
        case TNodeType::ntVariables:
            return kVariablesPrefix;
        case TNodeType::ntModemStrings:
            return kStringsPrefix;
        case TNodeType::ntSystemTags:
            return kSystemPrefix;
        // Any other top-level branch, such as the scheduler, gives an empty prefix.
        default:
            return {};
    }
}

WantedReference splitReference(const QString& text, const QString& defaultPrefix)
{
    // Splits "[prefix.name]": e.g. "[Dev.T1]" has open 0, dot 4 and close 7, giving prefix "Dev"
    // and name "T1" (the text after the dot with its last character dropped).
    const int open = text.indexOf(u'[');
    const int dot = open >= 0 ? text.indexOf(u'.', open + 1) : -1;
    const int close = dot >= 0 ? text.indexOf(u']', dot + 1) : -1;
    if (open >= 0 && dot >= 0 && close >= 0)
        return {text.mid(open + 1, dot - open - 1), text.mid(dot + 1).chopped(1)};
    // A bracket without the dot-and-closing pattern: e.g. "[T1]" gives the default prefix and
    // "T1".
    if (open >= 0) {
        const QString rest = text.mid(open + 1);
        // A lone "[" leaves nothing to chop, so the empty rest is returned as is.
        return {defaultPrefix, rest.isEmpty() ? rest : rest.chopped(1)};
    }
    // Text without a bracket is taken whole as the name in the owner's context.
    return {defaultPrefix, text};
}

QString referenceText(const QString& prefix, const QString& name, const QString& defaultPrefix)
{
    // E.g. prefix "Var", default "var", name "x" give "[x]"; prefix "Dev" with default "var" gives
    // "[Dev.x]".
    if (sameText(prefix, defaultPrefix)) return QStringLiteral("[%1]").arg(name);
    return QStringLiteral("[%1.%2]").arg(prefix, name);
}

std::vector<int> wantedNodePath(const std::vector<PickerNode>& tree, const WantedReference& wanted)
{
    std::vector<int> path;
    if (findLeaf(tree, wanted, path)) return path;
    // findDevice writes `path` only when it finds a device, so an empty result means there is
    // nothing to select.
    path.clear();
    findDevice(tree, wanted.prefix, path);
    return path;
}

std::vector<PickerNode> filterPickerTree(const std::vector<PickerNode>& tree, const QString& filter)
{
    const QString wanted = filter.trimmed();
    // A blank filter returns a copy of the whole tree.
    if (wanted.isEmpty()) return tree;
    std::vector<PickerNode> kept;
    for (const PickerNode& node : tree) {
        // A node whose own text matches is kept with its whole subtree unfiltered.
        if (node.text.contains(wanted, Qt::CaseInsensitive)) {
            kept.push_back(node);
            continue;
        }
        std::vector<PickerNode> children = filterPickerTree(node.children, wanted);
        // Branches with nothing matching below them are dropped.
        if (children.empty()) continue;
        // The matching branch is copied and then given only its filtered children.
        PickerNode branch = node;
        branch.children = std::move(children);
        kept.push_back(std::move(branch));
    }
    return kept;
}

}  // namespace telmara
