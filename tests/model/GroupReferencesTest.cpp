/*
 * Tests that deleting a recipient group rewrites every stored reference to it as the empty group
 * id. The fixture adds a group to delete and a group to keep. The first case points device,
 * command, SNMP, task, variable, system and GPIO records at the doomed group, deletes it, lets its
 * id be handed out again, and checks that each reference now holds kEmptyGroupId while references
 * to the kept group stay. The second case shows that built-in and unknown ids are refused without
 * touching anything.
 */
#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/GroupReferences.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"

using namespace telmara;

namespace {

// The group the cases delete; its id is reused after deletion.
constexpr int kDeleted = 2;
// A group that survives, used to prove that deletion touches only references to the deleted id.
constexpr int kKept = 3;

class GroupDeletion : public telmara::testing::TreeTest {
protected:
    GroupDeletion()
    {
        config.recipients().AppendAbonentGroup(kDeleted, QStringLiteral("Night shift"), {});
        config.recipients().AppendAbonentGroup(kKept, QStringLiteral("Day shift"), {});
    }

    // Appends a send-message-to-group action and returns it so a case can read it back.
    static TSchedEventAction& messageTo(SchedEventActions& actions, int group)
    {
        // Returns a reference to the record stored in the node; each call site names the record
        // type the node holds.
        TSchedEventAction& a = actions.append();
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmGroup = group;
        return a;
    }

