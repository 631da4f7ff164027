/*
 * Finds where the add commands put new nodes and picks default names and Modbus ids for them. Each
 * insertion point walks up from the starting node through its parents until it meets a fitting
 * folder or group or a device; at a device it takes the device's child captioned "Values" or
 * "Commands". Variables fall back to config.fVariables when the walk finds nothing. The name and
 * id helpers count up from 1 and return the first candidate that nothing uses yet.
 */
#include "TreeInsertion.h"

#include <QSet>

#include "CommRecords.h"
#include "Configuration.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Looks only at direct children and compares captions exactly, including letter case; the first
// match wins.
TreeNode* childByCaption(const TreeNode* node, const QString& caption)
{
    for (const auto& c : node->children())
        if (c->caption() == caption) return c.get();
    return nullptr;
}

const QString kValuesCaption = QStringLiteral("Values");
const QString kCommandsCaption = QStringLiteral("Commands");

}  // namespace

TreeNode* deviceInsertionPoint(const TreeNode* from)
{
    return nearestAncestorOfType(from, TNodeType::ntCommChannel);
}

TreeNode* valuesInsertionPoint(const TreeNode* from)
{
    if (MainTreeNodeBelongsToSystemTags(from)) return nullptr;
    for (const TreeNode* n = from; n; n = n->parent()) {
        // Reaching a device ends the walk: the result is its "Values" child, or null when the
        // device has none, and nodes above the device are never tried.
        if (n->is(TNodeType::ntDevice)) return childByCaption(n, kValuesCaption);
        // A group is accepted as it is, so a value added from inside a group lands in that group
        // and not in the device's folder.
        if (n->is(TNodeType::ntValuesFolder) || n->is(TNodeType::ntValuesGroup))
            return const_cast<TreeNode*>(n);
    }
    return nullptr;
}

TreeNode* commandsInsertionPoint(const TreeNode* from)
{
    if (MainTreeNodeBelongsToSystemTags(from)) return nullptr;
    for (const TreeNode* n = from; n; n = n->parent()) {
        if (n->is(TNodeType::ntDevice)) return childByCaption(n, kCommandsCaption);
        if (n->is(TNodeType::ntCommandsFolder)) return const_cast<TreeNode*>(n);
    }
    return nullptr;
}

TreeNode* variablesInsertionPoint(const Configuration& config, const TreeNode* from)
{
    // Variables never go among the system tags; from there they go to the variables node.
    if (MainTreeNodeBelongsToSystemTags(from)) return config.fVariables;
    for (const TreeNode* n = from; n; n = n->parent()) {
        if (n->is(TNodeType::ntDevice)) {
            if (TreeNode* values = childByCaption(n, kValuesCaption)) return values;
            // A device without a "Values" child stops the walk here, so the result is the
            // variables node and not something above the device.
            break;
        }
        switch (n->type()) {
            case TNodeType::ntValuesFolder:
            case TNodeType::ntValuesGroup:
            case TNodeType::ntVariables:
            case TNodeType::ntVariablesGroup:
                return const_cast<TreeNode*>(n);
            default:
                break;
        }
    }
    // Starting from a channel, for example, the walk passes the channel and the channels node
    // without a match and ends here.
    return config.fVariables;
}

int TotalDeviceCount(const Configuration& config)
{
    if (!config.fCommChannels) return 0;
    int count = 0;
    // Counts every child of each channel, whatever record it carries; channels with 3 and 2
    // children give 5.
    for (const auto& channel : config.fCommChannels->children()) count += channel->childCount();
    return count;
}

QString firstFreeDeviceName(const Configuration& config)
{
    // References match device prefixes ignoring letter case, so "DEVICE 2" takes "Device 2".
    QSet<QString> taken;
    if (config.fCommChannels)
        for (const auto& channel : config.fCommChannels->children())
            for (const auto& node : channel->children())
                if (const auto* device = node->dataAs<TBasicDevice>())
                    taken.insert(device->Name.toCaseFolded());
    // Ends because only finitely many names are taken: with "Device 1" and "device 3" present, 1
    // is taken, 2 is free, and "Device 2" is returned.
    for (int n = 1;; ++n) {
        QString name = QStringLiteral("Device %1").arg(n);
        if (!taken.contains(name.toCaseFolded())) return name;
    }
}

std::uint16_t GetFirstFreeModBusID(const TreeNode* from)
{
    const TreeNode* channel = DevicesNode(from);
    // With no channel found for `from`, nothing can clash, so the first id is returned.
    if (!channel) return 1;
    // Ids are stored in a byte, so 256 is free on any channel.
    for (std::uint16_t id = 1; id < 256; ++id) {
        bool used = false;
        for (const auto& c : channel->children()) {
            const auto* device = c->dataAs<TDeviceRec>();
            if (device && device->ModBusID == id) {
                used = true;
                break;
            }
        }
        if (!used) return id;
    }
    return 256;
}

bool IsTaskNameExists(const Configuration& config, const QString& ValName,
                      const TreeNode* notCheckNode)
{
    const QString name = ValName.trimmed();
    // A name that is empty after trimming never counts as taken, and neither does any name when
    // there is no scheduler node.
    if (name.isEmpty() || !config.fScheduler) return false;
    for (const auto& c : config.fScheduler->children()) {
        // The excluded node is skipped, so a task checked against its own current name does not
        // clash with itself.
        if (c.get() == notCheckNode) continue;
        const auto* task = c->dataAs<TTask>();
        // References to tasks match ignoring letter case, so names must differ beyond it.
        if (task && (task->TaskName.compare(name, Qt::CaseInsensitive) == 0 ||
                     task->TaskAlias.compare(name, Qt::CaseInsensitive) == 0))
            return true;
    }
    return false;
}

QString firstFreeTaskName(const Configuration& config)
{
    for (int n = 1;; ++n) {
        QString name = QStringLiteral("Task %1").arg(n);
        // Passing null checks every task; with a task "Task 1" and another whose alias is "task
        // 2", the result is "Task 3".
        if (!IsTaskNameExists(config, name, nullptr)) return name;
    }
}

}  // namespace telmara
