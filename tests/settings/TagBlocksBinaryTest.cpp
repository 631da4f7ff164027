// The stored bytes of the tag blocks: which fields each record kind writes, in which order
// and at which width.

#include <gtest/gtest.h>

#include <bit>
#include <functional>

#include "ByteBuilder.h"
#include "TagBlocksSupport.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/PortTable.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/CommandValues.h"
#include "settings/TagBlocks.h"
#include "settings/encoding/BinaryDocumentWriter.h"

using namespace telmara;
using telmara::test::ByteBuilder;

namespace {

using Items = std::function<void(ByteBuilder&)>;

// Port ids as stored in the first byte of a channel record.
constexpr std::uint8_t kRs485 = 1;
constexpr std::uint8_t kTcp = 8;

// Writes the float's bit pattern as a 32-bit integer. For example, 1.5F is written as 0x3FC00000.
ByteBuilder& f32(ByteBuilder& b, float v)
{
    return b.i32(std::bit_cast<std::int32_t>(v));
}
// An empty action list: a record holding a single count byte of 0.
ByteBuilder& noActions(ByteBuilder& b)
{
    return b.open().u8(0).close();
}

// "CommChannel" of a channel with the defaults of a new channel; `extra` adds the fields
// of the protocol.
void commChannel(ByteBuilder& b, std::uint8_t port, TProtocol protocol, const QString& host,
                 const Items& extra = {})
{
    // The port byte comes first, then the serial settings of a new channel as five texts, then the
    // protocol, a 16-bit 40, the host text and a 16-bit 502. The protocol's own fields follow.
    b.open().u8(port).text("19200").text("8").text("none").text("1").text("none");
    b.u8(ord(protocol)).u16(40).text(host).u16(502);
    if (extra) extra(b);
    b.close();
}

void defaultSecurity(ByteBuilder& b)
{
    // Three texts, then a record whose 16-bit count is 0.
    b.text("public").text("private").text("").open().u16(0).close();
}

void managerDefaults(ByteBuilder& b)
{
    // The manager fields of a new channel in stored order. Byte and 16-bit widths are interleaved,
    // so a change of width shifts every later field.
    b.u8(1).u16(1);
    defaultSecurity(b);
    b.u16(3).u16(5000).u16(20).u8(1).u16(162).u8(1).u8(1).u8(1).u16(0).u16(0).u8(0).u8(0);
}

void agentDefaults(ByteBuilder& b)
{
    // The agent fields of a new channel in stored order, with the security block after the first
    // four bytes.
    b.u8(1).u8(1).u8(1).u8(1);
    defaultSecurity(b);
    b.u16(0).text("1");
}

// Builds the first channel with one device named "Pump". Each test compares the channel block as
// written with bytes assembled by hand.
class ChannelBytes : public ::testing::Test {
protected:
    // A channel of `protocol` with one device "Pump" whose fields the expected bytes name.
    void makeDevice(TProtocol protocol, std::uint8_t port, const QString& host = {})
    {
        channel = config.fCommChannels->firstChild();
        auto& ch = *channel->dataAs<TCommChannelRec>();
        ch.protocol = protocol;
        ch.PortId = port;
        ch.TCPHost = host;
        // Recaptioned after the port and protocol change so captions in the output match.
        channel->setCaption(channelCaption(config.modemModel(), ch));
        device = TreeAdder(config).addDevice(channel);
        ASSERT_NE(device, nullptr);
        // The `if` skips devices without a `TDeviceRec`, so those devices get neither `ModBusID`
        // nor `LostReaction`.
        if (auto* d = device->dataAs<TDeviceRec>()) {
            d->ModBusID = 7;
            d->LostReaction = 70000;  // stored in 16 bits
        }
        device->dataAs<TBasicDevice>()->Name = QStringLiteral("Pump");
        device->setCaption(QStringLiteral("Pump"));
        for (const auto& folder : device->children()) {
            if (folder->is(TNodeType::ntValuesFolder)) values = folder.get();
            if (folder->is(TNodeType::ntCommandsFolder)) commands = folder.get();
        }
    }