    template <typename T>
    T& record(TreeNode* node)
    {
        return *node->dataAs<T>();
    }
};

// Every kind of record that names a group points at the group being deleted; one command
// names a group that stays.
TEST_F(GroupDeletion, EveryReferenceMovesToTheEmptyGroupAndNotToTheNextNewGroup)
{
    TreeNode* pump = device(firstChannel(), QStringLiteral("Pump"));
    auto& pumpRec = record<TDeviceRec>(pump);
    pumpRec.AskGroup = kDeleted;
    pumpRec.AlarmCommGroup = kDeleted;
    TreeNode* level = value(valuesOf(pump), QStringLiteral("Level"));
    messageTo(actionsOf(level), kDeleted);
    // Level carries two actions so one can be checked as moved and the other as kept.
    messageTo(actionsOf(level), kKept);
    TreeNode* start = command(commandsOf(pump), QStringLiteral("Start"));
    record<TCommandRec>(start).AcceptGroup = kDeleted;
    TreeNode* stop = command(commandsOf(pump), QStringLiteral("Stop"));
    record<TCommandRec>(stop).AcceptGroup = kKept;

    TreeNode* snmp = channel(TProtocol::protocolSNMPManager);
    auto& reaction = record<TCommChannelRec>(snmp)
                         .snmpManagerSettings.snmpManagerCommunicationStatusChangedReaction;
    reaction.AlarmCommGroup = kDeleted;
    TreeNode* router = device(snmp, QStringLiteral("Router"));
    record<TSnmpDevice>(router).AskGroup = kDeleted;
    TreeNode* reboot = command(commandsOf(router), QStringLiteral("Reboot"));
    record<TSnmpCommand>(reboot).AcceptGroup = kDeleted;

    TreeNode* nightly = task(QStringLiteral("Nightly"));
    record<TTask>(nightly).ReceiveFromGroup = kDeleted;
    messageTo(actionsOf(nightly), kDeleted);
    TreeNode* counter = variable(config.fVariables, QStringLiteral("Counter"));
    messageTo(actionsOf(counter), kDeleted);
    record<TVariablesCommon>(config.fVariables).AskGroup = kDeleted;

    config.systemSettings()->SystemAbonentsGroup = kDeleted;
    record<TIncomingCalls>(config.fIncomingCallsSettings).CSDAbonentsGroup = kDeleted;
    record<TRemoteComPortSettings>(config.fRemoteComPort).RemoteComPortAbonentsGroup = kDeleted;
    record<TSystemTags>(config.fSystemTags).AskGroup = kDeleted;
    TreeNode* systemCommand = config.systemCommandsFolder()->firstChild();
    record<TSystemCommandRec>(systemCommand).AcceptGroup = kDeleted;
    TreeNode* systemValue = config.systemValuesFolder()->firstChild();
    // The system values folder can hold nodes without a value record, so it walks to the first
    // node that has one.
    while (systemValue && !systemValue->dataAs<TSystemValueRec>())
        systemValue = systemValue->nextWithin(config.systemValuesFolder());
    ASSERT_NE(systemValue, nullptr);
    messageTo(record<TSystemValueRec>(systemValue).Actions, kDeleted);

    config.systemSettings()->ModemModel = TModemModel::TModem_KA50_ZEL;
    config.replaceGpioSettings(buildGpioSettings(TModemModel::TModem_KA50_ZEL));
    TGPIOSettings& gpio = *config.gpioSettings();
    gpio.askGroup = kDeleted;
    messageTo(gpio.gpio.at(0).Actions, kDeleted);

    // Deletion must succeed before the references are checked.
    ASSERT_TRUE(deleteRecipientGroup(config, kDeleted));
    Recipients& groups = config.recipients();
    // Because the freed id is handed to a new group, a reference left unchanged would now point at
    // "Weekend" instead of failing to find a group.
    const int reused = groups.nextFreeGroupId();
    ASSERT_EQ(reused, kDeleted);  // the freed id is handed out again
    groups.AppendAbonentGroup(reused, QStringLiteral("Weekend"), {});

    EXPECT_EQ(pumpRec.AskGroup, kEmptyGroupId);
    EXPECT_EQ(pumpRec.AlarmCommGroup, kEmptyGroupId);
    EXPECT_EQ(actionsOf(level)[0].AlarmGroup, kEmptyGroupId);
    EXPECT_EQ(actionsOf(level)[1].AlarmGroup, kKept);
    EXPECT_EQ(record<TCommandRec>(start).AcceptGroup, kEmptyGroupId);
    EXPECT_EQ(record<TCommandRec>(stop).AcceptGroup, kKept);
    EXPECT_EQ(reaction.AlarmCommGroup, kEmptyGroupId);
    EXPECT_EQ(record<TSnmpDevice>(router).AskGroup, kEmptyGroupId);
    EXPECT_EQ(record<TSnmpCommand>(reboot).AcceptGroup, kEmptyGroupId);
    EXPECT_EQ(record<TTask>(nightly).ReceiveFromGroup, kEmptyGroupId);
    EXPECT_EQ(actionsOf(nightly)[0].AlarmGroup, kEmptyGroupId);
    EXPECT_EQ(actionsOf(counter)[0].AlarmGroup, kEmptyGroupId);
    EXPECT_EQ(record<TVariablesCommon>(config.fVariables).AskGroup, kEmptyGroupId);
    EXPECT_EQ(config.systemSettings()->SystemAbonentsGroup, kEmptyGroupId);
    EXPECT_EQ(record<TIncomingCalls>(config.fIncomingCallsSettings).CSDAbonentsGroup,
              kEmptyGroupId);
    EXPECT_EQ(record<TRemoteComPortSettings>(config.fRemoteComPort).RemoteComPortAbonentsGroup,
              kEmptyGroupId);
    EXPECT_EQ(record<TSystemTags>(config.fSystemTags).AskGroup, kEmptyGroupId);
    EXPECT_EQ(record<TSystemCommandRec>(systemCommand).AcceptGroup, kEmptyGroupId);
    EXPECT_EQ(record<TSystemValueRec>(systemValue).Actions[0].AlarmGroup, kEmptyGroupId);
    EXPECT_EQ(gpio.askGroup, kEmptyGroupId);
    EXPECT_EQ(gpio.gpio.at(0).Actions[0].AlarmGroup, kEmptyGroupId);
}

TEST_F(GroupDeletion, BuiltInAndUnknownGroupsChangeNothing)
{
    TreeNode* pump = device(firstChannel(), QStringLiteral("Pump"));
    auto& pumpRec = record<TDeviceRec>(pump);
    // The empty group, the all-subscribers group and id 9, which was never created, are each
    // refused and the device keeps the id.
    for (const int group : {kEmptyGroupId, kAllSubscribersGroupId, 9}) {
        pumpRec.AskGroup = group;
        EXPECT_FALSE(deleteRecipientGroup(config, group));
        EXPECT_EQ(pumpRec.AskGroup, group);
    }
    // The group count stays at four, so nothing was removed by the refused calls.
    EXPECT_EQ(config.recipients().groups().size(), 4u);
}

}  // namespace
