/*
 * Creates new nodes in the configuration tree — channels, devices with their folders, tasks,
 * values, commands, value and variable groups, and variables — either from default records or as
 * copies of a reference record. TreeAdder finds the insertion point from the `from` node and
 * chooses the record type by the protocol there. Tags get a fresh id, plus a name and alias made
 * unique through a TagNameIndex per name scope, kept in indexes_ for the adder's lifetime. Copies
 * rewrite the references in their actions from the source's name to the copy's. The free functions
 * at the end use a one-off adder; only the plain add* ones re-sort the new node among its
 * siblings.
 */
#include "TreeAdd.h"

#include <typeinfo>

#include "CommRecords.h"
#include "Configuration.h"
#include "RecordDefaults.h"
#include "TagNames.h"
#include "TagRecords.h"
#include "TagReferences.h"
#include "TreeNode.h"
#include "TreeSort.h"

namespace telmara {

namespace {

// Captions of the two folders a new device gets.
const QString kValuesCaption = QStringLiteral("Values");
const QString kCommandsCaption = QStringLiteral("Commands");

bool isModbusMaster(TProtocol p)
{
    return p == TProtocol::protocolModbusRTUmaster || p == TProtocol::protocolModbusTCPmaster;
}

bool isSnmp(TProtocol p)
{
    return p == TProtocol::protocolSNMPAgent || p == TProtocol::protocolSNMPManager;
}

// The record is optional; folders such as Commands are created without one. The pointer returned
// is the node as held by its new parent.
TreeNode* appendNode(TreeNode& parent, TNodeType type, const QString& caption, int image,
                     std::unique_ptr<Record> record)
{
    auto node = std::make_unique<TreeNode>(type, caption, image);
    if (record) node->setOwnedData(std::move(record));
    return parent.appendChild(std::move(node));
}

// Null when the node is not under a device, for example a variable under the Variables folder.
TBasicDevice* deviceRecordAbove(const TreeNode* node)
{
    const TreeNode* device = nearestAncestorOfType(node, TNodeType::ntDevice);
    return device ? device->dataAs<TBasicDevice>() : nullptr;
}

// Empty for a tag without an owning device.
QString deviceNameOf(const TDeviceTag& tag)
{
    return tag.DeviceRef ? tag.DeviceRef->Name : QString();
}

// The prefix by which the actions of a variable at `point` name it from elsewhere.
QString variablePrefixAt(const TreeNode* point)
{
    // A device's name under a device, "var" under the Variables folder, otherwise empty.
    if (const TBasicDevice* device = deviceRecordAbove(point)) return device->Name;
    if (nearestAncestorOfType(point, TNodeType::ntVariables)) return QStringLiteral("var");
    return {};
}

// Whether any text of the actions could hold a tag reference: every reference starts with
// a bracket. Copies of tags without references skip building a rename.
bool holdsReference(const SchedEventActions& actions)
{
    for (const auto& a : actions) {
        for (const QString* text : {&a->WhatToCompare, &a->CompareWithVal1, &a->CompareWithVal2,
                                    &a->WhatToCompare2, &a->CompareWithVal3, &a->CompareWithVal4,
                                    &a->AlarmText, &a->TagToSet, &a->OutputToSet, &a->ValueToSet,
                                    &a->CommandName, &a->StringTagToParse, &a->NumVariableToSet})
            if (text->contains(u'[')) return true;
    }
    return false;
}

// Rewrites the references of a copied tag's actions so that those naming the source name
// the copy. `actions` is already a deep copy of the source's actions (the record was copied
// whole), so rewriting it in place is the copy step without copying the actions twice.
void renameInCopiedActions(SchedEventActions& actions, const QString& oldName,
                           const QString& newName, const QString& oldPrefix,
                           const QString& newPrefix, const QString& defaultPrefix)
{
    // Skips InitReplaceContext entirely when no text holds a bracket.
    if (!holdsReference(actions)) return;
    TreplaceTagContext ctx;
    InitReplaceContext(ctx, oldName, newName, oldPrefix, newPrefix, defaultPrefix);
    ReplaceInActions(actions, ctx);
}

// A new record of type T for a tag: a copy of `reference` when it is a T, else defaults.
template <typename T>
std::unique_ptr<T> tagRecord(const TDeviceTag* reference, std::unique_ptr<T> (*defaults)())
{
    // A reference of another record type, such as a Modbus value pasted under an SNMP manager, is
    // not copied; the defaults are used instead.
    if (const auto* same = dynamic_cast<const T*>(reference)) return std::make_unique<T>(*same);
    return defaults();
}

// The actions of a value record, whichever protocol it belongs to; commands carry none.
SchedEventActions* valueActions(TDeviceTag* tag)
{
    // Only TValueRec and TSNMPValue carry actions; for commands the null result makes
    // finishDeviceTag copy nothing.
    if (auto* v = dynamic_cast<TValueRec*>(tag)) return &v->Actions;
    if (auto* v = dynamic_cast<TSNMPValue*>(tag)) return &v->Actions;
    return nullptr;
}

const SchedEventActions* valueActions(const TDeviceTag* tag)
{
    // Reuses the non-const lookup; the tag is only read here.
    return valueActions(const_cast<TDeviceTag*>(tag));
}

// Gives a device tag its owner, a fresh id, unique name and alias, and the copied actions.
void finishDeviceTag(TDeviceTag& tag, const TDeviceTag* reference, const QString& wantedName,
                     const QString& wantedAlias, TBasicDevice* device, TagNameIndex& names,
                     Configuration& config)
{
    tag.DeviceRef = device;
    tag.UniqueId = config.newTagId();
    // Name and alias are made unique against one index, so an alias also avoids clashing with
    // names in the scope.
    tag.Name = names.makeUnique(wantedName);
    tag.Alias = names.makeUnique(wantedAlias);
    // Inserting both makes the next addition through the same adder avoid them as well.
    names.insert(tag.Name);
    names.insert(tag.Alias);
    SchedEventActions* copied = valueActions(&tag);
    const SchedEventActions* source = valueActions(reference);
    // Returns with no actions to carry over, for commands or when there is no reference.
    if (!copied || !source) return;
    // A record of another protocol was not copied whole; its actions still come along.
    if (typeid(tag) != typeid(*reference)) *copied = *source;
    const QString oldDevice = deviceNameOf(*reference);
    const QString newDevice = device ? device->Name : QString();
    // Both device names go to the rename; the device name is also passed as the default prefix
    // only when the copy stays under the same device, and otherwise the default prefix is empty.
    renameInCopiedActions(*copied, reference->Name, tag.Name, oldDevice, newDevice,
                          oldDevice == newDevice ? oldDevice : QString());
}

}  // namespace

TagNameIndex& TreeAdder::indexFor(TreeNode& insertionPoint)
{
    // Each scope gets one index, built from the scope node on first use and reused by every later
    // addition through this adder.
    const TreeNode* scope = tagNameScope(&insertionPoint);
    auto it = indexes_.find(scope);
    if (it == indexes_.end()) it = indexes_.try_emplace(scope, *scope).first;
    return it->second;
}

TreeNode* TreeAdder::addChannel()
{
    return config_.appendChannel();
}

TreeNode* TreeAdder::addDevice(const TreeNode* from)
{
    TreeNode* channel = deviceInsertionPoint(from);
    if (!channel) return nullptr;
    const auto* rec = channel->dataAs<TCommChannelRec>();
    // A channel without a record counts as protocolNone, which adds nothing at the final else.
    const TProtocol p = rec ? rec->protocol : TProtocol::protocolNone;
    const QString name = firstFreeDeviceName(config_);

    std::unique_ptr<TBasicDevice> device;
    if (isModbusMaster(p)) {
        const std::uint16_t id = GetFirstFreeModBusID(channel);
        // The first free id is clamped to a byte: a free id of 300 becomes 255.
        device = newModbusDevice(name, static_cast<std::uint8_t>(id < 256 ? id : 255));
    } else if (isSnmp(p)) {
        device = newSnmpDevice(name);
    } else {
        return nullptr;
    }
    TreeNode* node =
        appendNode(*channel, TNodeType::ntDevice, name, image::Device, std::move(device));
    // SNMP agent devices get no Values folder; every device gets a Commands folder without a
    // record.
    if (p != TProtocol::protocolSNMPAgent)
        appendNode(*node, TNodeType::ntValuesFolder, kValuesCaption, image::ValuesFolder,
                   newDeviceValuesFolder());
    appendNode(*node, TNodeType::ntCommandsFolder, kCommandsCaption, image::CommandsFolder,
               nullptr);
    return node;
}

TreeNode* TreeAdder::addTask()
{
    // Null when the configuration has no scheduler node.
    if (!config_.fScheduler) return nullptr;
    const QString name = firstFreeTaskName(config_);
    return appendNode(*config_.fScheduler, TNodeType::ntTask, name, image::Task, newTask(name));
}

TreeNode* TreeAdder::addValue(const TreeNode* from, const TDeviceTag* reference,
                              const QString& defName, const QString& defAlias)
{
    TreeNode* point = valuesInsertionPoint(from);
    if (!point) return nullptr;
    // The protocol at the insertion point decides the record type; values are added only under
    // Modbus masters and the SNMP manager.
    const TProtocol p = MainTreeRelatedProtocol(point);
    std::unique_ptr<TDeviceTag> rec;
    if (isModbusMaster(p))
        rec = tagRecord<TValueRec>(reference, &newModbusValue);
    else if (p == TProtocol::protocolSNMPManager)
        rec = tagRecord<TSNMPValue>(reference, &newSnmpValue);
    else
        return nullptr;

    finishDeviceTag(*rec, reference, reference ? reference->Name : defName,
                    reference ? reference->Alias : defAlias, deviceRecordAbove(point),
                    indexFor(*point), config_);
    // Copied before the record is moved into the node.
    const QString caption = rec->Name;
    return appendNode(*point, TNodeType::ntValue, caption, image::Value, std::move(rec));
}

TreeNode* TreeAdder::addCommand(const TreeNode* from, const TDeviceTag* reference,
                                const QString& defName, const QString& defAlias)
{
    TreeNode* point = commandsInsertionPoint(from);
    if (!point) return nullptr;
    const TProtocol p = MainTreeRelatedProtocol(point);
    std::unique_ptr<TDeviceTag> rec;
    if (isModbusMaster(p))
        rec = tagRecord<TCommandRec>(reference, &newModbusCommand);
    else if (isSnmp(p))
        rec = tagRecord<TSnmpCommand>(reference, &newSnmpCommand);
    else
        return nullptr;

    finishDeviceTag(*rec, reference, reference ? reference->Name : defName,
                    reference ? reference->Alias : defAlias, deviceRecordAbove(point),
                    indexFor(*point), config_);
    const QString caption = rec->Name;
    return appendNode(*point, TNodeType::ntCommand, caption, image::Command, std::move(rec));
}

TreeNode* TreeAdder::addValuesGroup(const TreeNode* from, const TValuesGroupRec* reference,
                                    const QString& defName)
{
    TreeNode* point = valuesInsertionPoint(from);
    if (!point) return nullptr;
    auto rec = reference ? std::make_unique<TValuesGroupRec>(*reference) : newValuesGroup({});
    const bool named = reference && !reference->Name.isEmpty();
    // Unique among the captions of the point's children; a reference with an empty name takes
    // defName instead.
    rec->Name = uniqueChildCaption(*point, named ? reference->Name : defName);
    const QString caption = rec->Name;
    return appendNode(*point, TNodeType::ntValuesGroup, caption, image::ValuesFolder,
                      std::move(rec));
}

TreeNode* TreeAdder::addVariablesGroup(const TreeNode* from, const TVariableGroup* reference)
{
    TreeNode* point = variablesInsertionPoint(config_, from);
    if (!point) return nullptr;
    auto rec = reference ? std::make_unique<TVariableGroup>(*reference) : newVariableGroup({});
    const bool named = reference && !reference->Name.isEmpty();
    rec->Name = uniqueChildCaption(*point, named ? reference->Name : QStringLiteral("Group"));
    const QString caption = rec->Name;
    // Variables-group captions take part in the tag-name lookup of their scope.
    indexFor(*point).insert(caption);
    return appendNode(*point, TNodeType::ntVariablesGroup, caption, image::VariablesGroup,
                      std::move(rec));
}

TreeNode* TreeAdder::addVariable(const TreeNode* from, const TVariableRec* reference)
{
    TreeNode* point = variablesInsertionPoint(config_, from);
    if (!point) return nullptr;
    auto rec = reference ? std::make_unique<TVariableRec>(*reference) : newVariable();
    TagNameIndex& names = indexFor(*point);
    // Same steps as finishDeviceTag, without an owning device; a new variable starts with an empty
    // alias.
    rec->UniqueId = config_.newTagId();
    rec->Name = names.makeUnique(reference ? reference->Name : QStringLiteral("Variable"));
    rec->Alias = names.makeUnique(reference ? reference->Alias : QString());
    names.insert(rec->Name);
    names.insert(rec->Alias);
    if (reference) {
        const QString prefix = variablePrefixAt(point);
        // The prefix of the new place serves as the old, new and default prefix alike.
        renameInCopiedActions(rec->Actions, reference->Name, rec->Name, prefix, prefix, prefix);
    }
    const QString caption = rec->Name;
    return appendNode(*point, TNodeType::ntVariable, caption, image::Variable, std::move(rec));
}

TreeNode* mainTreeAddValue(Configuration& config, const TreeNode* from, const TDeviceTag* source,
                           const QString& defName, const QString& defAlias)
{
    // A one-off adder: its name indexes are dropped after this one addition, and the new node is
    // left where appendChild put it.
    return TreeAdder(config).addValue(from, source, defName, defAlias);
}

TreeNode* mainTreeAddValGroup(Configuration& config, const TreeNode* from,
                              const TValuesGroupRec* reference, const QString& defName)
{
    return TreeAdder(config).addValuesGroup(from, reference, defName);
}

TreeNode* mainTreeAddCmd(Configuration& config, const TreeNode* from, const TDeviceTag* reference,
                         const QString& defName, const QString& defAlias)
{
    return TreeAdder(config).addCommand(from, reference, defName, defAlias);
}

TreeNode* mainTreeAddVarGroup(Configuration& config, const TreeNode* from,
                              const TVariableGroup* reference)
{
    return TreeAdder(config).addVariablesGroup(from, reference);
}

TreeNode* mainTreeAddVariable(Configuration& config, const TreeNode* from,
                              const TVariableRec* reference)
{
    return TreeAdder(config).addVariable(from, reference);
}

namespace {

TreeNode* sorted(TreeNode* node)
{
    // Null results pass through; a node without a parent is returned unsorted.
    if (node && node->parent()) sortSiblings(*node->parent());
    return node;
}

}  // namespace

TreeNode* addChannel(Configuration& config)
{
    return sorted(TreeAdder(config).addChannel());
}

TreeNode* addDevice(Configuration& config, const TreeNode* from)
{
    return sorted(TreeAdder(config).addDevice(from));
}

TreeNode* addValuesGroup(Configuration& config, const TreeNode* from)
{
    return sorted(mainTreeAddValGroup(config, from));
}

TreeNode* addValue(Configuration& config, const TreeNode* from)
{
    return sorted(mainTreeAddValue(config, from));
}

TreeNode* addCommand(Configuration& config, const TreeNode* from)
{
    return sorted(mainTreeAddCmd(config, from));
}

TreeNode* addVariablesGroup(Configuration& config, const TreeNode* from)
{
    return sorted(mainTreeAddVarGroup(config, from));
}

TreeNode* addVariable(Configuration& config, const TreeNode* from)
{
    return sorted(mainTreeAddVariable(config, from));
}

TreeNode* addTask(Configuration& config)
{
    return sorted(TreeAdder(config).addTask());
}

}  // namespace telmara
