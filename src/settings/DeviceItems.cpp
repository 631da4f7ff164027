/*
 * Writes and reads the DeviceItems elements below a device: each folder of the device becomes one
 * element holding either its values tree or its commands. Values form a recursive tree of value
 * groups, values and variable items. Writing descends with a depth count and a problem check for
 * each node; reading rebuilds the tree through an ItemTree that appends nodes and names groups.
 * Modbus and SNMP values have separate layouts whose optional fields appear only when their option
 * bits are set, and each reader tests the same bits in the same order as its writer. ValuesContext
 * carries the device's name, record and kind through the recursion.
 */
#include "DeviceItems.h"

#include "ActionsBlock.h"
#include "DeviceCommands.h"
#include "TagItemSupport.h"
#include "VariableItems.h"
#include "model/Configuration.h"
#include "model/RecordDefaults.h"
#include "model/TagRecords.h"

namespace telmara {

namespace {

// The SNMP value type whose values carry no numeric fields; writeSnmpValue and readSnmpValue both
// test against it, so the two always skip the same fields.
constexpr std::uint8_t kStringType = 72;

// What the values of one device share while they are written or read.
struct ValuesContext {
    // Builds the full tag reference for each value's actions; it falls back to the node's caption
    // when the device has no record.
    QString deviceName;
    TBasicDevice* device = nullptr;  // not owned
    // Selects the SNMP value layout over the Modbus one for every value of the device.
    bool snmp = false;
};

// Takes the raw byte, so it works both on a node's type and on a NodeType read from the document.
bool isVariableItem(std::uint8_t nodeType)
{
    return nodeType == ord(TNodeType::ntVariablesGroup) || nodeType == ord(TNodeType::ntVariable);
}

// Optional fields follow Options: BitNum with toUseBit, ScaleCoef and ScaleOffset with
// toUseScaling, IgnoreChange with toUseIgnoreInterval, and NullValue with toUseNullValue. The
// actions sit between ScaleCoef and ScaleOffset, an order that readModbusValue repeats exactly.
void writeModbusValue(WriteContext& ctx, const ValuesContext& vc, const TValueRec& v)
{
    DocumentWriter& out = ctx.out;
    out.writeInt32("UniqueId", static_cast<std::int32_t>(v.UniqueId));
    out.writeText("Name", v.Name);
    out.writeText("Alias", v.Alias);
    out.writeUInt8("ReadFunc", v.ReadFunc);
    out.writeUInt8("ValueType", v.ValueType);
    out.writeUInt8("Reading", ord(v.Reading));
    out.writeUInt16("Adress", v.Adress);
    out.writeUInt8("Options", v.Options.toByte());
    const bool scaling = v.Options.contains(TTagOption::toUseScaling);
    if (v.Options.contains(TTagOption::toUseBit)) out.writeUInt8("BitNum", v.BitNum);
    if (scaling) out.writeFloat64("ScaleCoef", v.ScaleCoef);
    if (v.Options.contains(TTagOption::toUseIgnoreInterval))
        out.writeFloat32("IgnoreChange", v.IgnoreChange);
    // Actions are tied to the value by the device name combined with the value name.
    const QString reference = fullTagReference(vc.deviceName, v.Name);
    writeActions(ctx, v.Actions, reference, reference);
    if (scaling) out.writeFloat64("ScaleOffset", v.ScaleOffset);
    if (v.Options.contains(TTagOption::toUseNullValue)) out.writeInt64("NullValue", v.NullValue);
    out.writeUInt8("DecimalPlaces", v.DecimalPlaces);
    writeOptions2(out, v.Options2);
}

// Reading is written as a plain byte here, while the Modbus value writes its enum through ord().
void writeSnmpValue(WriteContext& ctx, const ValuesContext& vc, const TSNMPValue& v)
{
    DocumentWriter& out = ctx.out;
    out.writeInt32("UniqueId", static_cast<std::int32_t>(v.UniqueId));
    out.writeText("Name", v.Name);
    out.writeText("Alias", v.Alias);
    out.writeText("Oid", v.Oid);
    out.writeUInt8("ValueType", v.ValueType);
    out.writeUInt8("Reading", v.Reading);
    out.writeUInt8("Options", v.Options.toByte());
    // A text value has no bit, scaling, dead band or decimals, whatever its options say.
    const bool number = v.ValueType != kStringType;
    const bool scaling = number && v.Options.contains(TTagOption::toUseScaling);
    if (number && v.Options.contains(TTagOption::toUseBit)) out.writeUInt8("BitNum", v.BitNum);
    if (scaling) out.writeFloat64("ScaleCoef", v.ScaleCoef);
    if (number && v.Options.contains(TTagOption::toUseIgnoreInterval))
        out.writeFloat32("IgnoreChange", v.IgnoreChange);
    const QString reference = fullTagReference(vc.deviceName, v.Name);
    writeActions(ctx, v.Actions, reference, reference);
    if (scaling) out.writeFloat64("ScaleOffset", v.ScaleOffset);
    // For example, a kStringType value with toUseScaling set writes Options with that bit but no
    // ScaleCoef, ScaleOffset or DecimalPlaces, and readSnmpValue skips the same fields.
    if (number) out.writeUInt8("DecimalPlaces", v.DecimalPlaces);
    writeOptions2(out, v.Options2);
}

// Returns empty when the node can be written among values. A group needs a values-group record, a
// value needs a record of the device's kind, and variable items are judged by variableItemProblem.
// Any other node type is refused with its number in the text.
QString valueItemProblem(const TreeNode& node, bool snmp)
{
    switch (node.type()) {
        case TNodeType::ntVariablesGroup:
        case TNodeType::ntVariable:
            return variableItemProblem(node);
        case TNodeType::ntValuesGroup:
            return node.dataAs<TValuesGroupRec>() ? QString()
                                                  : QStringLiteral("values group without record");
        case TNodeType::ntValue: {
            const bool fits =
                snmp ? node.dataAs<TSNMPValue>() != nullptr : node.dataAs<TValueRec>() != nullptr;
            return fits ? QString() : QStringLiteral("value record does not match its device");
        }
        default:
            return QStringLiteral("unexpected node of type %1 among values")
                .arg(static_cast<int>(node.type()));
    }
}

// Declared ahead because groups recurse: writeValueItem calls it for a group's children.
void writeValueItems(WriteContext& ctx, const ValuesContext& vc, const TreeNode& container,
                     std::string_view countName, int depth);

// Variable items write their own element; every other node becomes a Value element whose NodeType
// lets the reader choose a group, a value or a variable.
void writeValueItem(WriteContext& ctx, const ValuesContext& vc, TreeNode& node, int depth)
{
    if (isVariableItem(ord(node.type()))) {
        writeVariableItem(ctx, node, depth, true);
        return;
    }
    DocumentWriter& out = ctx.out;
    out.openElement("Value");
    out.writeUInt8("NodeType", ord(node.type()));
    if (const auto* group = node.dataAs<TValuesGroupRec>()) {
        // The depth is checked before a group's children are written, one level below its
        // container; readValueItem makes the matching check when reading.
        checkWriteDepth(depth + 1);
        out.writeText("Name", group->Name);
        out.writeUInt8("StoreOption", ord(group->StoreOption));
        writeValueItems(ctx, vc, node, "ValuesCount", depth + 1);
    } else if (const auto* modbus = node.dataAs<TValueRec>()) {
        writeModbusValue(ctx, vc, *modbus);
    } else if (const auto* snmp = node.dataAs<TSNMPValue>()) {
        writeSnmpValue(ctx, vc, *snmp);
    }
    out.closeElement();
}

// The count covers only the children writableChildren returns and is written before them, so it
// equals the number of elements that follow, which is how many readValueItems reads.
void writeValueItems(WriteContext& ctx, const ValuesContext& vc, const TreeNode& container,
                     std::string_view countName, int depth)
{
    const auto items = writableChildren(
        ctx, container, true, [&vc](const TreeNode& n) { return valueItemProblem(n, vc.snmp); });
    ctx.out.writeBinaryUInt16(countName, static_cast<std::uint16_t>(items.size()));
    for (TreeNode* item : items) writeValueItem(ctx, vc, *item, depth);
}

// Same shape as writeValueItems: a count of the writable commands, then one Command element for
// each.
void writeCommands(WriteContext& ctx, const TreeNode& folder, bool snmp)
{
    const auto items = writableChildren(
        ctx, folder, true, [snmp](const TreeNode& n) { return commandProblem(n, snmp); });
    ctx.out.writeBinaryUInt16("CommandsCount", static_cast<std::uint16_t>(items.size()));
    for (TreeNode* item : items) writeCommand(ctx, *item);
}

// Unlike readSnmpValue, it assigns every field: an option that is off sets BitNum to 0, ScaleCoef
// to 1.0, and IgnoreChange, ScaleOffset and NullValue to 0, so none of the new record's own values
// survive there.
void readModbusValue(ReadContext& ctx, TValueRec& v)
{
    DocumentReader& in = ctx.in;
    v.Name = in.readText("Name");
    v.Alias = in.readText("Alias");
    v.ReadFunc = in.readUInt8("ReadFunc");
    v.ValueType = in.readUInt8("ValueType");
    v.Reading = static_cast<TValueReadingType>(in.readUInt8("Reading"));
    v.Adress = in.readUInt16("Adress");
    v.Options = TTagOptions::fromByte(in.readUInt8("Options"));
    const bool scaling = v.Options.contains(TTagOption::toUseScaling);
    v.BitNum = v.Options.contains(TTagOption::toUseBit) ? in.readUInt8("BitNum") : 0;
    v.ScaleCoef = scaling ? in.readFloat64("ScaleCoef", 1.0) : 1.0;
    v.IgnoreChange =
        v.Options.contains(TTagOption::toUseIgnoreInterval) ? in.readFloat32("IgnoreChange") : 0.0F;
    // The name is read before the actions because readTagActions receives it for the value's
    // actions.
    readTagActions(ctx, v.Actions, v.Name);
    v.ScaleOffset = scaling ? in.readFloat64("ScaleOffset") : 0.0;
    v.NullValue = v.Options.contains(TTagOption::toUseNullValue) ? in.readInt64("NullValue") : 0;
    v.DecimalPlaces = in.readUInt8("DecimalPlaces", 4);
    v.Options2 = readOptions2(in);
}

// Keeps writeSnmpValue's conditions and field order; fields left out are not reset, so they keep
// what newSnmpValue gave the record.
void readSnmpValue(ReadContext& ctx, TSNMPValue& v)
{
    DocumentReader& in = ctx.in;
    v.Name = in.readText("Name");
    v.Alias = in.readText("Alias");
    v.Oid = in.readText("Oid");
    v.ValueType = in.readUInt8("ValueType");
    v.Reading = in.readUInt8("Reading");
    v.Options = TTagOptions::fromByte(in.readUInt8("Options"));
    const bool number = v.ValueType != kStringType;
    const bool scaling = number && v.Options.contains(TTagOption::toUseScaling);
    if (number && v.Options.contains(TTagOption::toUseBit)) v.BitNum = in.readUInt8("BitNum");
    if (number) v.ScaleCoef = scaling ? in.readFloat64("ScaleCoef", 1.0) : 1.0;
    if (number && v.Options.contains(TTagOption::toUseIgnoreInterval))
        v.IgnoreChange = in.readFloat32("IgnoreChange");
    readTagActions(ctx, v.Actions, v.Name);
    if (scaling) v.ScaleOffset = in.readFloat64("ScaleOffset");
    if (number) v.DecimalPlaces = in.readUInt8("DecimalPlaces", 4);
    v.Options2 = readOptions2(in);
}

// Reads UniqueId here, ahead of the body for either kind, because both value writers put it first;
// the body readers start at Name.
void readValue(ReadContext& ctx, ItemTree& tree, const ValuesContext& vc, TreeNode& container)
{
    const auto id =
        ctx.config.AcquireUniqueId(static_cast<std::uint32_t>(ctx.in.readInt32("UniqueId")));
    // Fields a document does not hold for the value (the numeric fields of a text value)
    // keep the defaults of a new value, so a later change of type starts from them.
    std::unique_ptr<TDeviceTag> rec;
    if (vc.snmp) {
        auto v = newSnmpValue();
        readSnmpValue(ctx, *v);
        rec = std::move(v);
    } else {
        auto v = newModbusValue();
        readModbusValue(ctx, *v);
        rec = std::move(v);
    }
    rec->UniqueId = id;
    // The value points at its device through DeviceRef, while the tree node takes ownership of the
    // record.
    rec->DeviceRef = vc.device;
    const QString caption = rec->Name;
    tree.append(container, TNodeType::ntValue, caption, image::Value, std::move(rec));
}

void readValueItems(ReadContext& ctx, ItemTree& tree, const ValuesContext& vc, TreeNode& container,
                    std::string_view countName, int depth);

// NodeType chooses the layout: variable items go to their own reader, a values group recurses, and
// any other byte is read as a value of the device's kind.
void readValueItem(ReadContext& ctx, ItemTree& tree, const ValuesContext& vc, TreeNode& container,
                   int depth)
{
    DocumentReader& in = ctx.in;
    in.openElement();
    const std::uint8_t nodeType = in.readUInt8("NodeType");
    if (isVariableItem(nodeType)) {
        readVariableItemBody(ctx, tree, container, nodeType, depth);
    } else if (nodeType == ord(TNodeType::ntValuesGroup)) {
        checkReadDepth(depth + 1);
        // Named as the "Add values group" command names it: unique below its container.
        const QString caption = tree.uniqueGroupCaption(in.readText("Name"));
        // The unique caption names both the record and the node, so the two agree.
        auto rec = newValuesGroup(caption);
        rec->StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
        TreeNode* group = tree.append(container, TNodeType::ntValuesGroup, caption,
                                      image::ValuesFolder, std::move(rec));
        // The new group becomes the container of its children, one level deeper.
        readValueItems(ctx, tree, vc, *group, "ValuesCount", depth + 1);
    } else {
        readValue(ctx, tree, vc, container);
    }
    in.closeElement();
}

void readValueItems(ReadContext& ctx, ItemTree& tree, const ValuesContext& vc, TreeNode& container,
                    std::string_view countName, int depth)
{
    // A ValuesContainerScope is held on the tree for this container while its items, nested groups
    // included, are read.
    ValuesContainerScope scope(tree, container);
    // readCount is given the element names a count may cover, Value and Variable, which are the
    // two elements writeValueItem can produce.
    const int count = ctx.in.readCount(countName, {"Value", "Variable"});
    for (int i = 0; i < count; ++i) readValueItem(ctx, tree, vc, container, depth);
}

// Returns the first child of the given type, or null; used to find a device's values or commands
// folder.
TreeNode* childOfType(const TreeNode& node, TNodeType type)
{
    for (const auto& c : node.children())
        if (c->is(type)) return c.get();
    return nullptr;
}

}  // namespace

// Writes one DeviceItems element for each child of the device. A values folder writes its
// StoreOption (0 when it has no record) and its tree, and any other child is written as a commands
// folder.
void writeDeviceItems(WriteContext& ctx, TreeNode& device)
{
    auto* rec = device.dataAs<TBasicDevice>();
    const ValuesContext vc{rec ? rec->Name : device.caption(), rec,
                           device.dataAs<TSnmpDevice>() != nullptr};
    DocumentWriter& out = ctx.out;
    for (const auto& folder : device.children()) {
        out.openElement("DeviceItems");
        out.writeUInt8("nodeType", ord(folder->type()));
        if (folder->is(TNodeType::ntValuesFolder)) {
            const auto* group = folder->dataAs<TValuesGroupRec>();
            out.writeUInt8("StoreOption", group ? ord(group->StoreOption) : 0);
            writeValueItems(ctx, vc, *folder, "Count", 0);
        } else {
            writeCommands(ctx, *folder, vc.snmp);
        }
        out.closeElement();
    }
}

// Reads exactly two DeviceItems elements, however many folders the device has. An element whose
// folder the device lacks is opened and closed without its contents being read, and a device
// without a record reads none.
void readDeviceItems(ReadContext& ctx, TreeNode& device)
{
    auto* rec = device.dataAs<TBasicDevice>();
    if (!rec) return;
    const ValuesContext vc{rec->Name, rec, device.dataAs<TSnmpDevice>() != nullptr};
    DocumentReader& in = ctx.in;
    for (int element = 0; element < 2; ++element) {
        in.openElement();
        // The nodeType byte, not the element's position, decides which folder the element fills.
        if (in.readUInt8("nodeType") == ord(TNodeType::ntValuesFolder)) {
            // A device without a values folder (an SNMP agent's) has nowhere to keep them.
            if (TreeNode* folder = childOfType(device, TNodeType::ntValuesFolder)) {
                if (auto* group = folder->dataAs<TValuesGroupRec>())
                    group->StoreOption = static_cast<TStoreOption>(in.readUInt8("StoreOption"));
                // A fresh ItemTree is used for each values folder that is read.
                ItemTree tree;
                readValueItems(ctx, tree, vc, *folder, "Count", 0);
            }
        } else if (TreeNode* folder = childOfType(device, TNodeType::ntCommandsFolder)) {
            const int count = in.readCount("CommandsCount", {"Command"});
            // Each command is added below the commands folder and tied to the device record `rec`.
            for (int i = 0; i < count; ++i) readCommand(ctx, *folder, *rec);
        }
        in.closeElement();
    }
}

}  // namespace telmara
