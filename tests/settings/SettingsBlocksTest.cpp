// Byte-exact checks of the settings, GPIO, strings, task and recipient blocks.

#include <gtest/gtest.h>

#include <QXmlStreamReader>
#include <map>

#include "ByteBuilder.h"
#include "SettingsFixture.h"
#include "model/CommRecords.h"
#include "model/ModelError.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "settings/GpioBlock.h"
#include "settings/RecipientBlocks.h"
#include "settings/SettingsBlocks.h"
#include "settings/SettingsDocument.h"
#include "settings/StringsBlock.h"
#include "settings/TasksBlock.h"
#include "settings/encoding/BinaryDocumentWriter.h"

using namespace telmara;
using telmara::test::ByteBuilder;

namespace {

using BlockWriter = void (*)(WriteContext&);

// Runs one block writer against a fresh binary writer and returns only that block's bytes, so each
// test checks a single block with no document header. The writer gets the live configuration. Any
// change it makes to records, such as recomputed zone fields, cleared group references or the web
// server connection type, is therefore visible to the caller afterwards. A UserError from the
// writer passes straight through.
QByteArray binaryBlock(Configuration& config, BlockWriter write, const SaveOptions& options = {})
{
    BinaryDocumentWriter out(false);
    WriteContext ctx{config, out, options};
    write(ctx);
    return out.finish();
}

// Space-separated hex pairs such as "00 0f 0d", so a failed comparison shows the first byte that
// differs instead of two opaque byte arrays.
std::string hex(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// The expected side may be a ByteBuilder or a chained call such as b.close(); the parentheses let
// the macro call bytes() on either.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(hex(actual), hex((expected).bytes()))

// The PIN " 1234 " and the network "25099 " are expected without their spaces, and every other
// field keeps its rich-configuration value. As the offsets in later tests show, block() starts
// with a two-byte length and the type byte, and text() writes a two-byte length before the
// characters.
TEST(SettingsBlocks, GsmBlockTrimsPinAndNetwork)
{
    auto config = test::richConfiguration();
    auto* gsm = config->fGSMSettings->dataAs<TGSMSettings>();
    gsm->pinCode = QStringLiteral(" 1234 ");
    gsm->ManualLAI = QStringLiteral("25099 ");
    ByteBuilder b;
    b.block(15).text("1234").u8(0).text("25099").u8(1).u8(1).text("apn.example");
    b.text("login").text("pass").text("8.8.4.4").u8(1).u8(1).text("+70000000001").u8(3).u8(1);
    b.close();
    EXPECT_BYTES(binaryBlock(*config, writeGsmSettingsBlock), b);
}

// After the type come the model, the sync source, the zone name and ten Int32 zone fields, then
// the plain fields. Three nested records follow, each wrapped in open() and close(), whose fields
// line up with the Email, Telegram and More elements checked in XmlNamesOfEveryField.
TEST(SettingsBlocks, SystemSettingsBlockHasEveryFieldInOrder)
{
    auto config = test::richConfiguration();
    ByteBuilder b;
    b.block(13).u8(1).u8(2).text("Test Standard Time");
    for (int v : {10800000, 2, -1, 1, 7200000, 9, 4, 7, 10800000, 1800000}) b.i32(v);
    b.u16(11).u16(2).u16(13).u8(1).text("ntp.example").u8(0).u8(1).u8(1).u8(1).text("[X]").u8(0);
    b.open().text("smtp.example").u16(465).u8(1).text("user@example").text("mailpw").u8(1);
    b.text("imap.example").u16(993).u8(1).u8(1).close();
    b.open().text("123:abc").u8(1).close();
    b.open().text("s3cret").u8(1).u8(1).u8(2).u8(4).close();
    b.close();
    EXPECT_BYTES(binaryBlock(*config, writeSystemSettingsBlock), b);
}

TEST(SettingsBlocks, SystemSettingsWithoutDaylightSavingStoresOneHour)
{
    auto config = test::richConfiguration();
    config->systemSettings()->TimeZoneDstSavings = 0;
    const QByteArray bytes = binaryBlock(*config, writeSystemSettingsBlock);
    // Length, type, model, sync source, the zone name and nine Int32 fields come first.
    const qsizetype at = 2 + 1 + 1 + 1 + 2 + 18 + 9 * 4;
    // Offset 61 = 2 + 1 + 1 + 1 + (2 + 18 for "Test Standard Time") + 9 × 4, the first byte of the
    // tenth Int32, the daylight saving. A stored 0 is written as 3600000, while the record itself
    // keeps 0.
    EXPECT_EQ(hex(bytes.mid(at, 4)), hex(ByteBuilder().i32(3600000).bytes()));
    EXPECT_EQ(config->systemSettings()->TimeZoneDstSavings, 0);
}

// When options.timeZones lists a zone named like the record's selected zone, the writer recomputes
// the zone fields from that zone's rule and stores them in the record. Worked through: Bias -120
// minutes gives a raw offset of 7200000 ms. Daylight month 3 becomes start month 2, week 5 becomes
// day -1, weekday 0 becomes 1 and hour 2 becomes 7200000. Standard month 10 becomes 9 and hour 3
// becomes 10800000. DaylightBias -60 gives savings of 3600000. Only the record is checked; the
// bytes are discarded.
TEST(SettingsBlocks, SystemSettingsRecomputesZoneFieldsIntoTheRecord)
{
    auto config = test::richConfiguration();
    TimeZoneEntry zone;
    zone.standardName = QStringLiteral("Test Standard Time");
    zone.rule.Bias = -120;
    zone.rule.DaylightBias = -60;
    zone.rule.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    zone.rule.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    const TimeZoneList zones{zone};
    SaveOptions options;
    options.timeZones = &zones;
    binaryBlock(*config, writeSystemSettingsBlock, options);
    const TSystemSettings& s = *config->systemSettings();
    EXPECT_EQ(s.TimeZoneRawOffset, 7200000);
    EXPECT_EQ(s.TimeZoneStartMonth, 2);
    EXPECT_EQ(s.TimeZoneStartDay, -1);
    EXPECT_EQ(s.TimeZoneStartDayOfWeek, 1);
    EXPECT_EQ(s.TimeZoneStartTime, 7200000);
    EXPECT_EQ(s.TimeZoneEndMonth, 9);
    EXPECT_EQ(s.TimeZoneEndTime, 10800000);
    EXPECT_EQ(s.TimeZoneDstSavings, 3600000);
}

// With port id 8 from the rich configuration, the extra address text follows the port byte. After
// portId becomes 1, the block ends right after the port byte, so the field is absent rather than
// written as an empty text.
TEST(SettingsBlocks, IncomingCallsStoreTheExtraAddressOnlyForTcp)
{
    auto config = test::richConfiguration();
    ByteBuilder tcp;
    tcp.block(25).u16(3).u16(7).u16(2500).text("[Dev.Start]").u8(8).text("10.1.1.1:4001");
    EXPECT_BYTES(binaryBlock(*config, writeIncomingCallsBlock), tcp.close());

    config->fIncomingCallsSettings->dataAs<TIncomingCalls>()->portId = 1;
    ByteBuilder serial;
    serial.block(25).u16(3).u16(7).u16(2500).text("[Dev.Start]").u8(1).close();
    EXPECT_BYTES(binaryBlock(*config, writeIncomingCallsBlock), serial);
}

// With the web server off, the first byte becomes 0 and the connection type is written as 1
// instead of 2. The writer also stores 1 back into the record, which the last check confirms.
TEST(SettingsBlocks, WebServerOffSetsConnectionTypeOne)
{
    auto config = test::richConfiguration();
    ByteBuilder on;
    on.block(30).u8(1).u8(2).u16(3).u16(15).u8(0).u8(0x1F).close();
    EXPECT_BYTES(binaryBlock(*config, writeWebServerBlock), on);

    auto* web = config->fRemoteComPort->dataAs<TRemoteComPortSettings>();
    web->UseRemoteComPort = false;
    ByteBuilder off;
    off.block(30).u8(0).u8(1).u16(3).u16(15).u8(0).u8(0x1F).close();
    EXPECT_BYTES(binaryBlock(*config, writeWebServerBlock), off);
    EXPECT_EQ(web->ConnectionType, 1);
}

// Group references are written as the group's position. After deleteGroup(2), the web server's
// group field drops from 3 to 2 because Night moves to position 2. A reference to the deleted id 2
// is written as 0 and cleared in the record. Its offset is 61 + 4 for the tenth Int32 + 2 for the
// u16 before it, 67 in all.
TEST(SettingsBlocks, GroupReferenceToDeletedGroupIsStoredAsZeroAndCleared)
{
    auto config = test::richConfiguration();
    config->recipients().deleteGroup(2);  // "Night" (id 3) moves to position 2
    ByteBuilder b;
    b.block(30).u8(1).u8(2).u16(2).u16(15).u8(0).u8(0x1F).close();
    EXPECT_BYTES(binaryBlock(*config, writeWebServerBlock), b);

    config->systemSettings()->SystemAbonentsGroup = 2;
    const QByteArray bytes = binaryBlock(*config, writeSystemSettingsBlock);
    const qsizetype at = 2 + 1 + 1 + 1 + 2 + 18 + 10 * 4 + 2;
    EXPECT_EQ(hex(bytes.mid(at, 2)), "00 00");
    EXPECT_EQ(config->systemSettings()->SystemAbonentsGroup, 0);
}

// Block 9 is a u16 count followed by one nested record per subscriber in list order. Empty email
// and Telegram texts are still written as zero-length texts, and a non-Latin name goes through
// text() like any other.
TEST(SettingsBlocks, SubscribersInListOrder)
{
    auto config = test::richConfiguration();
    ByteBuilder b;
    b.block(9).u16(3);
    b.open().text("Ann").text("+7001").u8(1).u8(0).text("ann@example").u8(1).text("@ann").u8(1);
    b.close();
    b.open().text("Bob").text("+7002").u8(0).u8(1).text("").u8(0).text("").u8(0).close();
    b.open().text("Кира").text("").u8(1).u8(1).text("k@example").u8(1).text("").u8(0).close();
    EXPECT_BYTES(binaryBlock(*config, writeSubscribersBlock), b.close());
}

// Members are written as subscriber positions after the deletion shifts the list. A member that no
// longer matches any subscriber becomes 65535 and still counts, so Night lists three entries. Each
// group record is its member count, the members, then the name.
TEST(SettingsBlocks, GroupMembersAreSubscriberPositionsAndGoneOnes65535)
{
    auto config = test::richConfiguration();
    Recipients& r = config->recipients();
    r.deleteSubscriber(0);  // Bob and Кира move to positions 0 and 1
    r.updateGroup(3, QStringLiteral("Night"), QStringLiteral("2,7,1"));
    ByteBuilder b;
    b.block(10).u16(2);
    b.open().u16(1).u16(1).text("Ops").close();
    b.open().u16(3).u16(1).u16(65535).u16(0).text("Night").close();
    EXPECT_BYTES(binaryBlock(*config, writeGroupsBlock), b.close());
}

// Each list has its own u16 count, system strings first, then user strings. A value left empty is
// written as a zero-length text.
TEST(SettingsBlocks, StringsBlockWithCounts)
{
    Configuration config;
    auto* strings = config.fStrings->dataAs<TModemStrings>();
    strings->SystemStrings = {{QStringLiteral("_A"), QStringLiteral("a")},
                              {QStringLiteral("_B"), {}}};
    strings->UserStrings = {{QStringLiteral("u"), QStringLiteral("ü")}};
    ByteBuilder b;
    b.block(26).u16(2);
    b.open().text("_A").text("a").close().open().text("_B").text("").close();
    b.u16(1).open().text("u").text("ü").close();
    EXPECT_BYTES(binaryBlock(config, writeStringsBlock), b.close());
}

TEST(SettingsBlocks, StringsBlockStoresUpTo255PerListAndRefusesMore)
{
    Configuration config;
    auto* strings = config.fStrings->dataAs<TModemStrings>();
    strings->SystemStrings.clear();
    // 255 entries per list are written in full, even though the count field itself is a u16.
    for (int i = 0; i < 255; ++i)
        strings->UserStrings.push_back({QStringLiteral("s%1").arg(i), {}});
    ByteBuilder expected;
    expected.block(26).u16(0).u16(255);
    for (int i = 0; i < 255; ++i)
        expected.open().text(QStringLiteral("s%1").arg(i)).text("").close();
    EXPECT_BYTES(binaryBlock(config, writeStringsBlock), expected.close());

    // One more would be cut from the document: the block is not written at all.
    strings->UserStrings.push_back({QStringLiteral("s255"), {}});
    EXPECT_THROW(binaryBlock(config, writeStringsBlock), UserError);
}

// A task node is built by hand and appended under the scheduler. RepeatInterval 0x100000001 has a
// bit above 32, so the i64 field shows that all eight bytes are written. The expected record
// follows the Task attribute order: name, empty alias, active, start type 2, weekdays, interval,
// start point, hour, minute, second and repeat kind 3. The action list, ExecuteScheduled 1 and
// ReceiveFrom 2 come after them.
TEST(SettingsBlocks, TasksBlock)
{
    Configuration config;
    config.recipients().AppendAbonentGroup(2, QStringLiteral("G"), {});
    auto t = std::make_unique<TTask>();
    t->TaskName = QStringLiteral("Pump");
    t->IsActive = true;
    t->StartType = TTaskStart::tsStartEvery;
    t->EveryDayOfWeek = 0x7F;
    t->RepeatInterval = 0x100000001LL;
    t->StartTimeHH = 1;
    t->StartTimeMM = 2;
    t->StartTimeSS = 3;
    t->TaskRepeatKind = TTaskRepeat::trEveryHour;
    t->TaskOptions = {TTaskOption::toExecuteScheduled};
    t->ReceiveFromGroup = 2;
    TSchedEventAction& a = t->Actions.append();
    a.ActionType = TTaskType::tsExecuteTask;
    a.CommandName = QStringLiteral("[Other]");
    auto node = std::make_unique<TreeNode>(TNodeType::ntTask, t->TaskName, image::Task);
    node->setOwnedData(std::move(t));
    config.fScheduler->appendChild(std::move(node));

    ByteBuilder b;
    b.block(11).u16(1).open().text("Pump").text("").u8(1).u8(2).u8(0x7F).i64(0x100000001LL);
    b.u8(0).u16(1).u16(2).u16(3).u8(3);
    // An action without a condition writes only its condition flag and its type, 10 for
    // tsExecuteTask. Its nested details follow, holding just the command name.
    b.open().u8(1).open().u8(0).u8(10).open().text("[Other]").close().close().close();
    b.u8(1).u8(2).close();
    EXPECT_BYTES(binaryBlock(config, writeTasksBlock), b.close());
}

// Pin 0 gets one conditional reboot action whose compared tag names the pin itself, and that tag
// is written as an empty text. The fields after each pin's use byte depend on that byte: 3 is
// followed by the input fields and actions, and 2 by the output fields. Pins 2 to 9 are a lone use
// byte, 1 or 0. The ten pins carry no count, and the final u16 is the ask group.
TEST(SettingsBlocks, GpioBlockStoresPinsByUse)
{
    auto config = test::richConfiguration();
    auto* gpio = config->gpioSettings();
    gpio->gpio[0].Actions.clear();
    TSchedEventAction& self = gpio->gpio[0].Actions.append();
    self.UseCondition = true;
    self.WhatToCompare = QStringLiteral("[gpio.Door]");
    self.CompareWithVal1 = QStringLiteral("1");
    self.ActionType = TTaskType::tsReboot;
    self.ExtraConditionOptions = {TExtraConditionOption::ecoOnlyLeadingEdge};
    gpio->gpio[1].Actions.clear();

    ByteBuilder b;
    b.block(16);
    b.open().u8(3).text("door contact").text("Door").u16(250).u8(1).u8(3);
    b.open().u8(1).open().u8(1).text("").u8(0).text("1").u8(0).u8(8).open().close();
    b.u16(0).u8(1).close().close();
    b.u8(3).close();
    b.open().u8(2).text("lamp").text("Lamp").u8(1).u8(0).open().u8(0).close().u8(1).u16(500);
    b.close();
    for (int i = 2; i < 7; ++i) b.open().u8(1).close();
    for (int i = 7; i < 10; ++i) b.open().u8(0).close();
    b.u16(3).close();
    EXPECT_BYTES(binaryBlock(*config, writeGpioBlock), b);
}

// For both models the block holds neither pins nor an ask group; only the block header is written.
TEST(SettingsBlocks, GpioAskGroupOnlyForModelsThatOfferIt)
{
    for (TModemModel model : {TModemModel::TNone, TModemModel::TModem_PX1_ZEL}) {
        Configuration config;
        config.systemSettings()->ModemModel = model;
        config.replaceGpioSettings(buildGpioSettings(model));
        ByteBuilder b;
        EXPECT_BYTES(binaryBlock(config, writeGpioBlock), b.block(16).close());
    }
}

// Three controller pins given out of order come out sorted by socket, then by pin number: (0,5),
// (10,1), (10,2). Unlike the modem layout, a u16 pin count comes first. Each record starts with
// the use byte, socket, module type and pin number, and the not-used pin ends after one more byte.
TEST(SettingsBlocks, ControllerPinsAreSortedAndCounted)
{
    Configuration config;
    config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
    auto gpio = buildGpioSettings(TModemModel::TGH_R_ZEL);
    const auto pin = [](int socket, int number, TGPIOConfigType use, int module) {
        TPinConfig p;
        p.selectedConfig = use;
        p.modemSocketIx = static_cast<std::uint8_t>(socket);
        p.modemPinIx = static_cast<std::uint8_t>(number);
        p.moduleType = static_cast<std::uint8_t>(module);
        p.canActAsInput = use == TGPIOConfigType::gpioInput;
        p.NameAsInput = QStringLiteral("in%1_%2").arg(socket).arg(number);
        p.NameAsOutput = QStringLiteral("out%1_%2").arg(socket).arg(number);
        return p;
    };
    gpio->gpio = {pin(10, 2, TGPIOConfigType::gpioOutput, 63),
                  pin(0, 5, TGPIOConfigType::gpioInput, 0),
                  pin(10, 1, TGPIOConfigType::gpioNotUse, 53)};
    config.replaceGpioSettings(std::move(gpio));

    ByteBuilder b;
    b.block(16).u16(3);
    b.open().u8(3).u8(0).u8(0).u8(5).u8(0).text("").text("in0_5").u16(0).u8(0).u8(0);
    b.open().u8(0).close().u8(0).close();
    b.open().u8(1).u8(10).u8(53).u8(1).u8(0).close();
    b.open().u8(2).u8(10).u8(63).u8(2).u8(0).text("").text("out10_2").u8(0).u8(0);
    b.open().u8(0).close().u8(0).u16(0).close();
    b.u16(1).close();
    EXPECT_BYTES(binaryBlock(config, writeGpioBlock), b);
}

// Panels and the tree view hold pin nodes and pin places while a save runs; a save that
// reordered the pins or rebuilt the nodes would leave them pointing at freed nodes or at
// other pins.
TEST(SettingsBlocks, SavingAControllerConfigurationLeavesPinsAndNodesAsTheyAre)
{
    // Six input pins are held as in11_2, in11_1, in0_2, in0_1, in10_2, in10_1, which is not
    // hardware order.
    Configuration config;
    config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
    auto gpio = buildGpioSettings(TModemModel::TGH_R_ZEL);
    for (const int socket : {11, 0, 10}) {
        for (const int number : {2, 1}) {
            TPinConfig p;
            p.selectedConfig = TGPIOConfigType::gpioInput;
            p.canActAsInput = true;
            p.modemSocketIx = static_cast<std::uint8_t>(socket);
            p.modemPinIx = static_cast<std::uint8_t>(number);
            p.NameAsInput = QStringLiteral("in%1_%2").arg(socket).arg(number);
            gpio->gpio.push_back(p);
        }
    }
    config.replaceGpioSettings(std::move(gpio));

    // Each node of the GPIO branch with its address, caption and pin, then the pin order.
    const auto snapshot = [&config] {
        QStringList lines;
        // Node addresses are printed in hex, so a node rebuilt with the same caption and pin still
        // changes the snapshot.
        for (const TreeNode* n = config.fGPIOSettings; n; n = n->nextWithin(config.fGPIOSettings))
            lines << QStringLiteral("%1 %2 %3")
                         .arg(reinterpret_cast<quintptr>(n), 0, 16)
                         .arg(n->caption(), n->pin() ? n->pin()->NameAsInput : QString());
        // Appends the record's own pin order, which must stay unsorted after saving.
        for (const TPinConfig& p : config.gpioSettings()->gpio) lines << p.NameAsInput;
        return lines.join('\n').toStdString();
    };
    const auto before = snapshot();
    // Confirms the record starts unsorted. An unchanged snapshot after saving then shows the save
    // sorted only what it wrote.
    ASSERT_EQ(config.gpioSettings()->gpio.front().NameAsInput, QStringLiteral("in11_2"));
    for (const bool human : {false, true}) {
        // The third argument false asks for the short form. The record and the tree are checked
        // after both the binary and the XML save.
        const QByteArray saved = saveSettingsDocument(config, human, false).bytes;
        EXPECT_EQ(snapshot(), before) << (human ? "XML" : "binary");
        // The document still lists the pins in hardware order.
        EXPECT_LT(saved.indexOf("in0_1"), saved.indexOf("in0_2"));
        // in0_1 before in0_2 checks the pin order within a socket; in10_2 before in11_1 checks the
        // socket order.
        EXPECT_LT(saved.indexOf("in10_2"), saved.indexOf("in11_1"));
    }
}

// Attribute names of every element of the document, keyed by the block type and the
// element path with each element's position among its parent's children of that name.
std::map<std::string, std::string> xmlAttributeNames(const QByteArray& xml)
{
    std::map<std::string, std::string> out;
    QXmlStreamReader reader(xml);
    std::vector<std::string> path;
    // Keeps one child-name counter per open element, starting with an entry for the document
    // level. It is pushed and popped together with path.
    std::vector<std::map<std::string, int>> seen(1);
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::EndElement) {
            path.pop_back();
            seen.pop_back();
            continue;
        }
        if (token != QXmlStreamReader::StartElement) continue;
        const std::string name = reader.name().toString().toStdString();
        const auto attributes = reader.attributes();
        std::string key;
        // The root is keyed by its own name and each block by its BlockType. Two blocks of the
        // same type therefore share a key, and the later block's names replace the earlier ones.
        if (path.empty()) {
            key = name;
        } else if (path.size() == 1) {
            key = attributes.value("BlockType").toString().toStdString();
        } else {
            // Deeper elements get the parent key, their name and a per-name index from the
            // parent's counter. For example, the third Action under 16/gpio[0]/Actions[0] becomes
            // 16/gpio[0]/Actions[0]/Action[2].
            key = path.back() + "/" + name + "[" + std::to_string(seen.back()[name]++) + "]";
        }
        QStringList names;
        for (const auto& a : attributes) names << a.name().toString();
        // Names are joined in document order, so the expected strings check order as well as
        // presence. An element with no attributes maps to an empty string.
        out[key] = names.join(',').toStdString();
        path.push_back(key);
        seen.emplace_back();
    }
    return out;
}

