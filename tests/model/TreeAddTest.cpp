/*
 * Tests the functions that add devices, values, commands, groups, variables and tasks to a
 * configuration tree, using the TreeTest fixture's helpers to build and inspect nodes. Each test
 * starts from the fixture's config, adds nodes through the telmara add and insertion-point
 * functions, and checks the resulting record defaults, parents, captions, ids and message texts.
 * Several tests depend on call order: later adds see the names, aliases and ModBus ids left by
 * earlier ones, so reordering calls changes the expected captions.
 */
#include <gtest/gtest.h>

#include <set>

#include "TreeTestSupport.h"
#include "model/SystemTagTables.h"
#include "model/TreeAdd.h"
#include "model/TreeDelete.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

class TreeAdd : public TreeTest {};

// A device added to the first channel gets a TDeviceRec whose caption and Name agree, plus a
// Values folder set to soDoNotSave and a Commands folder with no record. Values and commands added
// from the device itself land in those folders and point back at the device record.
TEST_F(TreeAdd, NewNodesCarryTheDefaultsOfTheirKind)
{
    TreeNode* dev = telmara::addDevice(config, firstChannel());
    ASSERT_NE(dev, nullptr);
    const auto* d = dev->dataAs<TDeviceRec>();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(dev->caption(), "Device 1");
    EXPECT_EQ(d->Name, "Device 1");
    EXPECT_EQ(d->ModBusID, 1);
    EXPECT_EQ(d->MBRegLength, 124);
    EXPECT_EQ(d->MBMaxCoilsFun15, 880);
    EXPECT_EQ(d->TimeOut, 1000);
    EXPECT_EQ(d->AlarmCommGroup, 1);
    EXPECT_EQ(captionsOf(dev), QStringList({"Values", "Commands"}));
    EXPECT_EQ(valuesOf(dev)->type(), TNodeType::ntValuesFolder);
    EXPECT_EQ(valuesOf(dev)->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soDoNotSave);
    EXPECT_EQ(commandsOf(dev)->type(), TNodeType::ntCommandsFolder);
    // Unlike the Values folder, the Commands folder has no record, so data() is null.
    EXPECT_EQ(commandsOf(dev)->data(), nullptr);

    TreeNode* val = telmara::addValue(config, dev);
    const auto* v = val->dataAs<TValueRec>();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(val->parent(), valuesOf(dev));
    EXPECT_EQ(val->caption(), "Value");
    EXPECT_EQ(val->imageIndex(), image::Value);
    EXPECT_EQ(v->ReadFunc, 4);
    EXPECT_EQ(v->ValueType, 18);
    EXPECT_EQ(v->Reading, TValueReadingType::vrtContinuously);
    EXPECT_EQ(v->ScaleCoef, 1.0);
    EXPECT_EQ(v->DecimalPlaces, 4);
    // DeviceRef holds the device's record, not its tree node, so it is compared with d.
    EXPECT_EQ(v->DeviceRef, d);

    TreeNode* cmd = telmara::addCommand(config, dev);
    const auto* c = cmd->dataAs<TCommandRec>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(cmd->parent(), commandsOf(dev));
    EXPECT_EQ(c->WriteFunc, 6);
    ASSERT_EQ(c->Values.size(), 1u);
    // A new command holds one value: the integer 0, stored as the int64 alternative of the
    // variant.
    EXPECT_EQ(std::get<std::int64_t>(c->Values[0]), 0);
    EXPECT_EQ(c->AcceptGroup, 1);
    EXPECT_EQ(c->DeviceRef, d);

    TreeNode* group = telmara::addValuesGroup(config, dev);
    EXPECT_EQ(group->caption(), "Group");
    // A new group inherits its storage option, while the device's own Values folder was created
    // with soDoNotSave.
    EXPECT_EQ(group->dataAs<TValuesGroupRec>()->StoreOption, TStoreOption::soInherit);

    // With a null starting node, the variable goes to the variables root.
    TreeNode* var = telmara::addVariable(config, nullptr);
    EXPECT_EQ(var->parent(), config.fVariables);
    EXPECT_EQ(var->caption(), "Variable");
    EXPECT_EQ(var->dataAs<TVariableRec>()->varType, 5);
    EXPECT_EQ(var->dataAs<TVariableRec>()->DecimalPlaces, 4);

    TreeNode* varGroup = telmara::addVariablesGroup(config, nullptr);
    EXPECT_EQ(varGroup->imageIndex(), image::VariablesGroup);
    EXPECT_EQ(varGroup->dataAs<TVariableGroup>()->StoreOption, TStoreOption::soInherit);

    TreeNode* tsk = telmara::addTask(config);
    const auto* t = tsk->dataAs<TTask>();
    EXPECT_EQ(tsk->parent(), config.fScheduler);
    EXPECT_EQ(t->TaskName, "Task 1");
    EXPECT_TRUE(t->IsActive);
    EXPECT_EQ(t->StartType, TTaskStart::tsStartEvery);
    EXPECT_EQ(t->EveryDayOfWeek, 255);
    EXPECT_EQ(t->TaskRepeatKind, TTaskRepeat::trEveryHour);
    EXPECT_TRUE(t->TaskOptions.contains(TTaskOption::toExecuteScheduled));

    // Every new tag has its own id, in range and known to the registry.
    std::set<std::uint32_t> ids;
    for (std::uint32_t id : {v->UniqueId, c->UniqueId, var->dataAs<TVariableRec>()->UniqueId}) {
        // The test requires every new tag id to be at least 1000.
        EXPECT_GE(id, 1000u);
        EXPECT_TRUE(config.uniqueIds().contains(id));
        ids.insert(id);
    }
    // The set drops duplicates, so a size of 3 after three inserts means the value, command and
    // variable ids all differ.
    EXPECT_EQ(ids.size(), 3u);
}