    // Adds a value or command to `folder` and sets the fields every expected record starts with:
    // the id 0x01020304 (written as i32), the name and the alias.
    template <typename T>
    T& addTag(TreeNode* folder, bool command)
    {
        TreeNode* node =
            command ? mainTreeAddCmd(config, folder) : mainTreeAddValue(config, folder);
        auto& tag = *node->dataAs<T>();
        tag.UniqueId = 0x01020304;
        tag.Name = QStringLiteral("Level");
        node->setCaption(tag.Name);
        tag.Alias = QStringLiteral("lvl");
        return tag;
    }

    static void modbusDevice(ByteBuilder& b)
    {
        // `LostReaction` keeps only its low 16 bits: 70000 & 0xFFFF = 4464.
        b.text("Pump").u8(7).u16(124).u16(992).u16(60).u16(880).u16(70000 & 0xFFFF).u16(1);
        b.u8(0).u8(0).u8(0).u16(1000).u8(2).u16(1);
    }

    // The whole block of the Modbus master channel with the device's values and commands.
    static QByteArray modbusBlock(int valueCount, const Items& valueItems, int commandCount,
                                  const Items& commandItems)
    {
        ByteBuilder b;
        // Block 31 holds the channel record, a 16-bit device count of 1 and the device record. The
        // values folder (bytes 4, 3, then a 16-bit count) and the commands folder (byte 6, then a
        // 16-bit count) nest inside the device.
        b.block(31);
        commChannel(b, kRs485, TProtocol::protocolModbusRTUmaster, {});
        b.u16(1).open();
        modbusDevice(b);
        b.open().u8(4).u8(3).u16(static_cast<std::uint64_t>(valueCount));
        if (valueItems) valueItems(b);
        b.close().open().u8(6).u16(static_cast<std::uint64_t>(commandCount));
        if (commandItems) commandItems(b);
        b.close().close().close();
        return b.bytes();
    }

    // The bytes of this channel's block alone.
    QByteArray written() { return test::channelBlockBytes(config, *channel); }

