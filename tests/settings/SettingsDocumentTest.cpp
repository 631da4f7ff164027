// The settings document as a whole: header, version choice, block order, the long-form
// restart, the reading checks and errors, block limits, aliases and the reading modes.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <functional>

#include "ByteBuilder.h"
#include "SettingsDump.h"
#include "SettingsFixture.h"
#include "model/CommRecords.h"
#include "model/ModelError.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/SettingsDocument.h"
#include "settings/encoding/Crc16.h"

using namespace telmara;
using telmara::test::ByteBuilder;

namespace {

// Reads size bytes starting at at as an unsigned big-endian number. The unsigned char cast keeps
// bytes of 0x80 and above from sign-extending. Example: 00 08 gives 8.
std::uint64_t bigEndian(const QByteArray& bytes, qsizetype at, int size)
{
    std::uint64_t v = 0;
    for (int i = 0; i < size; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
}

// The "BlockType" of every top-level block of a binary document.
std::vector<int> binaryBlockTypes(const QByteArray& doc, bool longForm)
{
    // Blocks start after the 14-byte header: two u16 fields, the two CRC bytes and the 8-byte
    // date. The length field is 2 bytes in the short form and 4 in the long form, and it does not
    // count itself. A short block of length 3 at offset 14 therefore has its type at 16, and the
    // next block starts at 19.
    const int width = longForm ? 4 : 2;
    std::vector<int> types;
    // The loop stops once no byte is left for a type after a length field.
    for (qsizetype pos = 14; pos + width < doc.size();) {
        const auto length = static_cast<qsizetype>(bigEndian(doc, pos, width));
        types.push_back(static_cast<unsigned char>(doc[pos + width]));
        pos += width + length;
    }
    return types;
}

// readNextStartElement first enters Settings, which is not skipped. Each block below it is read
// for its BlockType and then skipped whole, so nested elements are never taken for blocks. The
// root must not carry a crc attribute.
std::vector<int> xmlBlockTypes(const QByteArray& doc, QString* version = nullptr)
{
    std::vector<int> types;
    QXmlStreamReader xml(doc);
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("Settings")) {
            if (version) *version = xml.attributes().value("VersionPC").toString();
            EXPECT_FALSE(xml.attributes().hasAttribute("crc"));
            continue;
        }
        types.push_back(xml.attributes().value("BlockType").toInt());
        xml.skipCurrentElement();
    }
    return types;
}

// Returns the UserError message, or "(no error)" when loading succeeds, so tests compare one
// string either way.
QString loadError(Configuration& config, const QByteArray& bytes, bool human,
                  const LoadOptions& options = {})
{
    try {
        loadSettingsDocument(config, bytes, human, options);
    } catch (const UserError& e) {
        return e.message();
    }
    return QStringLiteral("(no error)");
}

// Appends a channel, gives it a TCP host of its own and returns the new node.
TreeNode* addSecondChannel(Configuration& config)
{
    TreeNode* channel = config.appendChannel();
    channel->dataAs<TCommChannelRec>()->TCPHost = QStringLiteral("10.0.0.2");
    return channel;
}

// The block types of a new configuration's binary document, in order. The single 31 is its one
// channel, and each further channel adds another 31 right after it.
const std::vector<int> kBlockOrder{15, 13, 16, 31, 21, 26, 11, 25, 30, 9, 10, 33};

TEST(SettingsDocument, BinaryHeaderAndBlockOrder)
{
    Configuration config;
    // The current time as a day count from the epoch given to QDate, plus the time of day as a
    // fraction; noon, for example, adds 0.5. It is taken before saving, so the stored stamp can be
    // compared within ten seconds, which is 10/86400 of a day.
    const double before = QDate(1899, 12, 30).daysTo(QDate::currentDate()) +
                          QTime::currentTime().msecsSinceStartOfDay() / 86400000.0;
    const SavedDocument doc = saveSettingsDocument(config, false, false);
    const QByteArray& b = doc.bytes;
    EXPECT_EQ(doc.version, 8);
    EXPECT_EQ(bigEndian(b, 0, 2), 8u);
    EXPECT_EQ(bigEndian(b, 2, 2), 8u);
    const auto* rest = reinterpret_cast<const std::uint8_t*>(b.constData()) + 6;
    // CRC-16/Modbus over everything after the first six bytes, so it covers the date and all
    // blocks. It is stored low byte first at offsets 4 and 5.
    const std::uint16_t crc = crc16Modbus({rest, static_cast<std::size_t>(b.size() - 6)});
    EXPECT_EQ(static_cast<unsigned char>(b[4]), crc & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(b[5]), crc >> 8);
    // The date is a big-endian 8-byte double at offset 6.
    const double written = std::bit_cast<double>(bigEndian(b, 6, 8));
    EXPECT_NEAR(written, before, 10.0 / 86400);
    EXPECT_EQ(binaryBlockTypes(b, false), kBlockOrder);
}