// Each insertion-point function maps a selected node to the folder that would receive the new
// item, or to nullptr when that kind cannot be added there. All cases are computed when the array
// is built, before any check runs.
TEST_F(TreeAdd, InsertionPointsFollowTheStartingNode)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* g = valuesGroup(pump, "G");
    TreeNode* level = value(g, "Level");
    TreeNode* cmd = command(pump, "Cmd");
    TreeNode* vg = variablesGroup(config.fVariables, "VG");
    TreeNode* x = variable(vg, "X");
    // The first child of the first system values group is expected to be a system value; the
    // ASSERT guards this walk.
    TreeNode* sysValue = config.systemValuesFolder()->firstChild()->firstChild();
    ASSERT_EQ(sysValue->type(), TNodeType::ntSystemValue);

    struct Case {
        const char* what;
        TreeNode* point;
        TreeNode* expected;
    };
    // A value inside group G inserts into G. A device or command sends values to the device's
    // Values folder. Variables follow the value rules inside devices but fall back to
    // config.fVariables from the scheduler, from no selection, or from a system tag.
    const Case cases[] = {
        {"device from a value", deviceInsertionPoint(level), firstChannel()},
        {"device outside channels", deviceInsertionPoint(x), nullptr},
        {"value from a value in a group", valuesInsertionPoint(level), g},
        {"value from a device", valuesInsertionPoint(pump), valuesOf(pump)},
        {"value from a command", valuesInsertionPoint(cmd), valuesOf(pump)},
        {"value from the variables", valuesInsertionPoint(x), nullptr},
        {"value among system tags", valuesInsertionPoint(sysValue), nullptr},
        {"command from a value", commandsInsertionPoint(level), commandsOf(pump)},
        {"command from a command", commandsInsertionPoint(cmd), commandsOf(pump)},
        {"command from the variables", commandsInsertionPoint(x), nullptr},
        {"variable from a value", variablesInsertionPoint(config, level), g},
        {"variable from a device", variablesInsertionPoint(config, pump), valuesOf(pump)},
        {"variable from a variable", variablesInsertionPoint(config, x), vg},
        {"variable from a task root", variablesInsertionPoint(config, config.fScheduler),
         config.fVariables},
        {"variable with nothing selected", variablesInsertionPoint(config, nullptr),
         config.fVariables},
        {"variable from a system value", variablesInsertionPoint(config, sysValue),
         config.fVariables},
    };
    for (const Case& c : cases) {
        // SCOPED_TRACE attaches the case description to any failing check, so the failing row can
        // be identified.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.point, c.expected);
    }

    // Adds without a place change nothing.
    const int valuesBefore = valuesOf(pump)->childCount();
    // x is in the variables branch and sysValue is among system tags; neither gives a values
    // insertion point, so the add returns nullptr.
    EXPECT_EQ(mainTreeAddValue(config, x), nullptr);
    EXPECT_EQ(mainTreeAddValue(config, sysValue), nullptr);
    // Devices are accepted only under channels, so the variables root gives nullptr.
    EXPECT_EQ(telmara::addDevice(config, config.fVariables), nullptr);
    EXPECT_EQ(valuesOf(pump)->childCount(), valuesBefore);
    // The first system values group still has its 3 children, so the refused add left the system
    // tags alone.
    EXPECT_EQ(config.systemValuesFolder()->firstChild()->childCount(), 3);
}

