/*
 * Factories that each allocate one record with make_unique, fill in the fields a newly created
 * tree item starts with, and hand ownership to the caller. Fields not set here keep whatever the
 * record type itself initialises them to.
 */
#include "RecordDefaults.h"

namespace telmara {

std::unique_ptr<TCommChannelRec> newChannelRecord(std::uint8_t portId)
{
    auto ch = std::make_unique<TCommChannelRec>();
    ch->PortId = portId;
    // A new channel starts as a Modbus RTU master on a serial line at 19200 baud with 8 data bits,
    // 1 stop bit, no parity and no flow control; TCPPort 502 is the standard Modbus TCP port.
    ch->PortSpeed = QStringLiteral("19200");
    ch->StopBit = QStringLiteral("1");
    ch->DataBit = QStringLiteral("8");
    ch->Parity = QStringLiteral("none");
    ch->flowControl = QStringLiteral("none");
    ch->protocol = TProtocol::protocolModbusRTUmaster;
    ch->RequestDelay = 40;
    ch->TCPPort = 502;

    auto& agent = ch->snmpAgentSettings;
    // The chained assignment runs right to left, so all four flags, UDP transport and versions v1,
    // v2c and v3, become true.
    agent.transportIsUdp = agent.v1 = agent.v2c = agent.v3 = true;
    agent.snmpAgentSecuritySettings.readCommunity = QStringLiteral("public");
    agent.snmpAgentSecuritySettings.writeCommunity = QStringLiteral("private");
    agent.oidSuffix = QStringLiteral("1");

    auto& manager = ch->snmpManagerSettings;
    manager.transportIsUdp = true;
    manager.snmpVersion = 1;
    manager.snmpManagerSecuritySettings.readCommunity = QStringLiteral("public");
    manager.snmpManagerSecuritySettings.writeCommunity = QStringLiteral("private");
    manager.maxRetries = 3;
    manager.snmpTimeout = 5000;
    manager.maxVariablesBind = 20;
    auto& traps = manager.snmpManagerTrapsReceiveSettings;
    traps.trapsTransportIsUdp = true;
    // 162 is the standard SNMP trap port, and the next line accepts traps of all three versions.
    traps.trapsListenPort = 162;
    traps.receiveTrapsV1 = traps.receiveTrapsV2 = traps.receiveTrapsV3 = true;
    return ch;
}

std::unique_ptr<TDeviceRec> newModbusDevice(const QString& name, std::uint8_t modbusId)
{
    auto d = std::make_unique<TDeviceRec>();
    d->Name = name;
    d->ModBusID = modbusId;
    d->MBRegLength = 124;
    d->MBBitLength = 992;
    d->MBMaxRegsFun16 = 60;
    d->MBMaxCoilsFun15 = 880;
    d->TimeOut = 1000;
    d->RetryNumber = 2;
    d->AskGroup = 1;
    d->AlarmCommGroup = 1;
    return d;
}

std::unique_ptr<TSnmpDevice> newSnmpDevice(const QString& name)
{
    auto d = std::make_unique<TSnmpDevice>();
    d->Name = name;
    d->AskGroup = 1;
    return d;
}

std::unique_ptr<TValuesGroupRec> newDeviceValuesFolder()
{
    auto g = std::make_unique<TValuesGroupRec>();
    // The device's values folder uses soDoNotSave, while a named values group or variable group
    // uses soInherit.
    g->StoreOption = TStoreOption::soDoNotSave;
    return g;
}

std::unique_ptr<TValuesGroupRec> newValuesGroup(const QString& name)
{
    auto g = std::make_unique<TValuesGroupRec>();
    g->Name = name;
    g->StoreOption = TStoreOption::soInherit;
    return g;
}

std::unique_ptr<TVariableGroup> newVariableGroup(const QString& name)
{
    auto g = std::make_unique<TVariableGroup>();
    g->Name = name;
    g->StoreOption = TStoreOption::soInherit;
    return g;
}

std::unique_ptr<TValueRec> newModbusValue()
{
    auto v = std::make_unique<TValueRec>();
    v->ReadFunc = 4;
    // Modbus values and SNMP values or variables use different type codes: 18 here, 5 in
    // newSnmpValue and newVariable.
    v->ValueType = 18;  // Word
    v->Reading = TValueReadingType::vrtContinuously;
    v->ScaleCoef = 1.0;
    v->DecimalPlaces = 4;
    return v;
}

std::unique_ptr<TSNMPValue> newSnmpValue()
{
    auto v = std::make_unique<TSNMPValue>();
    v->ValueType = 5;  // Double
    // TSNMPValue keeps Reading as a number, so the enum goes through ord, whereas TValueRec stores
    // the enum itself.
    v->Reading = ord(TValueReadingType::vrtContinuously);
    v->ScaleCoef = 1.0;
    v->DecimalPlaces = 4;
    return v;
}

std::unique_ptr<TCommandRec> newModbusCommand()
{
    auto c = std::make_unique<TCommandRec>();
    c->WriteFunc = 6;
    c->ValueType = 18;  // Word
    // ValsCount matches the single entry of Values.
    c->ValsCount = 1;
    c->Values = {CommandValue{std::int64_t{0}}};
    c->ScaleCoef = 1.0;
    c->AcceptGroup = 1;
    c->CommandSendReaction = TResultSendReaction::rsrDoNotSendReply;
    return c;
}

std::unique_ptr<TSnmpCommand> newSnmpCommand()
{
    auto c = std::make_unique<TSnmpCommand>();
    // ValsCount 1 matches the one entry each that Oids, DataTypes and Values hold: an empty OID,
    // type 0 and the value "0".
    c->ValsCount = 1;
    c->Oids = {QString()};
    c->DataTypes = {0};
    c->Values = {QStringLiteral("0")};
    c->AcceptGroup = 1;
    // An SNMP command starts with rsrSendInAnyCase where a Modbus command starts with
    // rsrDoNotSendReply.
    c->CommandSendReaction = TResultSendReaction::rsrSendInAnyCase;
    return c;
}

std::unique_ptr<TVariableRec> newVariable()
{
    auto v = std::make_unique<TVariableRec>();
    v->varType = 5;  // Double
    v->DecimalPlaces = 4;
    return v;
}

std::unique_ptr<TTask> newTask(const QString& name)
{
    // A new task is active, starts by tsStartEvery with trEveryHour repetition at interval 1 from
    // spReadStart, and carries toExecuteScheduled as its only option.
    auto t = std::make_unique<TTask>();
    t->TaskName = name;
    t->IsActive = true;
    t->StartType = TTaskStart::tsStartEvery;
    t->EveryDayOfWeek = 255;
    t->RepeatInterval = 1;
    t->StartPoint = TStartPoint::spReadStart;
    t->TaskRepeatKind = TTaskRepeat::trEveryHour;
    t->TaskOptions = {TTaskOption::toExecuteScheduled};
    t->ReceiveFromGroup = 1;
    return t;
}

}  // namespace telmara