TEST(SettingsDocument, OneBlockPerChannelInEveryForm)
{
    Configuration config;
    addSecondChannel(config);
    std::vector<int> expected = kBlockOrder;
    // The second channel's 31 goes right after the first one, at index 3.
    expected.insert(expected.begin() + 3, 31);

    const SavedDocument shortForm = saveSettingsDocument(config, false, false);
    EXPECT_EQ(binaryBlockTypes(shortForm.bytes, false), expected);
    const SavedDocument longForm = saveSettingsDocument(config, false, true);
    // The long binary form raises the version to 9, while the XML long form keeps VersionPC at 8.
    EXPECT_EQ(longForm.version, 9);
    EXPECT_EQ(binaryBlockTypes(longForm.bytes, true), expected);
    QString version;
    EXPECT_EQ(xmlBlockTypes(saveSettingsDocument(config, true, true).bytes, &version), expected);
    EXPECT_EQ(version, QStringLiteral("8"));
}

// Each case prepares a fresh configuration and names the version expected for the short binary
// form.
struct VersionCase {
    const char* name;
    std::function<void(Configuration&)> prepare;
    std::uint16_t version;
};

// Lets gtest print a case by its name instead of its raw bytes.
void PrintTo(const VersionCase& c, std::ostream* os)
{
    *os << c.name;
}

class SettingsVersionChoice : public testing::TestWithParam<VersionCase> {};

TGSMSettings& gsm(Configuration& c)
{
    return *c.fGSMSettings->dataAs<TGSMSettings>();
}

void customGprs(Configuration& c)
{
    gsm(c).useCustomGPRSSettings = true;
}

// Turns GPRS off, adds a device under the first channel and puts a variable or a variable group
// under the device's first child. ASSERT_NE only returns from this helper.
void variableInChannel(Configuration& c, bool group)
{
    gsm(c).useGPRS = false;
    TreeNode* device = addDevice(c, c.fCommChannels->firstChild());
    ASSERT_NE(device, nullptr);
    TreeNode* values = device->firstChild();
    if (group)
        mainTreeAddVarGroup(c, values);
    else
        mainTreeAddVariable(c, values);
}

// The short binary form takes the lowest version the content needs, and the long binary form takes
// one more. The XML long form takes the same version as the short binary form. For example,
// CustomGprsOneChannel gives 2, 3 and 2.
TEST_P(SettingsVersionChoice, LowestVersionTheContentNeeds)
{
    const VersionCase& c = GetParam();
    Configuration config;
    c.prepare(config);
    EXPECT_EQ(saveSettingsDocument(config, false, false).version, c.version);
    EXPECT_EQ(saveSettingsDocument(config, false, true).version, c.version + 1);
    EXPECT_EQ(saveSettingsDocument(config, true, true).version, c.version);
}

// Versions by content: 8 for a new configuration or for custom GPRS with geolocation, and 6 for
// custom GPRS with two channels. A variable or group inside a channel needs 4, and custom GPRS on
// one channel or a root variable without GPRS needs 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsVersionChoice,
    testing::Values(VersionCase{"NewConfiguration", [](Configuration&) {}, 8},
                    VersionCase{"CustomGprsWithGeolocation",
                                [](Configuration& c) {
                                    customGprs(c);
                                    gsm(c).useGeolocation = true;
                                },
                                8},
                    VersionCase{"CustomGprsTwoChannels",
                                [](Configuration& c) {
                                    customGprs(c);
                                    addSecondChannel(c);
                                },
                                6},
                    VersionCase{"CustomGprsOneChannel", customGprs, 2},
                    VersionCase{"VariableInChannel",
                                [](Configuration& c) { variableInChannel(c, false); }, 4},
                    VersionCase{"VariableGroupInChannel",
                                [](Configuration& c) { variableInChannel(c, true); }, 4},
                    VersionCase{"NoGprsVariablesAtTheRoot",
                                [](Configuration& c) {
                                    gsm(c).useGPRS = false;
                                    mainTreeAddVariable(c, c.fVariables);
                                },
                                2}),
    [](const testing::TestParamInfo<VersionCase>& info) { return std::string(info.param.name); });