// The record types follow the channel protocol. Devices on an SNMP manager get TSnmpDevice,
// TSNMPValue and TSnmpCommand records, SNMP agent devices get only a Commands folder, and a Modbus
// TCP slave channel accepts no devices.
TEST_F(TreeAdd, RecordKindsFollowTheChannelProtocol)
{
    TreeNode* manager = channel(TProtocol::protocolSNMPManager);
    TreeNode* snmpDev = telmara::addDevice(config, manager);
    ASSERT_NE(snmpDev->dataAs<TSnmpDevice>(), nullptr);
    EXPECT_EQ(snmpDev->dataAs<TSnmpDevice>()->AskGroup, 1);
    EXPECT_EQ(captionsOf(snmpDev), QStringList({"Values", "Commands"}));
    const auto* sv = telmara::addValue(config, snmpDev)->dataAs<TSNMPValue>();
    ASSERT_NE(sv, nullptr);
    EXPECT_EQ(sv->ValueType, 5);
    EXPECT_EQ(sv->DeviceRef, snmpDev->data());
    const auto* sc = telmara::addCommand(config, snmpDev)->dataAs<TSnmpCommand>();
    ASSERT_NE(sc, nullptr);
    // SNMP command values are strings, so the default is the one-element list "0" rather than an
    // integer.
    EXPECT_EQ(sc->Values, QStringList({"0"}));
    EXPECT_EQ(sc->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);

    // An agent's devices have commands only.
    TreeNode* agent = channel(TProtocol::protocolSNMPAgent);
    TreeNode* agentDev = telmara::addDevice(config, agent);
    EXPECT_EQ(captionsOf(agentDev), QStringList({"Commands"}));
    EXPECT_NE(telmara::addCommand(config, agentDev)->dataAs<TSnmpCommand>(), nullptr);
    // The agent device has no Values folder, so the value has nowhere to go.
    EXPECT_EQ(telmara::addValue(config, agentDev), nullptr);
    // A variable instead falls back to the variables root.
    EXPECT_EQ(telmara::addVariable(config, agentDev)->parent(), config.fVariables);

    // Slaves have no devices.
    EXPECT_EQ(telmara::addDevice(config, channel(TProtocol::protocolModbusTCPslave)), nullptr);
}