    Configuration config;
    TreeNode* channel = nullptr;
    TreeNode* device = nullptr;
    TreeNode* values = nullptr;
    TreeNode* commands = nullptr;
};

TEST_F(ChannelBytes, ModbusValueWithoutOptionsHasExactlyItsFields)
{
    makeDevice(TProtocol::protocolModbusRTUmaster, kRs485);
    auto& v = addTag<TValueRec>(values, false);
    v.ReadFunc = 3;
    v.ValueType = 18;
    v.Reading = TValueReadingType::vrt5s;
    v.Adress = 0x1234;
    v.Options = {};
    v.DecimalPlaces = 2;
    // With the options byte 0, none of the optional fields are written. The stale `BitNum`,
    // `ScaleCoef` and `NullValue` never reach the bytes.
    v.Options2 = {TTagOption2::toDoActionsAlways};
    // Stale fields of switched-off options are not stored.
    v.BitNum = 5;
    v.ScaleCoef = 3;
    v.NullValue = 9;

    EXPECT_EQ(written(), modbusBlock(1,
                                     [](ByteBuilder& b) {
                                         b.open().u8(7).i32(0x01020304).text("Level").text("lvl");
                                         // The address 0x1234 is written as a 16-bit field, then
                                         // the options byte 0.
                                         b.u8(3).u8(18).u8(3).u16(0x1234).u8(0);
                                         // Decimal places 2, then the `Options2` set written as
                                         // the byte 1.
                                         noActions(b).u8(2).u8(1).close();
                                     },
                                     0, {}));
}

TEST_F(ChannelBytes, ModbusValueWithEveryOptionStoresEachFieldInItsPlace)
{
    makeDevice(TProtocol::protocolModbusRTUmaster, kRs485);
    auto& v = addTag<TValueRec>(values, false);
    v.ReadFunc = 4;
    v.ValueType = 3;
    // Every option bit is set, so each optional field appears. Some come before the action list
    // and some after it.
    v.Options = TTagOptions::fromByte(0xFF);
    v.BitNum = 9;
    v.ScaleCoef = 0.5;
    v.IgnoreChange = 1.5F;
    v.ScaleOffset = -2.25;
    v.NullValue = -1;
    v.DecimalPlaces = 4;

    EXPECT_EQ(written(), modbusBlock(1,
                                     [](ByteBuilder& b) {
                                         b.open().u8(7).i32(0x01020304).text("Level").text("lvl");
                                         // `BitNum` is a byte and `ScaleCoef` an f64. Next,
                                         // `IgnoreChange` goes in as an f32 (f32 helper), before
                                         // the actions. Offset f64 and null value i64 come after
                                         // them.
                                         b.u8(4).u8(3).u8(1).u16(0).u8(0xFF).u8(9).f64(0.5);
                                         f32(b, 1.5F);
                                         noActions(b).f64(-2.25).i64(-1).u8(4).u8(0).close();
                                     },
                                     0, {}));
}

TEST_F(ChannelBytes, CommandOfNumbersStoresEachValueAtTheWidthOfItsType)
{
    makeDevice(TProtocol::protocolModbusRTUmaster, kRs485);
    auto& c = addTag<TCommandRec>(commands, true);
    c.WriteFunc = 16;
    // Numbers are written at the width of type 18, two bytes each.
    c.ValueType = 18;  // Word: two bytes
    c.Adress = 100;
    c.ValsCount = 3;
    // A decimal comma and a blank text still count as numbers; 2.5 rounds to even.
    c.Values = {std::int64_t{1}, QStringLiteral("2,5"), QStringLiteral(" ")};
    c.AcceptGroup = 1;
    c.ScaleCoef = 1.0;
    c.CommandSendReaction = TResultSendReaction::rsrSendIfError;

    EXPECT_EQ(written(), modbusBlock(0, {}, 1, [](ByteBuilder& b) {
                  b.open().i32(0x01020304).text("Level").text("lvl").u8(16).u8(18).u16(100);
                  // The value count 3 and two zero bytes come before the three words.
                  b.u8(3).u8(0).u8(0).u16(1).u16(2).u16(0);
                  // The byte after the reaction (2) is the count of text values, 0 here because
                  // every value went into the numeric slots.
                  b.u8(1).u8(0).u8(0).f64(1.0).u8(2).u8(0).close();
              }));
}

// One reference among the values makes the numeric part store a count of 0. All three values are
// then written as trimmed texts after a text count of 3; 2.5 becomes "2.5".
TEST_F(ChannelBytes, CommandWithOneReferenceStoresEveryValueAsText)
{
    makeDevice(TProtocol::protocolModbusRTUmaster, kRs485);
    auto& c = addTag<TCommandRec>(commands, true);
    c.WriteFunc = 6;
    c.ValueType = 5;
    c.ValsCount = 3;
    c.Values = {std::int64_t{1}, QStringLiteral(" [Level] "), 2.5};
    c.AcceptGroup = 7;  // no such group: stored and kept as 0
    c.ScaleCoef = 1.0;

    EXPECT_EQ(
        written(), modbusBlock(0, {}, 1, [](ByteBuilder& b) {
            b.open().i32(0x01020304).text("Level").text("lvl").u8(6).u8(5).u16(0);
            b.u8(0).u8(0).u8(0);
            b.u8(0).u8(0).u8(0).f64(1.0).u8(0).u8(3).text("1").text("[Level]").text("2.5").close();
        }));
    // Unlike the variables' `AskGroup` in the test further down, the command's unknown group is
    // reset to 0 in the record itself.
    EXPECT_EQ(c.AcceptGroup, 0);
}

TEST_F(ChannelBytes, SnmpStringValueAndCommandBindings)
{
    makeDevice(TProtocol::protocolSNMPManager, kTcp);
    auto* snmpDevice = device->dataAs<TSnmpDevice>();
    snmpDevice->SnmpContext = QStringLiteral("ctx");
    auto& v = addTag<TSNMPValue>(values, false);
    v.Oid = QStringLiteral("1.3.6.1.2.1.1.5.0");
    v.ValueType = 72;
    v.Reading = kReadingFromTraps;
    // The options byte 0xFF is still written, but a text value type adds no optional fields after
    // it.
    v.Options = TTagOptions::fromByte(0xFF);  // meaningless for a text: nothing extra stored
    auto& c = addTag<TSnmpCommand>(commands, true);
    c.ValsCount = 2;
    c.Oids = {QStringLiteral(" 1.2.3 "), QStringLiteral("1.2.4")};
    c.DataTypes = {2, 4};
    c.Values = {QStringLiteral("5"), QStringLiteral(" on ")};
    c.AcceptGroup = 0;
    c.CommandSendReaction = TResultSendReaction::rsrSendInAnyCase;

    ByteBuilder b;
    b.block(31);
    commChannel(b, kTcp, TProtocol::protocolSNMPManager, {}, managerDefaults);
    // The SNMP device record: name, context, an empty text, then a 16-bit 1.
    b.u16(1).open().text("Pump").text("ctx").text("").u16(1);
    b.open().u8(4).u8(3).u16(1);
    b.open().u8(7).i32(0x01020304).text("Level").text("lvl").text("1.3.6.1.2.1.1.5.0");
    // Value type 72 is a byte, `kReadingFromTraps` is written as 13, then the options byte.
    b.u8(72).u8(13).u8(0xFF);
    noActions(b).u8(0).close();
    b.close().open().u8(6).u16(1);
    b.open().i32(0x01020304).text("Level").text("lvl").u8(2);
    // Each binding is written as a trimmed OID, its data type byte and its trimmed value text.
    // Then come `AcceptGroup` 0 and the reaction as 3.
    b.text("1.2.3").u8(2).text("5").text("1.2.4").u8(4).text("on").u8(0).u8(3).close();
    b.close().close().close();
    EXPECT_EQ(written(), b.bytes());
}

// An agent device has no values folder, so only the commands folder is written inside it. A write
// and read of the whole tag tree must then give the same dump line by line.
TEST_F(ChannelBytes, SnmpAgentDeviceHasOnlyItsCommandsAndReadsBack)
{
    makeDevice(TProtocol::protocolSNMPAgent, kTcp);
    ASSERT_EQ(values, nullptr);
    auto& c = addTag<TSnmpCommand>(commands, true);
    c.ValsCount = 0;
    c.Oids.clear();
    c.DataTypes.clear();
    c.Values.clear();

    ByteBuilder b;
    b.block(31);
    commChannel(b, kTcp, TProtocol::protocolSNMPAgent, {}, agentDefaults);
    b.u16(1).open().text("Pump").text("").text("").u16(1);
    b.open().u8(6).u16(1).open().i32(0x01020304).text("Level").text("lvl").u8(0);
    b.u8(1).u8(3).close().close();
    b.close().close();
    ASSERT_EQ(written(), b.bytes());

    Configuration back;
    test::readTagBlocks(back, test::writeTagBlocks(config, test::DocForm::BinaryShort),
                        test::DocForm::BinaryShort);
    test::expectSameLines(test::dumpTagTree(back), test::dumpTagTree(config));
}

TEST_F(ChannelBytes, ChannelWithoutProtocolWritesOnlyItsSettings)
{
    channel = config.fCommChannels->firstChild();
    channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolNone;
    // With no protocol, the block holds just the channel record and closes, without a device
    // count.
    TreeAdder(config).addDevice(channel);  // refused: no protocol, no devices

    ByteBuilder b;
    b.block(31);
    commChannel(b, kRs485, TProtocol::protocolNone, {});
    b.close();
    EXPECT_EQ(written(), b.bytes());
}

// `error` is the expected text of `channelSaveProblem`; it is empty when the channel can be saved.
struct ChannelCheck {
    std::uint8_t port;
    TProtocol protocol;
    const char* host;
    const char* error;  // empty when the channel can be saved
};

class ChannelChecks : public ::testing::TestWithParam<ChannelCheck> {};

// When there is a problem, writing the block must throw a `UserError` whose message is that same
// text after "Error saving settings ".
TEST_P(ChannelChecks, RefuseChannelsTheModemCannotUse)
{
    const ChannelCheck& c = GetParam();
    Configuration config;
    TreeNode* channel = config.fCommChannels->firstChild();
    auto& rec = *channel->dataAs<TCommChannelRec>();
    rec.PortId = c.port;
    rec.protocol = c.protocol;
    rec.TCPHost = QString::fromUtf8(c.host);

    EXPECT_EQ(channelSaveProblem(config, *channel), QString::fromUtf8(c.error));
    if (*c.error == '\0') {
        EXPECT_FALSE(test::channelBlockBytes(config, *channel).isEmpty());
        return;
    }
    try {
        test::channelBlockBytes(config, *channel);
        ADD_FAILURE() << "saved";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Error saving settings ") + c.error);
    }
}

// On TCP, Modbus RTU master and TCP master need a host, and a host of only spaces counts as none.
// TCP slave and SNMP manager do not need one. RS485 refuses the TCP master and SNMP protocols.
// Port 5 and `kNoPortId` are refused as unknown channel types.
INSTANTIATE_TEST_SUITE_P(
    Table, ChannelChecks,
    ::testing::Values(
        ChannelCheck{kTcp, TProtocol::protocolModbusRTUmaster, "", "Host name not specified"},
        ChannelCheck{kTcp, TProtocol::protocolModbusTCPmaster, "  ", "Host name not specified"},
        ChannelCheck{kTcp, TProtocol::protocolModbusTCPmaster, "plc.local", ""},
        ChannelCheck{kTcp, TProtocol::protocolModbusTCPslave, "", ""},
        ChannelCheck{kTcp, TProtocol::protocolSNMPManager, "", ""},
        ChannelCheck{kRs485, TProtocol::protocolModbusRTUmaster, "", ""},
        ChannelCheck{kRs485, TProtocol::protocolModbusRTUslave, "", ""},
        ChannelCheck{kRs485, TProtocol::protocolModbusTCPmaster, "plc.local",
                     "The port \"RS485\" of \"Communication channel RS485\" does not carry the "
                     "protocol \"Modbus TCP master\""},
        ChannelCheck{kRs485, TProtocol::protocolSNMPManager, "",
                     "The port \"RS485\" of \"Communication channel RS485\" does not carry the "
                     "protocol \"SNMP manager\""},
        ChannelCheck{5, TProtocol::protocolModbusRTUmaster, "",
                     "Incorrect type of communication channel"},
        ChannelCheck{kNoPortId, TProtocol::protocolNone, "",
                     "Incorrect type of communication channel"}));

TEST(VariablesBytes, StartValueIsStoredByTheVariableType)
{
    Configuration config;
    auto& common = *config.fVariables->dataAs<TVariablesCommon>();
    // There is no group 9, so the block writes 0 but leaves `AskGroup` at 9.
    common.AskGroup = 9;  // gone: stored as 0 and kept in the record
    auto addVariable = [&](std::uint8_t type, std::int64_t start) {
        TVariableRec& v = *mainTreeAddVariable(config, config.fVariables)->dataAs<TVariableRec>();
        v.UniqueId = 77;
        v.Name = QStringLiteral("V");
        v.varType = type;
        v.StartValue = start;
        v.Options = {TTagOption::toUseIgnoreInterval};
        v.IgnoreChange = 0.25F;
        v.Formula = QStringLiteral("[a]+1");
        v.DecimalPlaces = 4;
        v.VariableOptions = {TVariableOption::voSaveToFlash};
    };
    // For type 5, `StartValue` carries a double's bit pattern, so it goes in through `bit_cast`
    // and is written as the f64 2.5.
    addVariable(5, std::bit_cast<std::int64_t>(2.5));
    addVariable(3, -7);

    BinaryDocumentWriter out(false);
    out.writeHeader(2, 0);
    SaveOptions options;
    WriteContext ctx{config, out, options};
    writeVariablesBlock(ctx);

    ByteBuilder b;
    // Block 21 starts with the common `AskGroup` (0), a byte 2 and a 16-bit variable count of 2.
    b.block(21).u16(0).u8(2).u16(2);
    for (std::uint8_t type : {5, 3}) {
        b.open().u8(23).i32(77).text("V").text("").u8(type);
        if (type == 5)
            b.f64(2.5);
        else
            b.i64(-7);
        // The option set {toUseIgnoreInterval} is written as the byte 0x20 and is followed by
        // `IgnoreChange` as an f32.
        f32(b.u8(0x20), 0.25F);
        noActions(b).u8(0).text("[a]+1").u8(4).u8(1).close();
    }
    b.close();
    // `mid(14)` drops the first 14 bytes, the header from `writeHeader`, leaving only the block.
    EXPECT_EQ(out.finish().mid(14), b.bytes());
    EXPECT_EQ(common.AskGroup, 9);
}

struct WidthCase {
    std::uint8_t valueType;
    CommandValue value;
    QByteArray bytes;
};

class CommandValueWidths : public ::testing::TestWithParam<WidthCase> {};

// Writes one value at the width given by its value type. The comparison is made in hex so that a
// mismatch prints readably.
TEST_P(CommandValueWidths, FollowTheValueTypeTable)
{
    const WidthCase& c = GetParam();
    BinaryDocumentWriter out(false);
    out.writeHeader(2, 0);
    writeNumericValue(out, "value0", c.valueType, c.value);
    EXPECT_EQ(out.finish().mid(14).toHex(), c.bytes.toHex()) << int(c.valueType);
}

// The value is cut or rounded to the type's width. Type 2 keeps the low byte of 300 (0x2C). Type
// 17 rounds 254.6 to 0xFF. Type 20 rounds "-3,5" to even (-4) and clamps 1e300 to the largest
// int64. Floats are written by bit pattern, a reference counts as 0, and text type 72 writes
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, CommandValueWidths,
    ::testing::Values(
        WidthCase{2, std::int64_t{300}, QByteArray::fromHex("2c")},  // SmallInt: one byte
        WidthCase{11, std::int64_t{1}, QByteArray::fromHex("01")},
        WidthCase{17, 254.6, QByteArray::fromHex("ff")},
        WidthCase{16, std::int64_t{-1}, QByteArray::fromHex("ffff")},  // ShortInt: two bytes
        WidthCase{18, QStringLiteral("65535"), QByteArray::fromHex("ffff")},
        WidthCase{3, std::int64_t{-2}, QByteArray::fromHex("fffffffe")},
        WidthCase{19, std::int64_t{4000000000}, QByteArray::fromHex("ee6b2800")},
        WidthCase{20, QStringLiteral("-3,5"), QByteArray::fromHex("fffffffffffffffc")},
        WidthCase{20, 1e300, QByteArray::fromHex("7fffffffffffffff")},
        WidthCase{4, QStringLiteral("1,5"), QByteArray::fromHex("3fc00000")},
        WidthCase{5, std::int64_t{2}, QByteArray::fromHex("4000000000000000")},
        WidthCase{5, QStringLiteral("[tag]"), QByteArray::fromHex("0000000000000000")},
        WidthCase{72, std::int64_t{5}, QByteArray()}));

// Accepted forms: an optional sign, digits with at most one '.' or ',' on either side of them, and
// empty or blank text. References, exponents, repeated marks, a lone sign, hex, "inf" and inner
// spaces are refused.
TEST(CommandValueText, NumbersAreIntegersOrDecimalsWithEitherMark)
{
    for (const char* text : {"12", "-3", "+4", "2,5", "2.5", ".5", "7.", "", "  "})
        EXPECT_TRUE(isNumericText(QString::fromUtf8(text))) << text;
    for (const char* text : {"[a]", "1e3", "1,2,3", "1.2.3", "-", "0x10", "inf", "1 2"})
        EXPECT_FALSE(isNumericText(QString::fromUtf8(text))) << text;
}

}  // namespace
