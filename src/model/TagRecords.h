#pragma once
// Records of devices, tag groups and tags: the nodes below the communication channels,
// the variables and the system tags.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <variant>
#include <vector>

#include "Actions.h"
#include "EnumSet.h"
#include "Enums.h"
#include "Record.h"

namespace telmara {

using TTagOptions = EnumSet<TTagOption>;
using TTagOptions2 = EnumSet<TTagOption2>;
using TVariableOptions = EnumSet<TVariableOption>;
using TTaskOptions = EnumSet<TTaskOption>;

// Common head of every device record; a tag's DeviceRef points to it.
struct TBasicDevice : Record {
    QString Name;
    std::int32_t AskGroup = 0;
};

struct TDeviceRec : TBasicDevice {
    std::uint8_t ModBusID = 0;
    std::uint8_t MBRegLength = 0;
    std::uint16_t MBBitLength = 0;
    std::uint8_t MBMaxRegsFun16 = 0;
    std::uint16_t MBMaxCoilsFun15 = 0;
    std::int32_t LostReaction = 0;
    std::int32_t AlarmCommGroup = 0;
    bool GenerateCommStopAlarm = false;
    bool GenerateCommStartAlarm = false;
    bool Reserved = false;
    std::uint16_t TimeOut = 0;
    std::uint8_t RetryNumber = 0;
};

struct TSnmpDevice : TBasicDevice {
    QString SnmpContext;
    QString SnmpEngineId;
};

struct TValuesGroupRec : Record {
    QString Name;
    TStoreOption StoreOption = TStoreOption::soInherit;
};

struct TVariableGroup : Record {
    QString Name;
    TStoreOption StoreOption = TStoreOption::soInherit;
};

// Fields shared by every tag that belongs to a device. Commands name the id `UniqueID` in
// documents; in memory all device tags share this one field.
struct TDeviceTag : Record {
    TBasicDevice* DeviceRef = nullptr;  // not owned
    std::uint32_t UniqueId = 0;
    QString Name;
    QString Alias;
};

struct TValueRec : TDeviceTag {
    std::uint8_t ReadFunc = 0;
    std::uint8_t ValueType = 0;
    TValueReadingType Reading = TValueReadingType::vrtByNeed;
    SchedEventActions Actions;
    std::uint16_t Adress = 0;
    TTagOptions Options;
    float IgnoreChange = 0;
    std::uint8_t BitNum = 0;
    double ScaleCoef = 0;
    double ScaleOffset = 0;
    std::int64_t NullValue = 0;
    std::uint8_t DecimalPlaces = 0;
    TTagOptions2 Options2;
};

struct TSNMPValue : TDeviceTag {
    QString Oid;
    SchedEventActions Actions;
    std::uint8_t ValueType = 0;
    std::uint8_t Reading = 0;  // a TValueReadingType ordinal, or kReadingFromTraps
    TTagOptions Options;
    float IgnoreChange = 0;
    std::uint8_t BitNum = 0;
    double ScaleCoef = 0;
    double ScaleOffset = 0;
    std::uint8_t DecimalPlaces = 0;
    TTagOptions2 Options2;
};

// One written value of a command: an integer, a floating-point number, or a text (a tag
// reference or an expression).
using CommandValue = std::variant<std::int64_t, double, QString>;

struct TCommandRec : TDeviceTag {
    std::uint8_t WriteFunc = 0;
    std::uint8_t ValueType = 0;
    std::uint16_t Adress = 0;
    std::uint8_t ValsCount = 0;
    bool ReverseBytes = false;
    bool ReverseWords = false;
    std::vector<CommandValue> Values;
    std::int32_t AcceptGroup = 0;
    bool UseScaling = false;
    bool ScaleMultiply = false;
    double ScaleCoef = 0;
    TResultSendReaction CommandSendReaction = TResultSendReaction::rsrDoNotSendReply;
};

struct TSnmpCommand : TDeviceTag {
    std::uint8_t ValsCount = 0;
    QStringList Oids;
    std::vector<std::uint8_t> DataTypes;
    QStringList Values;
    std::int32_t AcceptGroup = 0;
    TResultSendReaction CommandSendReaction = TResultSendReaction::rsrDoNotSendReply;
};

struct TSystemValueRec : Record {
    std::uint32_t UniqueId = 0;
    QString Name;
    QString Comment;
    std::uint8_t ValueType = 0;
    TTagOptions Options;
    SchedEventActions Actions;
    std::uint8_t DecimalPlaces = 0;
    TTagOptions2 Options2;
};

struct TSystemCommandRec : Record {
    std::uint32_t UniqueID = 0;
    QString Name;
    QString Comment;
    std::int32_t AcceptGroup = 0;
    TResultSendReaction CommandSendReaction = TResultSendReaction::rsrDoNotSendReply;
};

struct TSystemTags : Record {
    std::int32_t AskGroup = 0;
};

struct TVariablesCommon : Record {
    std::int32_t AskGroup = 0;
    TStoreOption StoreOption = TStoreOption::soInherit;
};

struct TVariableRec : Record {
    std::uint32_t UniqueId = 0;
    QString Name;
    QString Alias;
    std::uint8_t varType = 0;
    // Initial value as 8 raw bytes: an Int64 for the integer type codes, the bits of a
    // Double for every other code.
    std::int64_t StartValue = 0;
    TTagOptions Options;
    float IgnoreChange = 0;
    SchedEventActions Actions;
    bool UseInitialValue = false;
    QString Formula;
    std::uint8_t DecimalPlaces = 0;
    TVariableOptions VariableOptions;
};

struct TTask : Record {
    QString TaskName;
    QString TaskAlias;
    bool IsActive = false;
    TTaskStart StartType = TTaskStart::tsNone;
    std::uint8_t EveryDayOfWeek = 0;  // bit 0 Monday ... bit 6 Sunday
    std::int64_t RepeatInterval = 0;
    TStartPoint StartPoint = TStartPoint::spReadStart;
    std::uint16_t StartTimeHH = 0;
    std::uint16_t StartTimeMM = 0;
    std::uint16_t StartTimeSS = 0;
    TTaskRepeat TaskRepeatKind = TTaskRepeat::trNone;
    SchedEventActions Actions;
    TTaskOptions TaskOptions;
    std::int32_t ReceiveFromGroup = 0;
};

}  // namespace telmara
