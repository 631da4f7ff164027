/*
 * Checks record behaviour shared across the model: copying action lists, option sets stored as
 * bytes, and the defaults the record factories fill in. The factory test compares numeric fields
 * as plain numbers.
 */
#include <gtest/gtest.h>
#include <stdexcept>

#include "QtPrinters.h"
#include "model/GpioRecords.h"
#include "model/RecordDefaults.h"

using namespace telmara;

// form points at an action's editing panel. Each copy, whether made by append, by copying the pin
// or by assigning the list, has form set to null, while the source keeps its own. Copies are
// independent, and indexing past the end throws std::out_of_range.
TEST(SchedEventActions, CopiesAreDeepAndForgetTheEditingPanel)
{
    int panel = 0;
    TPinConfig pin;
    TSchedEventAction draft;
    draft.AlarmText = "Door open";
    draft.AlarmGroup = 3;
    draft.sendByOption = {TSendByOption::sboBySms, TSendByOption::sboByTelegram};
    draft.form = &panel;
    TSchedEventAction& a = pin.Actions.append(draft);
    EXPECT_EQ(a.form, nullptr);  // appending copies, so the panel is dropped
    a.form = &panel;

    TPinConfig copy = pin;
    ASSERT_EQ(copy.Actions.size(), 1);
    EXPECT_EQ(copy.Actions[0].AlarmText, "Door open");
    EXPECT_EQ(copy.Actions[0].AlarmGroup, 3);
    // The two options give 0b101, one bit each.
    EXPECT_EQ(copy.Actions[0].sendByOption.toByte(), 0b101);
    EXPECT_EQ(copy.Actions[0].form, nullptr);
    EXPECT_EQ(pin.Actions[0].form, &panel);

    copy.Actions[0].AlarmText = "Changed";
    copy.Actions.append({});
    EXPECT_EQ(pin.Actions[0].AlarmText, "Door open");
    EXPECT_EQ(pin.Actions.size(), 1);

    pin.Actions = copy.Actions;
    EXPECT_EQ(pin.Actions.size(), 2);
    EXPECT_EQ(pin.Actions[0].AlarmText, "Changed");
    EXPECT_EQ(pin.Actions[0].form, nullptr);
    EXPECT_THROW(pin.Actions[2], std::out_of_range);
}

// 0b1000'0001 holds toUseBit and toUseNullValue. Removing toUseBit and setting toReverseWords
// gives 0b1000'0100, so toUseBit is bit 0, toReverseWords bit 2 and toUseNullValue bit 7.
TEST(EnumSet, KeepsEveryBitOfTheStoredByte)
{
    const auto options = TTagOptions::fromByte(0b1000'0001);
    EXPECT_TRUE(options.contains(TTagOption::toUseBit));
    EXPECT_TRUE(options.contains(TTagOption::toUseNullValue));
    EXPECT_FALSE(options.contains(TTagOption::toUseScaling));
    // Bits of no known member survive a round trip through the record.
    EXPECT_EQ(TTagOptions2::fromByte(0xFE).toByte(), 0xFE);
    TTagOptions set = options;
    set.remove(TTagOption::toUseBit);
    set.set(TTagOption::toReverseWords, true);
    EXPECT_EQ(set.toByte(), 0b1000'0100);
}

TEST(RecordDefaults, RecordsOfTheTreeCommands)
{
    const auto device = newModbusDevice("Device 1", 7);
    EXPECT_EQ(device->Name, "Device 1");
    EXPECT_EQ(device->ModBusID, 7);
    EXPECT_EQ(device->MBRegLength, 124);
    EXPECT_EQ(device->MBBitLength, 992);
    EXPECT_EQ(device->MBMaxRegsFun16, 60);
    EXPECT_EQ(device->MBMaxCoilsFun15, 880);
    EXPECT_EQ(device->TimeOut, 1000);
    EXPECT_EQ(device->RetryNumber, 2);
    EXPECT_EQ(device->AskGroup, 1);
    EXPECT_EQ(device->AlarmCommGroup, 1);
    EXPECT_EQ(device->LostReaction, 0);

    const auto value = newModbusValue();
    EXPECT_EQ(value->ReadFunc, 4);
    EXPECT_EQ(value->ValueType, 18);
    EXPECT_EQ(value->Reading, TValueReadingType::vrtContinuously);
    EXPECT_EQ(value->ScaleCoef, 1.0);
    EXPECT_EQ(value->DecimalPlaces, 4);
    EXPECT_EQ(value->UniqueId, 0u);  // drawn by the caller

    const auto snmpValue = newSnmpValue();
    EXPECT_EQ(snmpValue->ValueType, 5);
    // The SNMP value's Reading is compared with ord(...), so that record stores the reading as a
    // number, unlike the Modbus value.
    EXPECT_EQ(snmpValue->Reading, ord(TValueReadingType::vrtContinuously));
    EXPECT_EQ(snmpValue->ScaleCoef, 1.0);

    const auto command = newModbusCommand();
    EXPECT_EQ(command->WriteFunc, 6);
    EXPECT_EQ(command->ValueType, 18);
    ASSERT_EQ(command->Values.size(), 1u);
    EXPECT_EQ(command->Values[0], CommandValue{std::int64_t{0}});
    EXPECT_EQ(command->ValsCount, 1);
    EXPECT_EQ(command->AcceptGroup, 1);
    EXPECT_EQ(command->CommandSendReaction, TResultSendReaction::rsrDoNotSendReply);

    const auto snmpCommand = newSnmpCommand();
    // A new SNMP command starts with one row held in three parallel lists of equal length: an
    // empty OID, data type 0 and the value "0".
    EXPECT_EQ(snmpCommand->Oids, QStringList{QString()});
    EXPECT_EQ(snmpCommand->DataTypes, std::vector<std::uint8_t>{0});
    EXPECT_EQ(snmpCommand->Values, QStringList{"0"});
    EXPECT_EQ(snmpCommand->CommandSendReaction, TResultSendReaction::rsrSendInAnyCase);

    EXPECT_EQ(newVariable()->varType, 5);
    EXPECT_EQ(newVariable()->DecimalPlaces, 4);
    EXPECT_EQ(newValuesGroup("g")->StoreOption, TStoreOption::soInherit);
    EXPECT_EQ(newVariableGroup("g")->StoreOption, TStoreOption::soInherit);

    const auto task = newTask("Task 1");
    EXPECT_TRUE(task->IsActive);
    EXPECT_EQ(task->StartType, TTaskStart::tsStartEvery);
    EXPECT_EQ(task->EveryDayOfWeek, 255);
    EXPECT_EQ(task->RepeatInterval, 1);
    EXPECT_EQ(task->TaskRepeatKind, TTaskRepeat::trEveryHour);
    EXPECT_TRUE(task->TaskOptions.contains(TTaskOption::toExecuteScheduled));
    EXPECT_EQ(task->ReceiveFromGroup, 1);
}
