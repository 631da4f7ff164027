/*
 * Flattens any record into a list of named text fields. recordFields tries dynamic_cast to each
 * record type in turn and lists the first match; helpers list the shared sub-structures such as
 * actions, SNMP security settings and GPIO pins. Lister builds the names: nested adds a dotted
 * prefix and list adds a 1-based index, so a field can read "snmpAgentSettings.trapHosts[2].port".
 * Every lister made from one list appends to that same list, in call order.
 */
#include "CommRecords.h"
#include "GpioRecords.h"
#include "RecordFieldText.h"
#include "RecordFields.h"
#include "SettingsRecords.h"
#include "TagRecords.h"

namespace telmara {

namespace {

using namespace fieldtext;

// Lists fields of records the diff shows but no import writes.
class Lister {
public:
    // Holds a reference to out, so a Lister and its copies must not outlive the list they write
    // into.
    explicit Lister(QList<RecordField>& out, QString prefix = {})
        : out_(out), prefix_(std::move(prefix))
    {
    }
    template <typename T>
    Lister& add(const char* name, const T& value)
    {
        // Returning *this lets calls chain; the prefix is joined to the name with no separator, so
        // the dot comes from nested.
        out_.append({prefix_ + QLatin1String(name), textOf(value)});
        return *this;
    }
    template <class R>
    Lister& table(const std::vector<FieldAccess<R>>& fields, const R& r)
    {
        // Each FieldAccess entry supplies its own name and reads its value's text from r.
        for (const auto& s : fields) out_.append({prefix_ + QLatin1String(s.name), s.get(r)});
        return *this;
    }
    // The new lister writes into the same list: prefix "snmpManagerSettings." plus name "traps"
    // gives "snmpManagerSettings.traps.".
    Lister nested(const QString& name) const { return Lister(out_, prefix_ + name + u'.'); }
    template <typename Item, typename Fn>
    Lister& list(const char* name, const std::vector<Item>& items, Fn fn)
    {
        // Indexes start at 1, so the second trap host gets the prefix "trapHosts[2]." and fn lists
        // its fields under it; an empty vector lists nothing.
        for (std::size_t i = 0; i < items.size(); ++i)
            fn(nested(QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i + 1)), items[i]);
        return *this;
    }

private:
    QList<RecordField>& out_;
    // Empty for the top-level lister; otherwise it ends with the dot that nested appends.
    QString prefix_;
};

// Takes the lister by value so that a caller can pass a freshly nested one; the order of the add
// calls is the order of the fields in the output.
void listAction(Lister l, const TSchedEventAction& a)
{
    l.add("UseCondition", a.UseCondition).add("WhatToCompare", a.WhatToCompare);
    l.add("Comparation", a.Comparation).add("CompareWithVal1", a.CompareWithVal1);
    l.add("CompareWithVal2", a.CompareWithVal2).add("SecondCondition", a.SecondCondition);
    l.add("WhatToCompare2", a.WhatToCompare2).add("Comparation2", a.Comparation2);
    l.add("CompareWithVal3", a.CompareWithVal3).add("CompareWithVal4", a.CompareWithVal4);
    l.add("DelayCondition", a.DelayCondition).add("ActionType", a.ActionType);
    l.add("AlarmText", a.AlarmText).add("SendImmediately", a.SendImmediately);
    l.add("AlarmGroup", a.AlarmGroup).add("TagToSet", a.TagToSet);
    l.add("OutputToSet", a.OutputToSet).add("ValueToSet", a.ValueToSet);
    l.add("CommandName", a.CommandName).add("ExtraConditionOptions", a.ExtraConditionOptions);
    l.add("StringTagToParse", a.StringTagToParse).add("SubStringToSeek", a.SubStringToSeek);
    l.add("ParseStringOptions", a.ParseStringOptions);
    l.add("ChosenSubStringNr", a.ChosenSubStringNr).add("NumVariableToSet", a.NumVariableToSet);
    l.add("sendByOption", a.sendByOption).add("msgReceivers", a.msgReceivers);
}

void listActions(Lister& l, const SchedEventActions& actions)
{
    int i = 0;
    // Actions are numbered from 1 under the current prefix, so a pin's first action lists as
    // "gpio[1].Actions[1].UseCondition". Each element is dereferenced, so none may be null.
    for (const auto& a : actions) listAction(l.nested(QStringLiteral("Actions[%1]").arg(++i)), *a);
}

void listSecurity(Lister l, const TSnmpSecuritySettings& s)
{
    // The three community strings come first, then every USM user under its own "USM[n]." prefix.
    l.add("readCommunity", s.readCommunity).add("writeCommunity", s.writeCommunity);
    l.add("trapCommunity", s.trapCommunity);
    l.list("USM", s.USM, [](Lister u, const TUsmUser& user) {
        u.add("userName", user.userName).add("authProtocol", user.authProtocol);
        u.add("authPassword", user.authPassword).add("privProtocol", user.privProtocol);
        u.add("privPassword", user.privPassword).add("read", user.read);
        u.add("write", user.write).add("traps", user.traps);
    });
}

void listChannel(Lister& l, const TCommChannelRec& c)
{
    // The flat serial and TCP fields come first, then the SNMP agent and manager settings, each
    // under its own prefix.
    l.add("PortId", c.PortId).add("PortNum", c.PortNum).add("PortSpeed", c.PortSpeed);
    l.add("StopBit", c.StopBit).add("DataBit", c.DataBit).add("Parity", c.Parity);
    l.add("flowControl", c.flowControl).add("protocol", c.protocol);
    l.add("RequestDelay", c.RequestDelay).add("TCPHost", c.TCPHost).add("TCPPort", c.TCPPort);
    l.add("mSlaveID", c.mSlaveID).add("mSlaveScaledTagsAreDouble", c.mSlaveScaledTagsAreDouble);
    l.add("mSlaveUnknownValue", c.mSlaveUnknownValue);
    Lister agent = l.nested(QStringLiteral("snmpAgentSettings"));
    const auto& a = c.snmpAgentSettings;
    agent.add("transportIsUdp", a.transportIsUdp).add("v1", a.v1).add("v2c", a.v2c);
    agent.add("v3", a.v3).add("oidSuffix", a.oidSuffix);
    // The agent's security fields land under names such as
    // "snmpAgentSettings.security.readCommunity".
    listSecurity(agent.nested(QStringLiteral("security")), a.snmpAgentSecuritySettings);
    agent.list("trapHosts", a.trapHosts, [](Lister h, const TSnmpTrapHost& t) {
        h.add("isActive", t.isActive).add("hostName", t.hostName);
        h.add("transportIsUDP", t.transportIsUDP).add("port", t.port).add("trapWay", t.trapWay);
        h.add("retries", t.retries).add("timeout", t.timeout);
    });
    Lister manager = l.nested(QStringLiteral("snmpManagerSettings"));
    const auto& m = c.snmpManagerSettings;
    manager.add("transportIsUdp", m.transportIsUdp).add("snmpVersion", m.snmpVersion);
    manager.add("maxRetries", m.maxRetries).add("snmpTimeout", m.snmpTimeout);
    manager.add("maxVariablesBind", m.maxVariablesBind);
    listSecurity(manager.nested(QStringLiteral("security")), m.snmpManagerSecuritySettings);
    const auto& tr = m.snmpManagerTrapsReceiveSettings;
    // The temporary lister only has to last through the chained adds, because its fields go
    // straight into the shared list.
    manager.nested(QStringLiteral("traps"))
        .add("trapsTransportIsUdp", tr.trapsTransportIsUdp)
        .add("trapsListenPort", tr.trapsListenPort)
        .add("receiveTrapsV1", tr.receiveTrapsV1)
        .add("receiveTrapsV2", tr.receiveTrapsV2)
        .add("receiveTrapsV3", tr.receiveTrapsV3);
    const auto& re = m.snmpManagerCommunicationStatusChangedReaction;
    // The manager's reaction to communication changes lists under "snmpManagerSettings.reaction.",
    // for example "snmpManagerSettings.reaction.LostReaction".
    manager.nested(QStringLiteral("reaction"))
        .add("GenerateCommStopAlarm", re.GenerateCommStopAlarm)
        .add("GenerateCommStartAlarm", re.GenerateCommStartAlarm)
        .add("LostReaction", re.LostReaction)
        .add("AlarmCommGroup", re.AlarmCommGroup);
}

void listPin(Lister l, const TPinConfig& p)
{
    // Reached through l.list, so each pin's lister already carries the prefix "gpio[n].".
    l.add("selectedConfig", p.selectedConfig).add("modemSocketIx", p.modemSocketIx);
    l.add("moduleType", p.moduleType).add("modemPinIx", p.modemPinIx);
    l.add("canActAsInput", p.canActAsInput).add("NameAsInput", p.NameAsInput);
    l.add("NameAsOutput", p.NameAsOutput).add("Alias", p.Alias);
    l.add("StoreOption", p.StoreOption).add("StartValue", p.StartValue).add("Delay", p.Delay);
    l.add("Podtyazhka", p.Podtyazhka).add("ImpulseOutput", p.ImpulseOutput);
    l.add("DecimalPlaces", p.DecimalPlaces);
    // The pin's actions follow its own fields, under "gpio[n].Actions[m].".
    listActions(l, p.Actions);
}

void listSystemSettings(Lister& l, const TSystemSettings& s)
{
    // Fields list flat under the caller's prefix with the record's own names, such as
    // "TimeZoneStartMonth"; at the top level they carry no prefix at all.
    l.add("ModemModel", s.ModemModel).add("gprsAPN", s.gprsAPN).add("gprsLogin", s.gprsLogin);
    l.add("gprsPassword", s.gprsPassword).add("gprsDNS", s.gprsDNS);
    l.add("SelfNumber", s.SelfNumber).add("TimeSyncSource", s.TimeSyncSource);
    l.add("TimeZoneSelectedStandard", s.TimeZoneSelectedStandard);
    l.add("TimeZoneRawOffset", s.TimeZoneRawOffset).add("TimeZoneStartMonth", s.TimeZoneStartMonth);
    l.add("TimeZoneStartDay", s.TimeZoneStartDay);
    l.add("TimeZoneStartDayOfWeek", s.TimeZoneStartDayOfWeek);
    l.add("TimeZoneStartTime", s.TimeZoneStartTime).add("TimeZoneEndMonth", s.TimeZoneEndMonth);
    l.add("TimeZoneEndDay", s.TimeZoneEndDay).add("TimeZoneEndDayOfWeek", s.TimeZoneEndDayOfWeek);
    l.add("TimeZoneEndTime", s.TimeZoneEndTime).add("TimeZoneDstSavings", s.TimeZoneDstSavings);
    l.add("SystemAbonentsGroup", s.SystemAbonentsGroup);
    l.add("MessageSendDelay", s.MessageSendDelay);
    l.add("IgnoreControlMessageTime", s.IgnoreControlMessageTime);
    l.add("Transliterate", s.Transliterate).add("NTPServer", s.NTPServer);
    l.add("DTSyncStatusMessage", s.DTSyncStatusMessage);
    l.add("DoNotSendSmsAtStart", s.DoNotSendSmsAtStart);
    l.add("UseMessagesPrefix", s.UseMessagesPrefix).add("MessagesPrefix", s.MessagesPrefix);
    l.add("UseCommonPrefix", s.UseCommonPrefix).add("SendEmailHost", s.SendEmailHost);
    l.add("SendEmailPort", s.SendEmailPort).add("SendEmailSSL", s.SendEmailSSL);
    l.add("EmailUser", s.EmailUser).add("EmailPassword", s.EmailPassword);
    l.add("ReceiveEmail", s.ReceiveEmail).add("ReceiveEmailHost", s.ReceiveEmailHost);
    l.add("ReceiveEmailPort", s.ReceiveEmailPort).add("ReceiveEmailSSL", s.ReceiveEmailSSL);
    l.add("ReceiveEmailSmtp", s.ReceiveEmailSmtp);
    l.add("TelegramBotAPIKey", s.TelegramBotAPIKey);
    l.add("TelegramBotReceive", s.TelegramBotReceive).add("DevicePwd", s.DevicePwd);
    l.add("SendMessagesBehaviour", s.SendMessagesBehaviour);
    l.add("SendWayPriority1", s.SendWayPriority1).add("SendWayPriority2", s.SendWayPriority2);
    l.add("SendWayPriority3", s.SendWayPriority3);
}

void listGsm(Lister& l, const TGSMSettings& g)
{
    // GSM settings also list flat; gprsAPN and SelfNumber appear here as well as among the system
    // settings, each under the record that holds it.
    l.add("pinCode", g.pinCode).add("RegisterAutomatically", g.RegisterAutomatically);
    l.add("ManualLAI", g.ManualLAI).add("useGPRS", g.useGPRS);
    l.add("useCustomGPRSSettings", g.useCustomGPRSSettings).add("gprsAPN", g.gprsAPN);
    l.add("gprsLogin", g.gprsLogin).add("gprsPassword", g.gprsPassword);
    l.add("gprsDNS", g.gprsDNS).add("DoNotUseInRoaming", g.DoNotUseInRoaming);
    l.add("SendSMSThatInRoaming", g.SendSMSThatInRoaming).add("SelfNumber", g.SelfNumber);
    l.add("RAT", g.RAT).add("useGeolocation", g.useGeolocation);
}

}  // namespace