// A name taken in the device's scope, including inside nested groups, gets a numeric suffix; a
// different device starts again from the plain name.
TEST_F(TreeAdd, NamesAreMadeUniqueInTheirScope)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* tank = device(firstChannel(), "Tank");
    value(pump, "Value");
    value(valuesGroup(pump, "G"), "Value 1");

    // "Value" exists directly under pump and "Value 1" inside its group G, so the first free
    // suffix is 2.
    EXPECT_EQ(telmara::addValue(config, pump)->caption(), "Value 2");
    EXPECT_EQ(telmara::addValue(config, tank)->caption(), "Value");
    // An alias taken in the scope also blocks a name, and the other way round.
    valuesOf(tank)->lastChild()->dataAs<TValueRec>()->Alias = "Command";
    EXPECT_EQ(telmara::addCommand(config, tank)->caption(), "Command 1");

    // Names that break the identifier rule still get a plain counter.
    EXPECT_EQ(mainTreeAddValue(config, tank, nullptr, "a.b")->caption(), "a.b");
    EXPECT_EQ(mainTreeAddValue(config, tank, nullptr, "a.b")->caption(), "a.b 1");

    // Groups count captions below the insertion point only.
    EXPECT_EQ(telmara::addValuesGroup(config, pump)->caption(), "Group");
    // The first group took "Group" in pump's Values folder, so the second becomes "Group 1";
    // tank's folder is counted separately.
    EXPECT_EQ(telmara::addValuesGroup(config, pump)->caption(), "Group 1");
    EXPECT_EQ(telmara::addValuesGroup(config, tank)->caption(), "Group");

    // Variables share their scope with variables-group captions.
    variablesGroup(config.fVariables, "Variable");
    // The group captioned "Variable" in the variables root blocks the base name there; pump's
    // scope has no such caption.
    EXPECT_EQ(telmara::addVariable(config, config.fVariables)->caption(), "Variable 1");
    EXPECT_EQ(telmara::addVariable(config, pump)->caption(), "Variable");
}

// Device captions are numbered across all channels, while a new ModBusID is the first id free on
// the device's own channel.
TEST_F(TreeAdd, DeviceNamesCountAllChannelsAndModbusIdsTheirOwn)
{
    TreeNode* second = channel(TProtocol::protocolModbusTCPmaster);
    TreeNode* d1 = telmara::addDevice(config, firstChannel());
    TreeNode* d2 = telmara::addDevice(config, firstChannel());
    TreeNode* d3 = telmara::addDevice(config, firstChannel());
    // Setting d3 to 4 leaves 3 as a gap, which GetFirstFreeModBusID must find instead of returning
    // the maximum plus one.
    d3->dataAs<TDeviceRec>()->ModBusID = 4;
    EXPECT_EQ(d1->dataAs<TDeviceRec>()->ModBusID, 1);
    EXPECT_EQ(d2->dataAs<TDeviceRec>()->ModBusID, 2);

    EXPECT_EQ(GetFirstFreeModBusID(d2), 3);
    // Starting from a device's Values folder still resolves to that device's channel and gives 3.
    EXPECT_EQ(GetFirstFreeModBusID(valuesOf(d1)), 3);
    // With no node there is no channel to scan, and the lowest id, 1, is returned.
    EXPECT_EQ(GetFirstFreeModBusID(nullptr), 1);
    EXPECT_EQ(GetFirstFreeModBusID(second), 1);

    TreeNode* onSecond = telmara::addDevice(config, second);
    EXPECT_EQ(TotalDeviceCount(config), 4);
    // This is the fourth device overall, so its caption is "Device 4", while its ModBusID restarts
    // at 1 on the otherwise empty second channel.
    EXPECT_EQ(onSecond->caption(), "Device 4");
    EXPECT_EQ(onSecond->dataAs<TDeviceRec>()->ModBusID, 1);
    // Adding from device d1 targets d1's channel, where ids 1, 2 and 4 are taken, so 3 is chosen.
    EXPECT_EQ(telmara::addDevice(config, d1)->dataAs<TDeviceRec>()->ModBusID, 3);
}

// A count of the devices would give the name of a device still there after a delete.
TEST_F(TreeAdd, DeviceNamesAreTheLowestFreeNumberIgnoringCase)
{
    TreeNode* second = channel(TProtocol::protocolSNMPManager);
    TreeNode* d1 = telmara::addDevice(config, firstChannel());
    telmara::addDevice(config, firstChannel());
    TreeNode* d3 = telmara::addDevice(config, second);
    ASSERT_EQ(d3->caption(), "Device 3");
    // Deleting d1 frees "Device 1", and the next add, even on the other channel, takes that lowest
    // free number.
    deleteNode(config, *d1);
    EXPECT_EQ(telmara::addDevice(config, second)->caption(), "Device 1");
    removeNode(config, *d3);
    // After d3 is removed, this upper-case caption still blocks "Device 4" because the comparison
    // ignores case, so the next add fills 3.
    device(firstChannel(), "DEVICE 4");
    EXPECT_EQ(telmara::addDevice(config, firstChannel())->caption(), "Device 3");
    TreeNode* fifth = telmara::addDevice(config, second);
    // Numbers 1 to 3 are in use again and "DEVICE 4" blocks 4, so 5 is the lowest free number.
    EXPECT_EQ(fifth->caption(), "Device 5");
    // On an SNMP manager channel the name is written into TSnmpDevice's Name field.
    EXPECT_EQ(fifth->dataAs<TSnmpDevice>()->Name, "Device 5");
}

