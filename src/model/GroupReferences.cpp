/*
 * Points every record field that names a deleted recipient group at the empty group.
 * resetGroupReferences walks the tree from the root's first child in tree order and gives each
 * record to GroupReferenceReset. That class casts the record to every kind that holds a group
 * reference and resets each matching field, counting the changes. deleteRecipientGroup deletes the
 * group first and resets the references only when the delete succeeded.
 */
#include "GroupReferences.h"

#include "CommRecords.h"
#include "Configuration.h"
#include "GpioRecords.h"
#include "SettingsRecords.h"
#include "TagRecords.h"

namespace telmara {

namespace {

// Holds the group id being removed and the count of fields it reset during one walk.
class GroupReferenceReset {
public:
    explicit GroupReferenceReset(int groupId) : groupId_(groupId) {}

    int changed() const { return changed_; }

    template <typename Field>
    void field(Field& groupField)
    {
        // The field is compared as an int, so unsigned 16-bit fields match as well: an askGroup of
        // 5 matches groupId 5.
        if (static_cast<int>(groupField) != groupId_) return;
        groupField = static_cast<Field>(kEmptyGroupId);
        ++changed_;
    }

    void actions(SchedEventActions& list)
    {
        // Each action's alarm group is reset on its own, so a list can have several of its actions
        // changed.
        for (auto& action : list) field(action->AlarmGroup);
    }

    // Every record kind that holds a group reference; others are left alone.
    void record(Record& r)
    {
        if (auto* device = dynamic_cast<TBasicDevice*>(&r)) field(device->AskGroup);
        if (auto* device = dynamic_cast<TDeviceRec*>(&r)) field(device->AlarmCommGroup);
        if (auto* value = dynamic_cast<TValueRec*>(&r)) actions(value->Actions);
        if (auto* value = dynamic_cast<TSNMPValue*>(&r)) actions(value->Actions);
        if (auto* value = dynamic_cast<TSystemValueRec*>(&r)) actions(value->Actions);
        if (auto* variable = dynamic_cast<TVariableRec*>(&r)) actions(variable->Actions);
        if (auto* command = dynamic_cast<TCommandRec*>(&r)) field(command->AcceptGroup);
        if (auto* command = dynamic_cast<TSnmpCommand*>(&r)) field(command->AcceptGroup);
        if (auto* command = dynamic_cast<TSystemCommandRec*>(&r)) field(command->AcceptGroup);
        if (auto* tags = dynamic_cast<TSystemTags*>(&r)) field(tags->AskGroup);
        if (auto* common = dynamic_cast<TVariablesCommon*>(&r)) field(common->AskGroup);
        // A task holds two references: the alarm groups of its actions and the group it receives
        // from.
        if (auto* task = dynamic_cast<TTask*>(&r)) {
            actions(task->Actions);
            field(task->ReceiveFromGroup);
        }
        if (auto* channel = dynamic_cast<TCommChannelRec*>(&r))
            field(channel->snmpManagerSettings.snmpManagerCommunicationStatusChangedReaction
                      .AlarmCommGroup);
        if (auto* calls = dynamic_cast<TIncomingCalls*>(&r)) field(calls->CSDAbonentsGroup);
        if (auto* web = dynamic_cast<TRemoteComPortSettings*>(&r))
            field(web->RemoteComPortAbonentsGroup);
        if (auto* settings = dynamic_cast<TSystemSettings*>(&r))
            field(settings->SystemAbonentsGroup);
        // The pins' actions are reset here, through the GPIO settings record that holds the pin
        // list, rather than through the pin nodes.
        if (auto* gpio = dynamic_cast<TGPIOSettings*>(&r)) {
            field(gpio->askGroup);
            for (TPinConfig& pin : gpio->gpio) actions(pin.Actions);
        }
    }

private:
    int groupId_;
    int changed_ = 0;
};

}  // namespace

int resetGroupReferences(Configuration& config, int groupId)
{
    // A built-in group is never deleted, so its references are left as they are and the count is
    // 0.
    if (Recipients::isBuiltInGroup(groupId)) return 0;
    GroupReferenceReset reset(groupId);
    // Borrowed records (pins, settings pages, string pages) belong to a node that owns them,
    // so visiting owners only sees each record once.
    for (TreeNode* node = config.root().firstChild(); node; node = node->nextInTreeOrder())
        if (node->ownsData()) reset.record(*node->data());
    return reset.changed();
}

bool deleteRecipientGroup(Configuration& config, int groupId)
{
    // When the delete fails, no reference is touched. The count of changed fields is not passed
    // on.
    if (!config.recipients().deleteGroup(groupId)) return false;
    resetGroupReferences(config, groupId);
    return true;
}

}  // namespace telmara