QList<RecordField> recordFields(const Record& record)
{
    // A record that matches none of the casts below yields an empty list.
    QList<RecordField> out;
    Lister l(out);
    // The first cast that succeeds decides, so a type that derives from another listed type must
    // be tested before it.
    if (const auto* v = dynamic_cast<const TValueRec*>(&record)) {
        // Options are listed bit by bit in the table; Options2 may hold bits beyond its flag.
        l.add("UniqueId", v->UniqueId).table(valueRecordFields(), *v);
        l.add("Options2", v->Options2);
        listActions(l, v->Actions);
    } else if (const auto* c = dynamic_cast<const TCommandRec*>(&record)) {
        // Commands, like values, list UniqueId and then a shared field table, but list no actions.
        l.add("UniqueId", c->UniqueId).table(commandRecordFields(), *c);
    } else if (const auto* v = dynamic_cast<const TSNMPValue*>(&record)) {
        l.add("UniqueId", v->UniqueId).add("Name", v->Name).add("Alias", v->Alias);
        l.add("Oid", v->Oid).add("ValueType", v->ValueType).add("Reading", v->Reading);
        l.add("Options", v->Options).add("IgnoreChange", v->IgnoreChange);
        l.add("BitNum", v->BitNum).add("ScaleCoef", v->ScaleCoef);
        l.add("ScaleOffset", v->ScaleOffset).add("DecimalPlaces", v->DecimalPlaces);
        l.add("Options2", v->Options2);
        listActions(l, v->Actions);
    } else if (const auto* c = dynamic_cast<const TSnmpCommand*>(&record)) {
        l.add("UniqueId", c->UniqueId).add("Name", c->Name).add("Alias", c->Alias);
        l.add("ValsCount", c->ValsCount).add("Oids", c->Oids).add("Values", c->Values);
        QStringList types;
        // Each type byte becomes a decimal string before listing: {0, 4} becomes "0" and "4".
        for (std::uint8_t t : c->DataTypes) types << QString::number(t);
        l.add("DataTypes", types).add("AcceptGroup", c->AcceptGroup);
        l.add("CommandSendReaction", c->CommandSendReaction);
    } else if (const auto* d = dynamic_cast<const TDeviceRec*>(&record)) {
        l.add("Name", d->Name).add("AskGroup", d->AskGroup).add("ModBusID", d->ModBusID);
        l.add("MBRegLength", d->MBRegLength).add("MBBitLength", d->MBBitLength);
        l.add("MBMaxRegsFun16", d->MBMaxRegsFun16).add("MBMaxCoilsFun15", d->MBMaxCoilsFun15);
        l.add("LostReaction", d->LostReaction).add("AlarmCommGroup", d->AlarmCommGroup);
        l.add("GenerateCommStopAlarm", d->GenerateCommStopAlarm);
        l.add("GenerateCommStartAlarm", d->GenerateCommStartAlarm);
        l.add("Reserved", d->Reserved).add("TimeOut", d->TimeOut);
        l.add("RetryNumber", d->RetryNumber);
    } else if (const auto* d = dynamic_cast<const TSnmpDevice*>(&record)) {
        l.add("Name", d->Name).add("AskGroup", d->AskGroup);
        l.add("SnmpContext", d->SnmpContext).add("SnmpEngineId", d->SnmpEngineId);
    } else if (const auto* d = dynamic_cast<const TBasicDevice*>(&record)) {
        l.add("Name", d->Name).add("AskGroup", d->AskGroup);
    } else if (const auto* g = dynamic_cast<const TValuesGroupRec*>(&record)) {
        // Values groups and variable groups list the same two fields; only the record type tells
        // them apart.
        l.add("Name", g->Name).add("StoreOption", g->StoreOption);
    } else if (const auto* g = dynamic_cast<const TVariableGroup*>(&record)) {
        l.add("Name", g->Name).add("StoreOption", g->StoreOption);
    } else if (const auto* v = dynamic_cast<const TVariableRec*>(&record)) {
        l.add("UniqueId", v->UniqueId).add("Name", v->Name).add("Alias", v->Alias);
        l.add("varType", v->varType).add("StartValue", v->StartValue);
        l.add("Options", v->Options).add("IgnoreChange", v->IgnoreChange);
        l.add("UseInitialValue", v->UseInitialValue).add("Formula", v->Formula);
        l.add("DecimalPlaces", v->DecimalPlaces).add("VariableOptions", v->VariableOptions);
        listActions(l, v->Actions);
    } else if (const auto* t = dynamic_cast<const TTask*>(&record)) {
        l.add("TaskName", t->TaskName).add("TaskAlias", t->TaskAlias);
        l.add("IsActive", t->IsActive).add("StartType", t->StartType);
        l.add("EveryDayOfWeek", t->EveryDayOfWeek).add("RepeatInterval", t->RepeatInterval);
        l.add("StartPoint", t->StartPoint).add("StartTimeHH", t->StartTimeHH);
        l.add("StartTimeMM", t->StartTimeMM).add("StartTimeSS", t->StartTimeSS);
        l.add("TaskRepeatKind", t->TaskRepeatKind).add("TaskOptions", t->TaskOptions);
        l.add("ReceiveFromGroup", t->ReceiveFromGroup);
        listActions(l, t->Actions);
    } else if (const auto* v = dynamic_cast<const TSystemValueRec*>(&record)) {
        // System values carry actions as well, listed after their own fields.
        l.add("UniqueId", v->UniqueId).add("Name", v->Name).add("Comment", v->Comment);
        l.add("ValueType", v->ValueType).add("Options", v->Options);
        l.add("DecimalPlaces", v->DecimalPlaces).add("Options2", v->Options2);
        listActions(l, v->Actions);
    } else if (const auto* c = dynamic_cast<const TSystemCommandRec*>(&record)) {
        // This record's id field is spelled UniqueID, and the listed name keeps that spelling.
        l.add("UniqueID", c->UniqueID).add("Name", c->Name).add("Comment", c->Comment);
        l.add("AcceptGroup", c->AcceptGroup).add("CommandSendReaction", c->CommandSendReaction);
    } else if (const auto* s = dynamic_cast<const TSystemTags*>(&record)) {
        l.add("AskGroup", s->AskGroup);
    } else if (const auto* v = dynamic_cast<const TVariablesCommon*>(&record)) {
        l.add("AskGroup", v->AskGroup).add("StoreOption", v->StoreOption);
    } else if (const auto* c = dynamic_cast<const TCommChannelRec*>(&record)) {
        // Channel fields get no prefix of their own, so their names start with "PortId" or
        // "snmpAgentSettings.".
        listChannel(l, *c);
    } else if (const auto* i = dynamic_cast<const TIncomingCalls*>(&record)) {
        l.add("CSDAbonentsGroup", i->CSDAbonentsGroup);
        l.add("RequestdelayWhenCSD", i->RequestdelayWhenCSD).add("ComTimeout", i->ComTimeout);
        l.add("VoiceCommand", i->VoiceCommand).add("portId", i->portId);
        l.add("portAdditionalInfo", i->portAdditionalInfo);
    } else if (const auto* r = dynamic_cast<const TRemoteComPortSettings*>(&record)) {
        l.add("UseRemoteComPort", r->UseRemoteComPort).add("ConnectionType", r->ConnectionType);
        l.add("RemoteComPortAbonentsGroup", r->RemoteComPortAbonentsGroup);
        l.add("CancelConnectionInMins", r->CancelConnectionInMins);
        l.add("PreserveConnectionIfMonitoring", r->PreserveConnectionIfMonitoring);
        l.add("SendSMSConnectionStatus", r->SendSMSConnectionStatus);
    } else if (const auto* m = dynamic_cast<const TModemStrings*>(&record)) {
        // One lambda lists both string tables, giving names such as "SystemStrings[1].Name" and
        // "UserStrings[3].Value".
        const auto listOne = [](Lister s, const TModemString& str) {
            s.add("Name", str.Name).add("Value", str.Value);
        };
        l.list("SystemStrings", m->SystemStrings, listOne);
        l.list("UserStrings", m->UserStrings, listOne);
    } else if (const auto* g = dynamic_cast<const TGSMSettings*>(&record)) {
        listGsm(l, *g);
    } else if (const auto* s = dynamic_cast<const TSystemSettings*>(&record)) {
        listSystemSettings(l, *s);
    } else if (const auto* g = dynamic_cast<const TGPIOSettings*>(&record)) {
        // The socket list and askGroup come first, then one "gpio[n]." block per pin, numbered
        // from 1.
        l.add("ModemSockets", g->ModemSockets).add("askGroup", g->askGroup);
        l.list("gpio", g->gpio, listPin);
    }
    return out;
}

}  // namespace telmara
