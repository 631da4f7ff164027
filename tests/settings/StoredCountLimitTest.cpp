// Lists longer than their count field can hold: the save fails with a message naming the
// owner instead of cutting the list in the document.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/PinLayouts.h"
#include "model/PortTable.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "settings/SettingsDocument.h"

using namespace telmara;

namespace {

// The largest counts a one-byte and a 16-bit count field can hold.
constexpr int kByteCount = 255;
constexpr int kWordCount = 65535;

// Saves in memory in the short form. Returns the `UserError` text, or "(saved)" when nothing is
// thrown. Any other exception escapes and fails the test.
QString saveError(Configuration& config, bool human)
{
    try {
        saveSettingsDocument(config, human, false);
    } catch (const UserError& e) {
        return e.message();
    }
    return QStringLiteral("(saved)");
}

// Appends `count` send-to-group actions with distinct texts ("alarm 0", "alarm 1", …).
void addMessages(SchedEventActions& actions, int count)
{
    for (int i = 0; i < count; ++i) {
        TSchedEventAction& a = actions.append();
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = QStringLiteral("alarm %1").arg(i);
    }
}

// An unreadable or missing file yields an empty array.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// First a save at exactly 255 actions succeeds and reloads in full. One more action must then make
// both a binary save over that file and an XML save to a new path throw. The binary file must keep
// its bytes, the XML file must never appear, and the configuration must keep all 256 actions.
TEST(StoredCountLimit, AnOwnerWith256ActionsIsNotSavedAndTheOldFileStays)
{
    QTemporaryDir dir;
    Configuration config;
    TreeNode* device = addDevice(config, config.fCommChannels->firstChild());
    device->dataAs<TBasicDevice>()->Name = QStringLiteral("Pump");
    TreeNode* value =
        mainTreeAddValue(config, device->firstChild(), nullptr, QStringLiteral("Level"));
    auto& actions = value->dataAs<TValueRec>()->Actions;
    addMessages(actions, kByteCount);

    // 255 actions fit the count byte and all come back.
    const QString path = dir.filePath(QStringLiteral("settings.dat"));
    // These bytes are the reference that the refused save below must leave untouched.
    SaveSettingsFile(config, path, false, false);
    const QByteArray saved = fileBytes(path);
    Configuration loaded;
    LoadSettingsFile(loaded, path, false);
    const TreeNode* back = MainTreeChildNodeByName(loaded.fCommChannels, QStringLiteral("Level"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->dataAs<TValueRec>()->Actions.size(), kByteCount);

    addMessages(actions, 1);
    const QString xmlPath = dir.filePath(QStringLiteral("settings.xml"));
    // Reusing `path` means a refused save that still wrote would overwrite the earlier file. The
    // ".xml" ending selects the human form.
    for (const QString& target : {path, xmlPath}) {
        const bool human = target.endsWith(QStringLiteral(".xml"));
        try {
            SaveSettingsFile(config, target, human, false);
            ADD_FAILURE() << "saved " << target.toStdString();
        } catch (const UserError& e) {
            // The owner is named by its full reference, device name and value name in brackets.
            EXPECT_EQ(e.message(), QStringLiteral("Error saving settings \"[Pump.Level]\" holds "
                                                  "more than 255 actions"));
        }
    }
    EXPECT_EQ(fileBytes(path), saved);
    EXPECT_FALSE(QFile::exists(xmlPath));
    EXPECT_EQ(actions.size(), kByteCount + 1);  // nothing is dropped from the configuration
}

// One-byte group references name the first 256 groups (two built-in ones, then user
// groups). A reference further down would be stored as another group's place, letting the
// wrong subscribers send commands.
TEST(StoredCountLimit, AOneByteGroupReferenceBeyondTheFirst256GroupsIsRefused)
{
    Configuration config;
    // This gives 255 user groups at positions 2 to 256, 257 groups in all.
    for (int id = 2; id <= 256; ++id)  // positions 2 to 256
        config.recipients().AppendAbonentGroup(id, QStringLiteral("g%1").arg(id), {});
    TreeNode* device = addDevice(config, config.fCommChannels->firstChild());
    TreeNode* start = mainTreeAddCmd(config, device->lastChild(), nullptr, QStringLiteral("Start"));
    auto& accept = start->dataAs<TCommandRec>()->AcceptGroup;
    TTask& task = *addTask(config)->dataAs<TTask>();
    task.TaskName = QStringLiteral("Nightly");
    addMessages(task.Actions, 1);

    // Position 255 is the last that fits in a byte (0 to 255), so all three references save.
    accept = 255;
    task.ReceiveFromGroup = 255;
    task.Actions[0].AlarmGroup = 255;
    EXPECT_EQ(saveError(config, false), QStringLiteral("(saved)"));

    // Position 256 is past the byte range. The message names the owning command by its caption and
    // the group by its name.
    accept = 256;
    EXPECT_EQ(saveError(config, false),
              QStringLiteral("Error saving settings \"Start\" refers to the subscriber group "
                             "\"g256\", but this field can only name the first 256 groups"));
    // Resetting to built-in group 1 leaves only the task's reference out of range. The human form
    // is checked here, and the message names the task.
    accept = 1;
    task.ReceiveFromGroup = 256;
    EXPECT_EQ(saveError(config, true),
              QStringLiteral("Error saving settings \"Nightly\" refers to the subscriber group "
                             "\"g256\", but this field can only name the first 256 groups"));
    task.ReceiveFromGroup = 1;
    // The action's alarm group is checked as well; only the refusal is checked, not its wording.
    task.Actions[0].AlarmGroup = 256;
    EXPECT_NE(saveError(config, false), QStringLiteral("(saved)"));
}

// One list to overfill. `limit` is the largest count its field holds, and `message` is the exact
// error for one entry more.
struct LimitCase {
    const char* name;
    // Fills the configuration with `count` entries of one list.
    std::function<void(Configuration&, int count)> fill;
    int limit;
    const char* message;  // for limit + 1 entries
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoredCountLimits : public ::testing::TestWithParam<LimitCase> {};

// Both encodings are checked. A fresh `Configuration` is filled for each save because the fill
// helpers append rather than replace.
TEST_P(StoredCountLimits, TheLimitIsSavedAndOneMoreIsRefused)
{
    const LimitCase& c = GetParam();
    for (const bool human : {false, true}) {
        Configuration atLimit;
        c.fill(atLimit, c.limit);
        EXPECT_EQ(saveError(atLimit, human), QStringLiteral("(saved)")) << human;

        Configuration over;
        c.fill(over, c.limit + 1);
        EXPECT_EQ(saveError(over, human), QString::fromUtf8(c.message)) << human;
    }
}

void taskActions(Configuration& config, int count)
{
    TreeNode* task = addTask(config);
    task->dataAs<TTask>()->TaskName = QStringLiteral("Nightly");
    addMessages(task->dataAs<TTask>()->Actions, count);
}

void variableActions(Configuration& config, int count)
{
    TreeNode* variable = addVariable(config, config.fVariables);
    variable->dataAs<TVariableRec>()->Name = QStringLiteral("Counter");
    addMessages(variable->dataAs<TVariableRec>()->Actions, count);
}

// Makes the first pin of the KA50-ZEL layout an input so its action list is stored; the table
// expects the message to call it "[gpio.Input4]".
void pinActions(Configuration& config, int count)
{
    config.systemSettings()->ModemModel = TModemModel::TModem_KA50_ZEL;
    config.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_KA50_ZEL));
    TPinConfig& pin = config.gpioSettings()->gpio.at(0);
    pin.selectedConfig = TGPIOConfigType::gpioInput;
    addMessages(pin.Actions, count);
}

// Walks from the system values folder, within `fSystemTags`, to the first node carrying a
// `TSystemValueRec`. A failed `ASSERT_NE` returns only from this helper, but the failure is still
// recorded.
void systemValueActions(Configuration& config, int count)
{
    TreeNode* node = config.systemValuesFolder();
    while (node && !node->dataAs<TSystemValueRec>()) node = node->nextWithin(config.fSystemTags);
    ASSERT_NE(node, nullptr);
    node->dataAs<TSystemValueRec>()->Name = QStringLiteral("Uptime");
    addMessages(node->dataAs<TSystemValueRec>()->Actions, count);
}

void userStrings(Configuration& config, int count)
{
    auto& list = config.fStrings->dataAs<TModemStrings>()->UserStrings;
    // Each entry is a text with an empty second member.
    for (int i = 0; i < count; ++i) list.push_back({QStringLiteral("s%1").arg(i), {}});
}

void subscribers(Configuration& config, int count)
{
    for (int i = 0; i < count; ++i)
        config.recipients().AppendAbonent(i, {}, {}, false, {}, false, {}, false, false);
}

// A single subscriber (id 0) is listed `count` times. Repeats of the same id still count as
// separate members toward the limit.
void groupMembers(Configuration& config, int count)
{
    subscribers(config, 1);
    QStringList members;
    for (int i = 0; i < count; ++i) members << QStringLiteral("0");
    config.recipients().AppendAbonentGroup(2, QStringLiteral("Shift"), members.join(','));
}

void groups(Configuration& config, int count)
{
    // Ids start at 2, after the two built-in groups.
    for (int i = 0; i < count; ++i)
        config.recipients().AppendAbonentGroup(i + 2, QStringLiteral("g%1").arg(i), {});
}

void controllerPins(Configuration& config, int count)
{
    config.systemSettings()->ModemModel = TModemModel::TGH_R_ZEL;
    auto gpio = buildGpioSettings(TModemModel::TGH_R_ZEL);
    // The pin count alone is under test, so the added pins are default-constructed.
    gpio->gpio.resize(static_cast<std::size_t>(count));
    config.replaceGpioSettings(std::move(gpio));
}

// SNMP runs on TCP/IP only: the first channel moves there.
TCommChannelRec* snmpChannel(Configuration& config, TProtocol protocol)
{
    // The port is recaptioned after the move so error messages name "Communication channel
    // TCP/IP".
    TreeNode* node = config.fCommChannels->firstChild();
    auto* channel = node->dataAs<TCommChannelRec>();
    channel->PortId = ord(TPortId::piTCP);
    channel->protocol = protocol;
    node->setCaption(channelCaption(config.modemModel(), channel->PortId));
    return channel;
}

void trapHosts(Configuration& config, int count)
{
    auto* channel = snmpChannel(config, TProtocol::protocolSNMPAgent);
    // Only the number of trap hosts matters; the entries stay default-constructed.
    channel->snmpAgentSettings.trapHosts.resize(static_cast<std::size_t>(count));
}

void usmUsers(Configuration& config, int count)
{
    auto* channel = snmpChannel(config, TProtocol::protocolSNMPManager);
    // Only the number of USM users matters; the entries stay default-constructed.
    channel->snmpManagerSettings.snmpManagerSecuritySettings.USM.resize(
        static_cast<std::size_t>(count));
}

// Each row pairs a fill helper with its limit and expected message. The instances are named after
// `LimitCase::name`.
INSTANTIATE_TEST_SUITE_P(
    Lists, StoredCountLimits,
    ::testing::Values(
        LimitCase{"TaskActions", taskActions, kByteCount,
                  "Error saving settings \"Nightly\" holds more than 255 actions"},
        LimitCase{"VariableActions", variableActions, kByteCount,
                  "Error saving settings \"[var.Counter]\" holds more than 255 actions"},
        LimitCase{"PinActions", pinActions, kByteCount,
                  "Error saving settings \"[gpio.Input4]\" holds more than 255 actions"},
        LimitCase{"SystemValueActions", systemValueActions, kByteCount,
                  "Error saving settings \"[sys.Uptime]\" holds more than 255 actions"},
        LimitCase{"UserStrings", userStrings, kByteCount,
                  "Error saving settings \"User strings\" holds more than 255 strings"},
        LimitCase{"Subscribers", subscribers, kWordCount,
                  "Error saving settings \"Subscribers\" holds more than 65535 subscribers"},
        LimitCase{"GroupMembers", groupMembers, kWordCount,
                  "Error saving settings \"Shift\" holds more than 65535 members"},
        LimitCase{"Groups", groups, kWordCount,
                  "Error saving settings \"Subscriber groups\" holds more than 65535 groups"},
        LimitCase{"ControllerPins", controllerPins, kWordCount,
                  "Error saving settings \"Inputs/Outputs settings\" holds more than 65535 "
                  "pins"},
        LimitCase{"TrapHosts", trapHosts, kWordCount,
                  "Error saving settings \"Communication channel TCP/IP\" holds more than "
                  "65535 trap hosts"},
        LimitCase{"UsmUsers", usmUsers, kWordCount,
                  "Error saving settings \"Communication channel TCP/IP\" holds more than "
                  "65535 USM users"}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

}  // namespace
