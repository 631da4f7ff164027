/*
 * Checks the tree a Configuration builds for a new document and the operations that reshape it. A
 * fresh Configuration is expected to hold twelve top-level nodes in a fixed order, each also
 * reachable through a named pointer member. The settings records are owned by the roots and
 * borrowed by their page nodes. Later tests run createSystemTags, ClearTree, NewConfiguration,
 * replaceGpioSettings and appendChannel against that tree, then check node counts, captions,
 * record ownership and the set of registered unique ids. The TreeQueries fixture adds a small
 * channel, device and value branch so the free lookup functions meet user nodes as well as system
 * ones.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include <set>

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/SystemTagTables.h"
#include "model/TagRecords.h"

using namespace telmara;

namespace {

// One expected top-level node, given as caption, node type and image index, and compared against
// the root's child at the same position.
struct RootCase {
    const char* caption;
    TNodeType type;
    int image;
};

// Listed in the order the new configuration must create its roots. The root-order test indexes
// this array and the array of named root pointers with the same index, so both must keep this
// order.
const RootCase kRoots[] = {
    {"GSM Settings", TNodeType::ntGSMSettings, 26},
    {"System settings", TNodeType::ntSystemSettings, 13},
    {"Inputs/Outputs settings", TNodeType::ntGPIOSettings, 27},
    {"Communication channels", TNodeType::ntCommChannels, 0},
    {"Variables", TNodeType::ntVariables, 32},
    {"Strings of the modem", TNodeType::ntModemStrings, 37},
    {"Scheduled tasks", TNodeType::ntScheduler, 12},
    {"Incoming calls settings", TNodeType::ntIncomingCalls, 14},
    {"Web server", TNodeType::ntRemoteComPort, 36},
    {"Subscribers", TNodeType::ntSubscribers, 7},
    {"Subscriber groups", TNodeType::ntSubscriberGroups, 8},
    {"System tags", TNodeType::ntSystemTags, 43},
};

// Collects only the direct children's captions, in order, and never visits grandchildren. That is
// why the GPIO and system-tags checks see just their two folders.
QStringList captionsOf(const TreeNode& node)
{
    QStringList captions;
    for (const auto& c : node.children()) captions << c->caption();
    return captions;
}

// Counts every node below root but not root itself, so a root with no children gives 0. The loop
// has no other end than nextWithin(&root) returning null once the walk would leave root's subtree.
int countNodes(const TreeNode& root)
{
    int n = 0;
    for (const TreeNode* p = root.firstChild(); p; p = p->nextWithin(&root)) ++n;
    return n;
}

// Creates a node with image index 0 and appends it as parent's last child, returning the appended
// node. A given record is handed to the node through setOwnedData; without one the node carries no
// data.
TreeNode* addChild(TreeNode& parent, TNodeType type, const QString& caption,
                   std::unique_ptr<Record> record = nullptr)
{
    auto node = std::make_unique<TreeNode>(type, caption, 0);
    if (record) node->setOwnedData(std::move(record));
    return parent.appendChild(std::move(node));
}

}  // namespace

// Each root is checked by caption, type and image and must be top level. Each named pointer member
// must then be the very child at the same index, so a member aimed at the wrong node fails even
// when captions match.
TEST(NewConfiguration, HasTwelveRootsInOrderWithTheirRecords)
{
    Configuration config;
    const TreeNode& root = config.root();
    ASSERT_EQ(root.childCount(), 12);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(kRoots[i].caption);
        const TreeNode* node = root.child(i);
        EXPECT_EQ(node->caption(), QString::fromLatin1(kRoots[i].caption));
        EXPECT_EQ(node->type(), kRoots[i].type);
        EXPECT_EQ(node->imageIndex(), kRoots[i].image);
        EXPECT_TRUE(node->isTopLevel());
    }
    const TreeNode* fixed[] = {config.fGSMSettings,     config.fSystemSettings,
                               config.fGPIOSettings,    config.fCommChannels,
                               config.fVariables,       config.fStrings,
                               config.fScheduler,       config.fIncomingCallsSettings,
                               config.fRemoteComPort,   config.fRecipients,
                               config.fRecipientGroups, config.fSystemTags};
    // Pointer identity, not equal content: position i of the fixed array and child i of the root
    // must be the same object.
    for (int i = 0; i < 12; ++i) EXPECT_EQ(fixed[i], root.child(i));

    // Roots that carry no record.
    for (const TreeNode* n :
         {config.fCommChannels, config.fScheduler, config.fRecipients, config.fRecipientGroups})
        EXPECT_EQ(n->data(), nullptr) << n->caption().toStdString();

    // The GPIO root has exactly the two folders Inputs and Outputs, and neither holds pin nodes
    // yet because the default record's pin list is empty. The Inputs folder carries no record of
    // its own.
    EXPECT_EQ(captionsOf(*config.fGPIOSettings), (QStringList{"Inputs", "Outputs"}));
    EXPECT_EQ(config.fGPIOInputs->type(), TNodeType::ntInputs);
    EXPECT_EQ(config.fGPIOOutputs->type(), TNodeType::ntOutputs);
    EXPECT_EQ(config.fGPIOInputs->childCount() + config.fGPIOOutputs->childCount(), 0);
    EXPECT_EQ(config.fGPIOInputs->data(), nullptr);
    // The GPIO record of a new configuration has the PX1-ZEL layout: no sockets, no pins.
    ASSERT_NE(config.gpioSettings(), nullptr);
    EXPECT_TRUE(config.gpioSettings()->gpio.empty());
    EXPECT_EQ(config.gpioSettings()->askGroup, 1);

    // The system-tags root holds a Values folder whose record is a TValuesGroupRec with an empty
    // name and soDoNotSave, followed by a Commands folder with no record.
    EXPECT_EQ(captionsOf(*config.fSystemTags), (QStringList{"Values", "Commands"}));
    EXPECT_EQ(config.fSystemTags->child(0)->type(), TNodeType::ntValuesFolder);
    EXPECT_EQ(config.fSystemTags->child(1)->type(), TNodeType::ntCommandsFolder);
    EXPECT_EQ(config.fSystemTags->child(1)->data(), nullptr);
    const auto* valuesFolder = config.fSystemTags->child(0)->dataAs<TValuesGroupRec>();
    ASSERT_NE(valuesFolder, nullptr);
    EXPECT_TRUE(valuesFolder->Name.isEmpty());
    EXPECT_EQ(valuesFolder->StoreOption, TStoreOption::soDoNotSave);
}

// All four pages point at the root's record without owning it, and only the root owns it. Freeing
// the tree therefore has to release that record once, through the root.
TEST(NewConfiguration, SystemSettingsPagesShareTheRootRecordAndDifferByImage)
{
    Configuration config;
    const TreeNode* settings = config.fSystemSettings;
    ASSERT_EQ(settings->childCount(), 4);
    const std::pair<const char*, int> pages[] = {
        {"Clock", 46}, {"Messages", 47}, {"Email", 48}, {"Telegram", 49}};
    for (int i = 0; i < 4; ++i) {
        const TreeNode* page = settings->child(i);
        EXPECT_EQ(page->caption(), QString::fromLatin1(pages[i].first));
        EXPECT_EQ(page->imageIndex(), pages[i].second);
        EXPECT_EQ(page->type(), TNodeType::ntSystemSettings);
        // Same pointer, not an equal copy: an edit made through any page is the root's record.
        EXPECT_EQ(page->data(), settings->data());
        EXPECT_FALSE(page->ownsData());
    }
    EXPECT_TRUE(settings->ownsData());
}

// The two string pages share one TModemStrings record held by the Strings root, in the same
// borrowed way as the settings pages.
TEST(NewConfiguration, StringPagesBorrowTheStringsRecord)
{
    Configuration config;
    const TreeNode* strings = config.fStrings;
    ASSERT_EQ(strings->childCount(), 2);
    EXPECT_EQ(strings->child(0)->caption(), "System strings");
    EXPECT_EQ(strings->child(0)->type(), TNodeType::ntSystemStrings);
    EXPECT_EQ(strings->child(1)->caption(), "User strings");
    EXPECT_EQ(strings->child(1)->type(), TNodeType::ntUserStrings);
    for (const auto& page : strings->children()) {
        EXPECT_EQ(page->imageIndex(), 37);
        EXPECT_EQ(page->data(), strings->data());
        EXPECT_FALSE(page->ownsData());
    }

    const auto* rec = strings->dataAs<TModemStrings>();
    ASSERT_NE(rec, nullptr);
    EXPECT_TRUE(rec->UserStrings.empty());
    // Fourteen built-in system strings and no user strings; only the first, eighth, thirteenth and
    // last are compared by content.
    ASSERT_EQ(rec->SystemStrings.size(), 14u);
    EXPECT_EQ(rec->SystemStrings.front(),
              (TModemString{"_SYS_MODEM_IN_ROAMING", "Modem is in roaming."}));
    EXPECT_EQ(rec->SystemStrings[7],
              (TModemString{"_SYS_CMD_OUTDATED",
                            "Error. Commands in message %1 were not sent because it is outdated. "
                            "Time in modem: %2; Receive message time: %3."}));
    EXPECT_EQ(rec->SystemStrings[12], (TModemString{"_SYS_VALUE_NA", "N/A"}));
    EXPECT_EQ(rec->SystemStrings.back(), (TModemString{"_SYS_VALUE_UNAUTHORIZED", "?"}));
    // A repeated built-in name would shrink this set below fourteen.
    std::set<QString> names;
    for (const auto& s : rec->SystemStrings) names.insert(s.Name);
    EXPECT_EQ(names.size(), 14u);
}

// The single default channel uses the RS485 port with Modbus RTU master at 19200, 8 data bits, 1
// stop bit and no parity or flow control. Its SNMP agent and manager settings are compared as
// whole structs against values built field by field, so any field with a differing default fails
// the comparison.
TEST(NewConfiguration, HasOneRs485ChannelWithTheDefaultsOfANewChannel)
{
    Configuration config;
    ASSERT_EQ(config.fCommChannels->childCount(), 1);
    const TreeNode* node = config.fCommChannels->child(0);
    EXPECT_EQ(node->caption(), "Communication channel RS485");
    EXPECT_EQ(node->type(), TNodeType::ntCommChannel);
    EXPECT_EQ(node->imageIndex(), 0);
    const auto* ch = node->dataAs<TCommChannelRec>();
    ASSERT_NE(ch, nullptr);

    EXPECT_EQ(ch->PortId, ord(TPortId::piRS485));
    EXPECT_EQ(ch->PortSpeed, "19200");
    EXPECT_EQ(ch->DataBit, "8");
    EXPECT_EQ(ch->StopBit, "1");
    EXPECT_EQ(ch->Parity, "none");
    EXPECT_EQ(ch->flowControl, "none");
    EXPECT_EQ(ch->protocol, TProtocol::protocolModbusRTUmaster);
    EXPECT_EQ(ch->RequestDelay, 40);
    EXPECT_TRUE(ch->TCPHost.isEmpty());
    EXPECT_EQ(ch->TCPPort, 502);
    EXPECT_TRUE(ch->PortNum.isEmpty());
    EXPECT_EQ(ch->mSlaveID, 0);
    EXPECT_FALSE(ch->mSlaveScaledTagsAreDouble);
    EXPECT_EQ(ch->mSlaveUnknownValue, 0);

    TSNMPAgentProtocolSettings agent;
    // Chained assignment: all four flags become true.
    agent.transportIsUdp = agent.v1 = agent.v2c = agent.v3 = true;
    agent.snmpAgentSecuritySettings = {"public", "private", "", {}};
    agent.oidSuffix = "1";
    EXPECT_EQ(ch->snmpAgentSettings, agent);

    TSNMPManagerProtocolSettings manager;
    manager.transportIsUdp = true;
    manager.snmpVersion = 1;
    manager.snmpManagerSecuritySettings = {"public", "private", "", {}};
    manager.maxRetries = 3;
    manager.snmpTimeout = 5000;
    manager.maxVariablesBind = 20;
    manager.snmpManagerTrapsReceiveSettings = {true, 162, true, true, true};
    EXPECT_EQ(ch->snmpManagerSettings, manager);
}

// The three built-in values sit in one group named gsm, which saves on change. Each value has
// value type 5, its own decimal places and unique id from the table, and no options or actions.
TEST(NewConfiguration, CreatesTheSystemValuesInGroupGsm)
{
    Configuration config;
    TreeNode* values = config.systemValuesFolder();
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->childCount(), 1);
    const TreeNode* gsm = values->child(0);
    EXPECT_EQ(gsm->caption(), "gsm");
    EXPECT_EQ(gsm->type(), TNodeType::ntValuesGroup);
    EXPECT_EQ(gsm->imageIndex(), 4);
    ASSERT_NE(gsm->dataAs<TValuesGroupRec>(), nullptr);
    EXPECT_EQ(gsm->dataAs<TValuesGroupRec>()->Name, "gsm");
    EXPECT_EQ(gsm->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soChanged);

    struct Expected {
        const char* name;
        std::uint8_t decimals;
        std::uint32_t id;
        const char* comment;
    } const expected[] = {
        {"gsm_lon", 8, 476690341, "The longitude of the position determined by the base station"},
        {"gsm_lat", 8, 663514825, "Latitude of the position determined by the base station"},
        {"gsm_range", 2, 682461522, "Position range determined by the base station, m"},
    };
    ASSERT_EQ(gsm->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const TreeNode* node = gsm->child(i);
        EXPECT_EQ(node->caption(), expected[i].name);
        EXPECT_EQ(node->type(), TNodeType::ntSystemValue);
        EXPECT_EQ(node->imageIndex(), 5);
        const auto* v = node->dataAs<TSystemValueRec>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Name, expected[i].name);
        EXPECT_EQ(v->UniqueId, expected[i].id);
        EXPECT_EQ(v->ValueType, 5);
        EXPECT_EQ(v->DecimalPlaces, expected[i].decimals);
        EXPECT_EQ(v->Comment, expected[i].comment);
        EXPECT_TRUE(v->Options.empty());
        EXPECT_TRUE(v->Actions.empty());
    }
}

// Eight commands in a fixed order, each with its own id, accept group 1, rsrSendIfError and a
// non-empty comment. Only the first and last comments are compared in full.
TEST(NewConfiguration, CreatesTheEightSystemCommands)
{
    Configuration config;
    const TreeNode* commands = config.systemCommandsFolder();
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(commands->caption(), "Commands");
    const std::pair<const char*, std::uint32_t> expected[] = {
        {"gsm_geolocate", 246724913},
        {"commit_persistent_tags", 561515361},
        {"reboot", 164685357},
        {"updatefw", 722569886},
        {"webserver", 983473165},
        {"sync_clock", 562759454},
        {"sms_transliterate_on", 946935847},
        {"sms_transliterate_off", 357115212},
    };
    ASSERT_EQ(commands->childCount(), 8);
    for (int i = 0; i < 8; ++i) {
        const TreeNode* node = commands->child(i);
        EXPECT_EQ(node->caption(), expected[i].first);
        EXPECT_EQ(node->type(), TNodeType::ntSystemCommand);
        EXPECT_EQ(node->imageIndex(), 6);
        const auto* c = node->dataAs<TSystemCommandRec>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->UniqueID, expected[i].second);
        EXPECT_EQ(c->AcceptGroup, 1);
        EXPECT_EQ(c->CommandSendReaction, TResultSendReaction::rsrSendIfError);
        EXPECT_FALSE(c->Comment.isEmpty());
    }
    EXPECT_EQ(commands->child(0)->dataAs<TSystemCommandRec>()->Comment,
              "Determine the position by the current base station (or by neighboring ones) in "
              "the sys.gsm_lat, sys.gsm_lon tags");
    EXPECT_EQ(commands->child(7)->dataAs<TSystemCommandRec>()->Comment,
              "Disable transliteration of outgoing SMS messages");
}

// Defaults of every settings record below the roots. The time-zone name is only bounded to 32
// characters and the NTP host only required to be non-empty, so their exact text is not fixed
// here.
TEST(NewConfiguration, GivesTheSettingsRecordsTheirDefaults)
{
    Configuration config;
    const auto* gsm = config.fGSMSettings->dataAs<TGSMSettings>();
    ASSERT_NE(gsm, nullptr);
    // Only the length of the PIN is fixed, not its digits.
    EXPECT_EQ(gsm->pinCode.size(), 4);
    EXPECT_TRUE(gsm->RegisterAutomatically);
    EXPECT_EQ(gsm->ManualLAI, "25002");
    EXPECT_TRUE(gsm->useGPRS);
    EXPECT_FALSE(gsm->useCustomGPRSSettings);
    EXPECT_EQ(gsm->gprsDNS, "0.0.0.0");
    EXPECT_TRUE(gsm->gprsAPN.isEmpty());
    EXPECT_EQ(gsm->RAT, TRAT::ratDualPrefer3g);
    EXPECT_FALSE(gsm->useGeolocation);
    EXPECT_FALSE(gsm->DoNotUseInRoaming);

    // systemSettings() gives the record of the System settings root that the pages also share.
    const TSystemSettings* s = config.systemSettings();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->ModemModel, TModemModel::TNone);
    EXPECT_EQ(s->TimeSyncSource, TTimeSync::spInternet);
    EXPECT_LE(s->TimeZoneSelectedStandard.size(), 32);
    EXPECT_EQ(s->TimeZoneRawOffset, 0);
    EXPECT_EQ(s->SystemAbonentsGroup, 1);
    EXPECT_EQ(s->MessageSendDelay, 5);
    EXPECT_EQ(s->IgnoreControlMessageTime, 2);
    EXPECT_FALSE(s->NTPServer.isEmpty());
    EXPECT_EQ(s->DTSyncStatusMessage, TDTSyncStatusMessage::dtMessageAnytimeAlways);
    EXPECT_FALSE(s->DoNotSendSmsAtStart);
    EXPECT_FALSE(s->UseMessagesPrefix);
    EXPECT_EQ(s->MessagesPrefix, "[%DEVICENAME%]");
    EXPECT_TRUE(s->UseCommonPrefix);
    EXPECT_EQ(s->DevicePwd, "qahtin");
    EXPECT_EQ(s->SendMessagesBehaviour, TSendMessagesBehaviour::smbSendWithAllWays);
    EXPECT_EQ(s->SendWayPriority1, 4);
    EXPECT_EQ(s->SendWayPriority2, 1);
    EXPECT_EQ(s->SendWayPriority3, 2);
    EXPECT_FALSE(s->Transliterate);
    EXPECT_TRUE(s->SendEmailHost.isEmpty());

    const auto* calls = config.fIncomingCallsSettings->dataAs<TIncomingCalls>();
    ASSERT_NE(calls, nullptr);
    EXPECT_EQ(calls->CSDAbonentsGroup, 1);
    EXPECT_EQ(calls->RequestdelayWhenCSD, 0);
    EXPECT_EQ(calls->ComTimeout, 1000);
    EXPECT_TRUE(calls->VoiceCommand.isEmpty());
    EXPECT_EQ(calls->portId, 0);

    const auto* web = config.fRemoteComPort->dataAs<TRemoteComPortSettings>();
    ASSERT_NE(web, nullptr);
    EXPECT_TRUE(web->UseRemoteComPort);
    EXPECT_EQ(web->ConnectionType, 0);
    EXPECT_EQ(web->RemoteComPortAbonentsGroup, 1);
    EXPECT_EQ(web->CancelConnectionInMins, 5);
    EXPECT_TRUE(web->PreserveConnectionIfMonitoring);
    EXPECT_TRUE(web->SendSMSConnectionStatus.empty());

    const auto* vars = config.fVariables->dataAs<TVariablesCommon>();
    ASSERT_NE(vars, nullptr);
    EXPECT_EQ(vars->AskGroup, 1);
    EXPECT_EQ(vars->StoreOption, TStoreOption::soChanged);

    ASSERT_NE(config.fSystemTags->dataAs<TSystemTags>(), nullptr);
    EXPECT_EQ(config.fSystemTags->dataAs<TSystemTags>()->AskGroup, 1);
}

// Values passed in ProgramDefaults replace the built-in device password and NTP host in the system
// settings record.
TEST(NewConfiguration, TakesThePasswordAndNtpHostFromTheProgramSettings)
{
    Configuration config(ProgramDefaults{"secret", "ntp.example.net"});
    EXPECT_EQ(config.systemSettings()->DevicePwd, "secret");
    EXPECT_EQ(config.systemSettings()->NTPServer, "ntp.example.net");
}

// Group 0 and group 1 are built in and there are no subscribers. The eleven registered ids are the
// three system values plus the eight system commands, each looked up through its table.
TEST(NewConfiguration, StartsWithTheBuiltInGroupsAndTheSystemIdsRegistered)
{
    Configuration config;
    ASSERT_EQ(config.recipients().groups().size(), 2u);
    EXPECT_EQ(config.recipients().GetGroupName(0), "Empty group");
    EXPECT_EQ(config.recipients().GetGroupName(1), "All registered subscribers");
    EXPECT_TRUE(config.recipients().subscribers().empty());

    // Every built-in id is taken, so a user tag read with one of them gets a fresh id.
    EXPECT_EQ(config.uniqueIds().size(), 11u);
    for (const auto& v : systemValueTable()) EXPECT_TRUE(config.uniqueIds().contains(v.uniqueId));
    for (const auto& c : systemCommandTable())
        EXPECT_TRUE(config.uniqueIds().contains(c.uniqueId));
    // Asking for an id a system command already holds: AcquireUniqueId must hand back a different
    // id of at least 1000 rather than the stored one.
    const std::uint32_t stored = systemCommandTable()[2].uniqueId;
    const std::uint32_t accepted = config.AcquireUniqueId(stored);
    EXPECT_NE(accepted, stored);
    EXPECT_GE(accepted, 1000u);
}

// createSystemTags already ran during construction, so a second call must add no node and register
// no extra id.
TEST(CreateSystemTags, SecondRunCreatesNothing)
{
    Configuration config;
    const int before = countNodes(config.root());
    config.createSystemTags();
    EXPECT_EQ(countNodes(config.root()), before);
    EXPECT_EQ(config.uniqueIds().size(), 11u);
}

// Removes one value and one command, then appends an empty second group also captioned gsm after
// the first.
TEST(CreateSystemTags, RestoresOnlyWhatIsMissing)
{
    Configuration config;
    TreeNode* gsm = config.systemValuesFolder()->child(0);
    gsm->takeChild(1);                            // gsm_lat
    config.systemCommandsFolder()->takeChild(0);  // gsm_geolocate
    // A later group of the same name: the built-in values stay in the first one, which is
    // also the one the document reader finds by name.
    addChild(*config.systemValuesFolder(), TNodeType::ntValuesGroup, "gsm");
    // Missing items are appended at the end of their parents. gsm_lat goes after the two remaining
    // values of the first gsm group and gsm_geolocate after the seven remaining commands, while
    // the added group stays empty.
    config.createSystemTags();
    ASSERT_EQ(config.systemValuesFolder()->childCount(), 2);
    EXPECT_EQ(config.systemValuesFolder()->child(1)->childCount(), 0);
    EXPECT_EQ(captionsOf(*gsm), (QStringList{"gsm_lon", "gsm_range", "gsm_lat"}));
    EXPECT_EQ(config.systemCommandsFolder()->childCount(), 8);
    EXPECT_EQ(config.systemCommandsFolder()->lastChild()->caption(), "gsm_geolocate");
}

// One subscriber, one user group and one tag id are added so that ClearTree has more than the
// defaults to drop.
TEST(ClearTree, EmptiesEverythingAndNewConfigurationRebuilds)
{
    Configuration config;
    config.recipients().AppendAbonent(1, "Ann", "+1", true, {}, false, {}, false, true);
    config.recipients().AppendAbonentGroup(2, "Team", "1");
    config.newTagId();

    // Clearing removes every node, resets the named pointers, empties the id set and the
    // subscribers, and keeps only the two built-in groups.
    config.ClearTree();
    EXPECT_EQ(config.root().childCount(), 0);
    EXPECT_EQ(config.fSystemTags, nullptr);
    EXPECT_EQ(config.systemSettings(), nullptr);
    EXPECT_EQ(config.uniqueIds().size(), 0u);
    EXPECT_TRUE(config.recipients().subscribers().empty());
    EXPECT_EQ(config.recipients().groups().size(), 2u);
    config.createSystemTags();  // no system-tags root: nothing to do, no crash
    // With no channels root left, appendChannel has nowhere to add and returns null.
    EXPECT_EQ(config.appendChannel(), nullptr);

    // Rebuilding in place must give as many nodes as a freshly built configuration, the eleven ids
    // and the one default channel.
    config.NewConfiguration();
    Configuration fresh;
    EXPECT_EQ(countNodes(config.root()), countNodes(fresh.root()));
    EXPECT_EQ(config.uniqueIds().size(), 11u);
    EXPECT_EQ(config.fCommChannels->childCount(), 1);
}

// Pin nodes and pages borrow records; freeing the tree must free each record exactly once
// (the sanitizer build reports a double free or a use after free).
TEST(ClearTree, FreesBorrowedRecordsOnce)
{
    Configuration config;
    // The KA50 layout has at least four pins here: three are set as inputs and one as an output.
    auto gpio = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
    for (int i = 0; i < 3; ++i) gpio->gpio[i].selectedConfig = TGPIOConfigType::gpioInput;
    gpio->gpio[3].selectedConfig = TGPIOConfigType::gpioOutput;
    config.replaceGpioSettings(std::move(gpio));
    // All three input pins appear under a single child of the Inputs folder.
    ASSERT_EQ(config.fGPIOInputs->childCount(), 1);
    EXPECT_EQ(config.fGPIOInputs->child(0)->childCount(), 3);
    // Running the GPIO node update on nodes that already exist must leave the same three pin
    // nodes, not add a second set.
    UpdateMainTreeGPIONodes(*config.fGPIOSettings);
    EXPECT_EQ(config.fGPIOInputs->child(0)->childCount(), 3);

    // Clearing after the pin nodes exist frees the owning GPIO record together with the nodes that
    // borrow from it. The rebuild then shows the configuration is usable again.
    config.ClearTree();
    config.NewConfiguration();
    EXPECT_EQ(config.root().childCount(), 12);
}

TEST(ReplaceGpioSettings, RebuildsThePinNodesForTheNewRecord)
{
    Configuration config;
    auto ka50 = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
    ka50->gpio[0].selectedConfig = TGPIOConfigType::gpioOutput;
    // One output pin gives exactly one child under Outputs.
    config.replaceGpioSettings(std::move(ka50));
    ASSERT_EQ(config.fGPIOOutputs->childCount(), 1);

    // A model without pins: the old pin nodes must not survive, pointing into freed memory.
    config.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_PX1_ZEL));
    EXPECT_EQ(config.fGPIOOutputs->childCount(), 0);
    EXPECT_TRUE(config.gpioSettings()->gpio.empty());
}

TEST(AppendChannel, TakesTheNextFreePortAndFallsBackTo255)
{
    Configuration config;
    TreeNode* second = config.appendChannel();
    ASSERT_NE(second, nullptr);
    // RS485 is taken by the first channel; TCP/IP is the next port of a model-less
    // configuration.
    EXPECT_EQ(second->caption(), "Communication channel TCP/IP (:502)");
    EXPECT_EQ(second->dataAs<TCommChannelRec>()->PortId, ord(TPortId::piTCP));

    // The system settings record is written through the pointer. With this model no free port
    // remains, so the new channel gets kNoPortId and a caption ending in a question mark.
    config.systemSettings()->ModemModel = TModemModel::TDatasource_HRB;
    TreeNode* none = config.appendChannel();
    EXPECT_EQ(none->dataAs<TCommChannelRec>()->PortId, kNoPortId);
    EXPECT_EQ(none->caption(), "Communication channel ?");
}

// A small channel/device/value branch for the tree queries.
class TreeQueries : public ::testing::Test {
protected:
    // Switches the default channel to Modbus TCP master and builds Boiler, then Values, then a
    // group captioned Commands, then the value Temp. It then adds a Commands folder after Values,
    // so two nodes captioned Commands sit in different branches of the device.
    void SetUp() override
    {
        channel = config.fCommChannels->child(0);
        channel->dataAs<TCommChannelRec>()->protocol = TProtocol::protocolModbusTCPmaster;
        device = addChild(*channel, TNodeType::ntDevice, "Boiler", newDevice());
        values = addChild(*device, TNodeType::ntValuesFolder, "Values");
        group = addChild(*values, TNodeType::ntValuesGroup, "Commands");
        value = addChild(*group, TNodeType::ntValue, "Temp", std::make_unique<TValueRec>());
        addChild(*device, TNodeType::ntCommandsFolder, "Commands");
    }
    static std::unique_ptr<Record> newDevice()
    {
        auto d = std::make_unique<TDeviceRec>();
        d->Name = "Boiler";
        return d;
    }

    // Built before SetUp runs, so the default channel at child 0 of the channels root already
    // exists when SetUp reads it.
    Configuration config;
    TreeNode* channel = nullptr;
    TreeNode* device = nullptr;
    TreeNode* values = nullptr;
    TreeNode* group = nullptr;
    TreeNode* value = nullptr;
};

// DevicesNode climbs to the enclosing channel. It gives a channel itself, the channels root for
// that root and the system-tags root for a system value. The protocol follows the channel found
// and is protocolNone for the roots and for null.
TEST_F(TreeQueries, DevicesNodeFindsTheChannelOrTheRoot)
{
    EXPECT_EQ(DevicesNode(value), channel);
    EXPECT_EQ(DevicesNode(channel), channel);
    EXPECT_EQ(MainTreeRelatedProtocol(value), TProtocol::protocolModbusTCPmaster);

    EXPECT_EQ(DevicesNode(config.fCommChannels), config.fCommChannels);
    EXPECT_EQ(MainTreeRelatedProtocol(config.fCommChannels), TProtocol::protocolNone);
    const TreeNode* gsmValue = config.systemValuesFolder()->child(0)->child(0);
    EXPECT_EQ(DevicesNode(gsmValue), config.fSystemTags);
    EXPECT_EQ(MainTreeRelatedProtocol(gsmValue), TProtocol::protocolNone);
    EXPECT_EQ(DevicesNode(nullptr), nullptr);
    EXPECT_EQ(MainTreeRelatedProtocol(nullptr), TProtocol::protocolNone);
}

// True for the system-tags root and for any node below it; false for user nodes, other roots and
// null.
TEST_F(TreeQueries, BelongsToSystemTagsOnlyInsideThatRoot)
{
    EXPECT_TRUE(MainTreeNodeBelongsToSystemTags(config.fSystemTags));
    EXPECT_TRUE(MainTreeNodeBelongsToSystemTags(config.systemCommandsFolder()->child(3)));
    EXPECT_TRUE(MainTreeNodeBelongsToSystemTags(config.systemValuesFolder()->child(0)->child(0)));
    EXPECT_FALSE(MainTreeNodeBelongsToSystemTags(value));
    EXPECT_FALSE(MainTreeNodeBelongsToSystemTags(config.fVariables));
    EXPECT_FALSE(MainTreeNodeBelongsToSystemTags(nullptr));
}

TEST_F(TreeQueries, ChildNodeByNameSearchesOnlyTheNodesOwnSubtree)
{
    // Depth first inside the subtree: the group named "Commands" below "Values" comes
    // before the device's own "Commands" folder.
    EXPECT_EQ(MainTreeChildNodeByName(device, "Commands"), group);
    EXPECT_EQ(MainTreeChildNodeByName(device, "Temp"), value);
    EXPECT_EQ(MainTreeChildNodeByName(device, "temp"), nullptr);    // exact case
    EXPECT_EQ(MainTreeChildNodeByName(device, "Boiler"), nullptr);  // the node itself
    // "Temp" lies in an earlier branch, "gsm" and "reboot" in later roots: none is found.
    EXPECT_EQ(MainTreeChildNodeByName(config.fVariables, "Temp"), nullptr);
    EXPECT_EQ(MainTreeChildNodeByName(config.fVariables, "gsm"), nullptr);
    // The group's own caption is Commands, but a node never matches itself and the group has no
    // child of that name.
    EXPECT_EQ(MainTreeChildNodeByName(group, "Commands"), nullptr);
    EXPECT_EQ(MainTreeChildNodeByName(values, "Commands"), group);
    EXPECT_EQ(MainTreeChildNodeByName(value, "Temp"), nullptr);  // no children
    // reboot is the third system command, so it is child 2 of the Commands folder under the
    // system-tags root.
    EXPECT_EQ(MainTreeChildNodeByName(config.fSystemTags, "reboot"),
              config.systemCommandsFolder()->child(2));
    EXPECT_EQ(MainTreeChildNodeByName(nullptr, "Temp"), nullptr);
}