TEST(SettingsBlocks, XmlNamesOfEveryField)
{
    auto config = test::richConfiguration();
    // Only the listed keys are checked, and each must match exactly. Elements not listed, such as
    // other Action indexes, may carry any attributes.
    const auto names = xmlAttributeNames(saveSettingsDocument(*config, true, false).bytes);
    const std::string pin0 = "16/gpio[0]/Actions[0]";
    const std::pair<std::string, std::string> expected[] = {
        {"Settings", "VersionPC,VersionModem,DateTime"},
        {"15",
         "BlockType,pinCode,RegisterAutomatically,ManualLAI,useGPRS,useCustomGPRSSettings,"
         "gprsAPN,gprsLogin,gprsPassword,gprsDNS,DoNotUseInRoaming,SendSMSThatInRoaming,"
         "SelfNumber,RAT,useGeolocation"},
        {"13",
         "BlockType,ModemModel,TimeSyncSource,TimeZoneSelectedStandard,TimeZoneRawOffset,"
         "TimeZoneStartMonth,TimeZoneStartDay,TimeZoneStartDayOfWeek,TimeZoneStartTime,"
         "TimeZoneEndMonth,TimeZoneEndDay,TimeZoneEndDayOfWeek,TimeZoneEndTime,"
         "TimeZoneDstSavings,MessageSendDelay,SystemAbonentsGroup,IgnoreControlMessageTime,"
         "Transliterate,NTPServer,reserved,DTSyncStatusMessage,DoNotSendSmsAtStart,"
         "UseMessagesPrefix,MessagesPrefix,UseCommonPrefix"},
        {"13/Email[0]",
         "SendEmailHost,SendEmailPort,SendEmailSSL,EmailUser,EmailPassword,ReceiveEmail,"
         "ReceiveEmailHost,ReceiveEmailPort,ReceiveEmailSSL,ReceiveEmailSmtp"},
        {"13/Telegram[0]", "TelegramBotAPIKey,TelegramBotReceive"},
        {"13/More[0]",
         "DevicePwd,SendMessagesBehaviour,SendWayPriority1,SendWayPriority2,SendWayPriority3"},
        {"16", "BlockType,AskGroup"},
        {"16/gpio[0]",
         "selectedConfig,Alias,NameAsInput,Delay,Podtyazhka,StoreOption,DecimalPlaces"},
        {"16/gpio[1]",
         "selectedConfig,Alias,NameAsOutput,StartValue,StoreOption,ImpulseOutput,Delay"},
        {"16/gpio[2]", "selectedConfig"},
        {pin0, ""},
        {pin0 + "/Action[0]",
         "UseCondition,WhatToCompare,Comparation,CompareWithVal1,CompareWithVal2,"
         "SecondCondition,WhatToCompare2,Comparation2,CompareWithVal3,CompareWithVal4,"
         "ActionType,DelayCondition,OnlyLeadingEdge"},
        {pin0 + "/Action[0]/ActionDetails[0]",
         "AlarmText,AlarmGroup,SendImmediately,SendByOptions,MessageReceivers"},
        {pin0 + "/Action[1]", "UseCondition,ActionType"},
        {pin0 + "/Action[1]/ActionDetails[0]", "TagToSet,ValueToSet"},
        {pin0 + "/Action[2]/ActionDetails[0]", "OutputToSet,ValueToSet"},
        {pin0 + "/Action[3]/ActionDetails[0]", "CommandName"},
        {pin0 + "/Action[5]/ActionDetails[0]",
         "StringTagToParse,SubStringToSeek,ParseStringOptions,ChosenSubStringNr,"
         "NumVariableToSet"},
        {pin0 + "/Action[6]/ActionDetails[0]", "CommandName,USSD"},
        {pin0 + "/Action[7]/ActionDetails[0]", ""},
        {pin0 + "/Action[9]/ActionDetails[0]", "TaskName"},
        {"26/SystemString[0]", "Name,Value"},
        {"26/UserString[0]", "Name,Value"},
        {"11/Task[0]",
         "TaskName,TaskAlias,IsActive,StartType,EveryDayOfWeek,RepeatInterval,StartPoint,"
         "StartTimeHH,StartTimeMM,StartTimeSS,TaskRepeatKind,ExecuteScheduled,ReceiveFrom"},
        {"25",
         "BlockType,CSDAbonentsGroup,RequestdelayWhenCSD,ComTimeout,voiceCommand,PortId,"
         "PortAdditionalInfo"},
        {"30",
         "BlockType,UseRemote,ConnectionType,AbonentsGroup,CancelConnectionInMins,"
         "PreserveConnectionIfMonitoring,SendSMSConnectionStatus"},
        {"9/Abonent[0]",
         "AbonentName,AbonentPhone,IsActive,SendSMS,AbonentEmail,SendEmail,AbonentTelegram,"
         "SendTelegram"},
        {"10/Group[0]", "AbonentIx0,AbonentIx1,GroupName"},
    };
    for (const auto& [key, attributes] : expected) {
        const auto it = names.find(key);
        // ASSERT stops at the first missing key, before it->second would be read from end().
        ASSERT_NE(it, names.end()) << key;
        EXPECT_EQ(it->second, attributes) << key;
    }
}

}  // namespace
