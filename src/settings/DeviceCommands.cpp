/*
 * Writes and reads the Command element of a device's commands folder. The Modbus or SNMP layout is
 * chosen by the record's dynamic type when writing and by the device's type when reading. A Modbus
 * command stores its values either as typed numbers or as texts; the counts ValsCount and
 * VarsCount say which list follows, and at most one of them is non-zero. An SNMP command stores
 * each binding as an oid, a type byte and a value text. Each reader lists the fields in the order
 * its writer writes them.
 */
#include "DeviceCommands.h"

#include <string>

#include "CommandValues.h"
#include "TagItemSupport.h"
#include "model/Configuration.h"
#include "model/RecordDefaults.h"
#include "model/TagRecords.h"
#include "model/ValueTypes.h"
#include "model/TreeNode.h"

namespace telmara {

namespace {

// Builds numbered field names such as value0, var2 or oid1, one for each list position.
std::string indexed(const char* prefix, int i)
{
    return prefix + std::to_string(i);
}

// Gives a default-constructed item for a position past the list's end, so a count larger than the
// list still writes a full set of fields, with empty texts for the missing ones.
template <typename T>
T itemAt(const QList<T>& list, int i)
{
    return i < list.size() ? list[i] : T{};
}

// hasNumericForm decides which list carries the count. For example, a non-numeric command with 3
// values writes ValsCount 0 and no value fields, then VarsCount 3 with var0 to var2 as text.
void writeModbusCommand(WriteContext& ctx, TCommandRec& c)
{
    DocumentWriter& out = ctx.out;
    const bool numeric = hasNumericForm(c);
    out.writeUInt8("WriteFunc", c.WriteFunc);
    out.writeUInt8("ValueType", c.ValueType);
    out.writeUInt16("Adress", c.Adress);
    out.writeUInt8("ValsCount", numeric ? c.ValsCount : 0);
    out.writeBool("ReverseBytes", c.ReverseBytes);
    out.writeBool("ReverseWords", c.ReverseWords);
    if (numeric) {
        for (int i = 0; i < c.ValsCount; ++i)
            writeNumericValue(out, indexed("value", i), c.ValueType, commandValueAt(c, i));
    }
    out.writeUInt8("AcceptGroup", ctx.groupRefByte(c.AcceptGroup, c.Name));
    out.writeBool("UseScaling", c.UseScaling);
    out.writeBool("ScaleMultiply", c.ScaleMultiply);
    out.writeFloat64("ScaleCoef", c.ScaleCoef);
    out.writeUInt8("CommandSendReaction", ord(c.CommandSendReaction));
    out.writeUInt8("VarsCount", numeric ? 0 : c.ValsCount);
    if (!numeric) {
        for (int i = 0; i < c.ValsCount; ++i)
            out.writeText(indexed("var", i), commandValueText(commandValueAt(c, i)));
    }
}

void writeSnmpCommand(WriteContext& ctx, TSnmpCommand& c)
{
    DocumentWriter& out = ctx.out;
    out.writeUInt8("ValsCount", c.ValsCount);
    // The three fields of one binding stay together.
    for (int i = 0; i < c.ValsCount; ++i) {
        const auto index = static_cast<std::size_t>(i);
        out.writeText(indexed("oid", i), itemAt(c.Oids, i).trimmed());
        // A missing type byte is written as 0 rather than read past the end of the vector.
        out.writeUInt8(indexed("type", i), index < c.DataTypes.size() ? c.DataTypes[index] : 0);
        out.writeText(indexed("val", i), itemAt(c.Values, i).trimmed());
    }
    out.writeUInt8("AcceptGroup", ctx.groupRefByte(c.AcceptGroup, c.Name));
    out.writeUInt8("CommandSendReaction", ord(c.CommandSendReaction));
}

// Reads in the writer's order. The numeric list is filled first from ValsCount; when VarsCount is
// non-zero the text list replaces it and its size becomes ValsCount, so a command never holds both
// lists.
void readModbusCommand(DocumentReader& in, TCommandRec& c)
{
    c.WriteFunc = in.readUInt8("WriteFunc");
    c.ValueType = in.readUInt8("ValueType");
    c.Adress = in.readUInt16("Adress");
    c.ValsCount = in.readUInt8("ValsCount");
    c.ReverseBytes = in.readBool("ReverseBytes");
    c.ReverseWords = in.readBool("ReverseWords");
    // Older XML documents hold one plain "value" that stands for every value.
    const bool plainValue = in.human() && in.hasAttribute("value");
    c.Values.clear();
    c.Values.reserve(c.ValsCount);
    for (int i = 0; i < c.ValsCount; ++i) {
        // With a plain value, every position reads the same attribute, so all ValsCount values
        // come out equal.
        const std::string name = plainValue ? std::string("value") : indexed("value", i);
        // Non-numeric types get zero placeholders, so Values has ValsCount entries until the texts
        // replace them.
        c.Values.push_back(isNumericValueType(c.ValueType) ? readNumericValue(in, name, c.ValueType)
                                                       : CommandValue{std::int64_t{0}});
    }
    c.AcceptGroup = in.readUInt8("AcceptGroup");
    c.UseScaling = in.readBool("UseScaling");
    c.ScaleMultiply = in.readBool("ScaleMultiply");
    c.ScaleCoef = in.readFloat64("ScaleCoef");
    c.CommandSendReaction = static_cast<TResultSendReaction>(in.readUInt8("CommandSendReaction"));
    const std::uint8_t texts = in.readUInt8("VarsCount");
    if (texts == 0) return;
    c.ValsCount = texts;
    c.Values.clear();
    c.Values.reserve(texts);
    for (int i = 0; i < texts; ++i) c.Values.push_back(in.readText(indexed("var", i)));
}

// The three lists are cleared before they are filled, so all three hold ValsCount entries, the
// shape writeSnmpCommand walks.
void readSnmpCommand(DocumentReader& in, TSnmpCommand& c)
{
    c.ValsCount = in.readUInt8("ValsCount");
    c.Oids.clear();
    c.DataTypes.clear();
    c.Values.clear();
    for (int i = 0; i < c.ValsCount; ++i) {
        c.Oids.append(in.readText(indexed("oid", i)));
        c.DataTypes.push_back(in.readUInt8(indexed("type", i)));
        c.Values.append(in.readText(indexed("val", i)));
    }
    c.AcceptGroup = in.readUInt8("AcceptGroup");
    c.CommandSendReaction = static_cast<TResultSendReaction>(in.readUInt8("CommandSendReaction"));
}

}  // namespace

// Checks both that the node is a command and that its record is of the kind its device needs; a
// non-empty text marks the node as unwritable for the caller.
QString commandProblem(const TreeNode& node, bool snmpDevice)
{
    if (!node.is(TNodeType::ntCommand))
        return QStringLiteral("unexpected node of type %1 among commands")
            .arg(static_cast<int>(node.type()));
    const bool fits =
        snmpDevice ? node.dataAs<TSnmpCommand>() != nullptr : node.dataAs<TCommandRec>() != nullptr;
    return fits ? QString() : QStringLiteral("command record does not match its device");
}

// A node without a device tag writes nothing, not even an empty element; a tag of neither command
// kind writes only the shared fields.
void writeCommand(WriteContext& ctx, TreeNode& node)
{
    auto* tag = node.dataAs<TDeviceTag>();
    if (!tag) return;
    DocumentWriter& out = ctx.out;
    out.openElement("Command");
    // The id is stored as a signed 32-bit number and readCommand casts it back to unsigned, so the
    // bits come back unchanged.
    out.writeInt32("UniqueID", static_cast<std::int32_t>(tag->UniqueId));
    out.writeText("Name", tag->Name);
    out.writeText("Alias", tag->Alias);
    if (auto* modbus = dynamic_cast<TCommandRec*>(tag))
        writeModbusCommand(ctx, *modbus);
    else if (auto* snmp = dynamic_cast<TSnmpCommand*>(tag))
        writeSnmpCommand(ctx, *snmp);
    out.closeElement();
}

// The record kind follows the device and not the document, so an element is read with the layout
// of the device it is read into.
void readCommand(ReadContext& ctx, TreeNode& folder, TBasicDevice& device)
{
    DocumentReader& in = ctx.in;
    in.openElement();
    // The stored id is handed to AcquireUniqueId, and its result, not the stored value, becomes
    // the command's id.
    const auto id =
        ctx.config.AcquireUniqueId(static_cast<std::uint32_t>(in.readInt32("UniqueID")));
    const QString name = in.readText("Name");
    const QString alias = in.readText("Alias");

    std::unique_ptr<TDeviceTag> rec;
    if (dynamic_cast<TSnmpDevice*>(&device)) {
        auto c = newSnmpCommand();
        readSnmpCommand(in, *c);
        rec = std::move(c);
    } else {
        auto c = newModbusCommand();
        readModbusCommand(in, *c);
        rec = std::move(c);
    }
    // The shared fields are read before the body but set only once the body has filled the new
    // record.
    rec->DeviceRef = &device;
    rec->UniqueId = id;
    rec->Name = name;
    rec->Alias = alias;
    appendItemNode(folder, TNodeType::ntCommand, name, image::Command, std::move(rec));
    in.closeElement();
}

}  // namespace telmara