// 255 values of 300 characters make at least 255 × 302 = 77010 bytes, more than a two-byte block
// length can count. The short-form request is therefore written as version 9 with four-byte
// lengths. The daylight saving is set to one hour because 0 would be written as 3600000, and the
// round trip would then differ.
TEST(SettingsDocument, TooLargeForTheShortFormIsWrittenInTheLongForm)
{
    Configuration config;
    auto* strings = config.fStrings->dataAs<TModemStrings>();
    for (int i = 0; i < 255; ++i)
        strings->UserStrings.push_back({QStringLiteral("s%1").arg(i), QString(300, 'v')});
    config.systemSettings()->TimeZoneDstSavings = 3600000;
    const SavedDocument doc = saveSettingsDocument(config, false, false);
    EXPECT_EQ(doc.version, 9);
    EXPECT_GT(doc.bytes.size(), 65534);
    EXPECT_EQ(binaryBlockTypes(doc.bytes, true), kBlockOrder);

    Configuration loaded;
    loadSettingsDocument(loaded, doc.bytes, false);
    EXPECT_EQ(test::settingsDifference(loaded, config), "");
}

TEST(SettingsDocument, FileIsReplacedOnlyByACompleteDocument)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.dat"));
    auto config = test::richConfiguration();
    EXPECT_EQ(SaveSettingsFile(*config, path, false, false), 8);
    Configuration loaded;
    LoadSettingsFile(loaded, path, false);
    EXPECT_EQ(test::settingsDifference(loaded, *config), "");

    // A channel that cannot be saved stops the save and leaves the old file as it was.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    const QByteArray old = before.readAll();
    before.close();
    // Port id 7 makes the channel block fail to write, so the save throws and the file still holds
    // the earlier document byte for byte.
    config->fCommChannels->firstChild()->dataAs<TCommChannelRec>()->PortId = 7;
    EXPECT_THROW(SaveSettingsFile(*config, path, false, false), UserError);
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), old);
    // Loading a file that does not exist throws UserError as well.
    EXPECT_THROW(LoadSettingsFile(loaded, dir.filePath(QStringLiteral("missing")), false),
                 UserError);
}

struct ErrorCase {
    const char* name;
    bool human;
    QByteArray bytes;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os)
{
    *os << c.name;
}

// A valid version-2 document whose last byte has its low bit flipped, so the stored CRC no longer
// matches.
QByteArray changedLastByte()
{
    QByteArray b = ByteBuilder::document(2, ByteBuilder().block(25).u16(1).close().bytes());
    b[b.size() - 1] = static_cast<char>(b[b.size() - 1] ^ 1);
    return b;
}

// A version-2 document whose system settings block holds only the model byte.
QByteArray withModel(int model)
{
    return ByteBuilder::document(2, ByteBuilder().block(13).u8(model).close().bytes());
}

const char* const kNewer =
    "Configuration can not be opened, because it was created in a newer version of "
    "configurator";

class SettingsLoadError : public testing::TestWithParam<ErrorCase> {};

// Besides the message, every settings part must be unchanged, so for these cases the failure is
// found before anything is applied.
TEST_P(SettingsLoadError, StopsWithTheMessageAndChangesNothing)
{
    const ErrorCase& c = GetParam();
    Configuration config;
    const QStringList before = test::dumpSettingsParts(config);
    EXPECT_EQ(loadError(config, c.bytes, c.human).toStdString(), c.message);
    EXPECT_EQ(test::firstDifference(test::dumpSettingsParts(config), before), "");
}