TEST_F(TreeAdd, TaskNamesSkipNamesAndAliasesInUse)
{
    TreeNode* first = task("Task 1");
    // Night's alias "Task 2" blocks that number, and "TASK 3" blocks 3 despite its case, so the
    // new task becomes "Task 4".
    task("Night")->dataAs<TTask>()->TaskAlias = "Task 2";
    task("TASK 3");
    EXPECT_EQ(telmara::addTask(config)->caption(), "Task 4");

    // Spaces around the queried name are ignored, so " Night " matches.
    EXPECT_TRUE(IsTaskNameExists(config, " Night ", nullptr));
    EXPECT_TRUE(IsTaskNameExists(config, "Task 2", nullptr));
    EXPECT_TRUE(IsTaskNameExists(config, "night", nullptr));  // references ignore case
    // The third argument is a task to exclude, so Task 1 does not clash with its own name.
    EXPECT_FALSE(IsTaskNameExists(config, "Task 1", first));
    // A name made only of spaces matches nothing.
    EXPECT_FALSE(IsTaskNameExists(config, "  ", nullptr));
}

// Copying from an existing value record keeps its fields but gives a fresh UniqueId and a suffixed
// name and alias. The copy's message text is rewritten so that references to the source name the
// copy.
TEST_F(TreeAdd, CopiesGetFreshIdsAndActionsThatNameTheCopy)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* tank = device(firstChannel(), "Tank");
    TreeNode* level = value(pump, "Level");
    auto* source = level->dataAs<TValueRec>();
    source->Alias = "L";
    source->Adress = 17;
    // The text mixes a full device.tag reference, a bare lower-case tag reference, an unrelated
    // name and another device's tag.
    message(level, "[Pump.Level] [level] [Other] [Tank.Level]");

    TreeNode* same = mainTreeAddValue(config, pump, source);
    const auto* copy = same->dataAs<TValueRec>();
    EXPECT_EQ(copy->Name, "Level 1");
    EXPECT_EQ(copy->Alias, "L 1");
    EXPECT_EQ(copy->Adress, 17);
    EXPECT_EQ(copy->DeviceRef, pump->data());
    EXPECT_NE(copy->UniqueId, source->UniqueId);
    // In the copy, both [Pump.Level] and the bare [level] become "Level 1", while [Other] and
    // [Tank.Level] stay; the source's own text is unchanged.
    EXPECT_EQ(firstText(same), "[Pump.Level 1] [Level 1] [Other] [Tank.Level]");
    EXPECT_EQ(firstText(level), "[Pump.Level] [level] [Other] [Tank.Level]");

    // In another device the name is free; only the full reference moves to the new device.
    TreeNode* other = mainTreeAddValue(config, tank, source);
    EXPECT_EQ(other->caption(), "Level");
    EXPECT_EQ(other->dataAs<TValueRec>()->DeviceRef, tank->data());
    // The bare [level] keeps its text because the name did not change, and [Tank.Level] was
    // already correct.
    EXPECT_EQ(firstText(other), "[Tank.Level] [level] [Other] [Tank.Level]");

    // Variables of the variables branch are named "var" from elsewhere.
    TreeNode* t1 = variable(config.fVariables, "t1");
    // Both the var-qualified and the bare reference to t1 are expected to follow the copy's new
    // name.
    message(t1, "[var.t1] [t1]");
    TreeNode* t1copy = mainTreeAddVariable(config, t1, t1->dataAs<TVariableRec>());
    EXPECT_EQ(t1copy->caption(), "t1 1");
    EXPECT_EQ(firstText(t1copy), "[var.t1 1] [t1 1]");
}

}  // namespace