// Six zero bytes are corrupt. In binary, version 0 is not a format, 1 is too old and 10 is too
// new. In XML, a missing VersionPC is invalid, 1 is too old and 12 is too new. Model 6 in binary
// and 200 in XML are unknown.
INSTANTIATE_TEST_SUITE_P(
    Messages, SettingsLoadError,
    testing::Values(
        ErrorCase{"SixBytes", false, QByteArray(6, '\0'), "Corrupted settings file"},
        ErrorCase{"ChangedLastByte", false, changedLastByte(), "Corrupted settings file"},
        ErrorCase{"VersionOne", false, ByteBuilder::document(1, {}),
                  "Unsupported version of configuration"},
        ErrorCase{"VersionZero", false, ByteBuilder::document(0, {}), "Invalid file format"},
        ErrorCase{"VersionTen", false, ByteBuilder::document(10, {}), kNewer},
        ErrorCase{"XmlWithoutVersion", true, "<Settings/>", "Invalid file format"},
        ErrorCase{"XmlVersionOne", true, "<Settings VersionPC=\"1\"/>",
                  "Unsupported version of configuration"},
        ErrorCase{"XmlVersionTwelve", true, "<Settings VersionPC=\"12\"/>", kNewer},
        ErrorCase{"UnknownModel", false, withModel(6), "Unsupported model"},
        ErrorCase{"XmlUnknownModel", true,
                  "<Settings VersionPC=\"8\"><Block BlockType=\"13\" ModemModel=\"200\"/>"
                  "</Settings>",
                  "Unsupported model"}),
    [](const testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

// The tasks block is read before the system block with model 9 fails. Those two tasks stay in the
// scheduler despite the error and are sorted by name, Amy before Zed.
TEST(SettingsDocument, ReadingThatFailsStillLeavesTheTreeSorted)
{
    ByteBuilder b;
    b.block(11).u16(2).open().text("Zed").close().open().text("Amy").close().close();
    b.block(13).u8(9).close();
    Configuration config;
    EXPECT_EQ(loadError(config, ByteBuilder::document(2, b.bytes()), false),
              QStringLiteral("Unsupported model"));
    ASSERT_EQ(config.fScheduler->childCount(), 2);
    EXPECT_EQ(config.fScheduler->child(0)->caption(), QStringLiteral("Amy"));
    EXPECT_EQ(config.fScheduler->child(1)->caption(), QStringLiteral("Zed"));
}

// The block stops inside the nested records: Email holds only the host, and the More record is
// missing. The tenth Int32, 10, becomes the daylight saving, and absent fields take defaults.
// These are port 0, the password from options.defaults and priorities 4, 1 and 2, even though the
// priorities were set to 0 before reading.
TEST(SettingsDocument, SystemSettingsEndingBeforeMoreGetDefaults)
{
    ByteBuilder b;
    b.block(13).u8(2).u8(1).text("Zone");
    for (int i = 0; i < 10; ++i) b.i32(i + 1);
    b.u16(7).u16(1).u16(3).u8(1).text("ntp").u8(0).u8(2).u8(1).u8(0).text("P").u8(0);
    b.open().text("smtp").close().open().text("key").u8(1).close().close();
    Configuration config;
    auto* s = config.systemSettings();
    s->DevicePwd = QStringLiteral("changed");
    s->SendWayPriority1 = s->SendWayPriority2 = s->SendWayPriority3 = 0;
    LoadOptions options;
    options.defaults.devicePassword = QStringLiteral("factory");
    loadSettingsDocument(config, ByteBuilder::document(2, b.bytes()), false, options);
    EXPECT_EQ(s->ModemModel, TModemModel::TModem_PX1_ZEL);
    EXPECT_EQ(s->TimeZoneDstSavings, 10);
    EXPECT_EQ(s->MessagesPrefix, QStringLiteral("P"));
    EXPECT_EQ(s->SendEmailHost, QStringLiteral("smtp"));
    EXPECT_EQ(s->SendEmailPort, 0);
    EXPECT_TRUE(s->TelegramBotReceive);
    EXPECT_EQ(s->DevicePwd, QStringLiteral("factory"));
    EXPECT_EQ(s->SendWayPriority1, 4);
    EXPECT_EQ(s->SendWayPriority2, 1);
    EXPECT_EQ(s->SendWayPriority3, 2);
}

// The GSM block carries an extra byte and text after useGeolocation. Blocks 14 and 99 are unknown
// and hold bytes that would look like type 25 if parsed. The reader must use each length to skip
// them and still read block 25 after them. RAT byte 2 reads as rat2G.
TEST(SettingsDocument, NewerFieldsAreSkippedAndUnknownBlocksClosedUnread)
{
    ByteBuilder b;
    b.block(15).text("1111").u8(0).text("1").u8(1).u8(1).text("a").text("").text("").text("");
    b.u8(0).u8(0).text("").u8(2).u8(1).u8(0xEE).text("from a newer release").close();
    b.block(14).u16(1).u16(2).u8(25).close();
    b.block(99).u8(25).u16(0xFFFF).close();
    b.block(25).u16(1).u16(2).u16(3).text("v").u8(8).text("host").close();
    Configuration config;
    loadSettingsDocument(config, ByteBuilder::document(2, b.bytes()), false);
    const TGSMSettings& g = gsm(config);
    EXPECT_EQ(g.pinCode, QStringLiteral("1111"));
    EXPECT_EQ(g.RAT, TRAT::rat2G);
    EXPECT_TRUE(g.useGeolocation);
    const auto* calls = config.fIncomingCallsSettings->dataAs<TIncomingCalls>();
    EXPECT_EQ(calls->ComTimeout, 3);
    EXPECT_EQ(calls->portAdditionalInfo, QStringLiteral("host"));
}

TEST(SettingsDocument, XmlOlderAttributeNames)
{
    // A version-2 XML document with the older SMS attribute names still fills MessageSendDelay and
    // IgnoreControlMessageTime. The prefix fields, absent from the XML, come out as [%DEVICENAME%]
    // and true.
    const QByteArray xml =
        "<Settings VersionPC=\"2\" VersionModem=\"2\">"
        "<Block BlockType=\"13\" SMSSendDelay=\"17\" IgnoreControlSMSTime=\"9\""
        " DTSyncStatusSMS=\"1\" DTSyncStatusMessage=\"2\"/>"
        "</Settings>";
    Configuration config;
    loadSettingsDocument(config, xml, true);
    const TSystemSettings& s = *config.systemSettings();
    EXPECT_EQ(s.MessageSendDelay, 17);
    EXPECT_EQ(s.IgnoreControlMessageTime, 9);
    EXPECT_EQ(s.DTSyncStatusMessage, TDTSyncStatusMessage::dtMessageStartError);
    EXPECT_EQ(s.MessagesPrefix, QStringLiteral("[%DEVICENAME%]"));
    EXPECT_TRUE(s.UseCommonPrefix);
}

TEST(SettingsDocument, WebServerGroupIsCheckedAgainstTheGroupsReadAfterIt)
{
    // The web server block comes before the groups block. Its stored group 3 is kept only when
    // block 10 holds two groups and becomes 0 with one, so the check waits until the groups are
    // read.
    for (const int storedGroups : {1, 2}) {
        ByteBuilder b;
        b.block(30).u8(1).u8(0).u16(3).u16(5).u8(1).u8(0).close();
        b.block(10).u16(static_cast<unsigned>(storedGroups));
        for (int i = 0; i < storedGroups; ++i) b.open().u16(0).text("G").close();
        b.close();
        Configuration config;
        loadSettingsDocument(config, ByteBuilder::document(2, b.bytes()), false);
        const auto* web = config.fRemoteComPort->dataAs<TRemoteComPortSettings>();
        EXPECT_EQ(web->RemoteComPortAbonentsGroup, storedGroups == 2 ? 3 : 0) << storedGroups;
    }
}

TEST(SettingsDocument, PasswordModeReadsOnlyTheSystemSettings)
{
    auto rich = test::richConfiguration();
    const QByteArray doc = saveSettingsDocument(*rich, false, false).bytes;
    // Block 15 comes first, so the password reader has to pass over it to reach block 13. The
    // configuration must stay equal to a new one.
    ASSERT_EQ(binaryBlockTypes(doc, false).front(), 15);

    Configuration config;
    const Configuration untouched;
    LoadOptions options;
    options.mode = LoadMode::ReadDevicePassword;
    EXPECT_EQ(loadSettingsDocument(config, doc, false, options), QStringLiteral("s3cret"));
    EXPECT_EQ(test::settingsDifference(config, untouched), "");

    const QByteArray noSystemBlock =
        ByteBuilder::document(2, ByteBuilder().block(15).text("1").close().bytes());
    options.defaults.devicePassword = QStringLiteral("factory");
    // With no block 13, the result is the default password from the options.
    EXPECT_EQ(loadSettingsDocument(config, noSystemBlock, false, options),
              QStringLiteral("factory"));
}

TEST(SettingsDocument, ImportModeSkipsEverythingButChannels)
{
    auto rich = test::richConfiguration();
    // For both forms, importing into the first channel leaves every part that dumpSettingsParts
    // lists unchanged. What reaches the channel itself is not checked here.
    for (const bool human : {false, true}) {
        const QByteArray doc = saveSettingsDocument(*rich, human, false).bytes;
        Configuration config;
        const QStringList before = test::dumpSettingsParts(config);
        LoadOptions options;
        options.mode = LoadMode::ImportDevices;
        options.importChannel = config.fCommChannels->firstChild();
        loadSettingsDocument(config, doc, human, options);
        EXPECT_EQ(test::firstDifference(test::dumpSettingsParts(config), before), "") << human;
    }
}

}  // namespace
