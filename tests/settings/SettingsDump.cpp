/*
 * Turns the settings parts of a Configuration into a flat list of "prefix.field=value" lines so
 * that two configurations can be compared line by line. The local Lines helper formats one field
 * per call and appends it to a shared QStringList. The per-part functions chain these calls in a
 * fixed field order, and dumpSettingsParts calls them part by part in a fixed sequence. Because
 * firstDifference compares by position, changing a field order or a part order changes every dump,
 * and both sides of a comparison must come from this same code.
 */
#include "SettingsDump.h"

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"

namespace telmara::test {

namespace {

// Appends formatted lines to a list owned by the caller. It keeps only a reference, so the list
// must outlive it. It is used as a temporary: each f() returns *this, so one expression dumps a
// whole record, and the temporary ends with that expression.
class Lines {
public:
    explicit Lines(QStringList& out, QString prefix) : out_(out), prefix_(std::move(prefix)) {}
    // Writes one line. With prefix "sys", name "SendEmailPort" and value 465, it appends
    // "sys.SendEmailPort=465". The str overload chosen for T decides how the value is written.
    template <typename T>
    Lines& f(const char* name, const T& value)
    {
        out_ << QStringLiteral("%1.%2=%3").arg(prefix_, QLatin1String(name), str(value));
        return *this;
    }

private:
    // Strings are quoted, so a string "1" reads differently from a numeric 1, and leading or
    // trailing spaces stay visible.
    static QString str(const QString& v) { return QLatin1Char('"') + v + QLatin1Char('"'); }
    // For QString and bool arguments, these non-template overloads win over the generic template
    // below, so booleans print as words rather than going through QString::number.
    static QString str(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // A set prints as the byte from toByte(), so two sets match only when their whole bit patterns
    // match.
    template <typename E>
    static QString str(const EnumSet<E>& v)
    {
        return QString::number(v.toByte());
    }
    template <typename T>
    static QString str(const T& v)
    {
        // Scoped enums do not convert implicitly, so they are cast to long long. Other types go
        // straight to QString::number, and a type it does not accept fails to compile.
        if constexpr (std::is_enum_v<T>)
            return QString::number(static_cast<long long>(v));
        else
            return QString::number(v);
    }

    QStringList& out_;
    QString prefix_;
};

// Only the fields chained here are compared. A field added to TSystemSettings but not listed here
// stays out of every comparison.
void dumpSystemSettings(QStringList& out, const TSystemSettings& s)
{
    Lines(out, QStringLiteral("sys"))
        .f("ModemModel", s.ModemModel)
        .f("TimeSyncSource", s.TimeSyncSource)
        .f("TimeZoneSelectedStandard", s.TimeZoneSelectedStandard)
        .f("TimeZoneRawOffset", s.TimeZoneRawOffset)
        .f("TimeZoneStartMonth", s.TimeZoneStartMonth)
        .f("TimeZoneStartDay", s.TimeZoneStartDay)
        .f("TimeZoneStartDayOfWeek", s.TimeZoneStartDayOfWeek)
        .f("TimeZoneStartTime", s.TimeZoneStartTime)
        .f("TimeZoneEndMonth", s.TimeZoneEndMonth)
        .f("TimeZoneEndDay", s.TimeZoneEndDay)
        .f("TimeZoneEndDayOfWeek", s.TimeZoneEndDayOfWeek)
        .f("TimeZoneEndTime", s.TimeZoneEndTime)
        .f("TimeZoneDstSavings", s.TimeZoneDstSavings)
        .f("SystemAbonentsGroup", s.SystemAbonentsGroup)
        .f("MessageSendDelay", s.MessageSendDelay)
        .f("IgnoreControlMessageTime", s.IgnoreControlMessageTime)
        .f("Transliterate", s.Transliterate)
        .f("NTPServer", s.NTPServer)
        .f("DTSyncStatusMessage", s.DTSyncStatusMessage)
        .f("DoNotSendSmsAtStart", s.DoNotSendSmsAtStart)
        .f("UseMessagesPrefix", s.UseMessagesPrefix)
        .f("MessagesPrefix", s.MessagesPrefix)
        .f("UseCommonPrefix", s.UseCommonPrefix)
        .f("SendEmailHost", s.SendEmailHost)
        .f("SendEmailPort", s.SendEmailPort)
        .f("SendEmailSSL", s.SendEmailSSL)
        .f("EmailUser", s.EmailUser)
        .f("EmailPassword", s.EmailPassword)
        .f("ReceiveEmail", s.ReceiveEmail)
        .f("ReceiveEmailHost", s.ReceiveEmailHost)
        .f("ReceiveEmailPort", s.ReceiveEmailPort)
        .f("ReceiveEmailSSL", s.ReceiveEmailSSL)
        .f("ReceiveEmailSmtp", s.ReceiveEmailSmtp)
        .f("TelegramBotAPIKey", s.TelegramBotAPIKey)
        .f("TelegramBotReceive", s.TelegramBotReceive)
        .f("DevicePwd", s.DevicePwd)
        .f("SendMessagesBehaviour", s.SendMessagesBehaviour)
        .f("SendWayPriority1", s.SendWayPriority1)
        .f("SendWayPriority2", s.SendWayPriority2)
        .f("SendWayPriority3", s.SendWayPriority3);
}

void dumpGsm(QStringList& out, const TGSMSettings& g)
{
    Lines(out, QStringLiteral("gsm"))
        .f("pinCode", g.pinCode)
        .f("RegisterAutomatically", g.RegisterAutomatically)
        .f("ManualLAI", g.ManualLAI)
        .f("useGPRS", g.useGPRS)
        .f("useCustomGPRSSettings", g.useCustomGPRSSettings)
        .f("gprsAPN", g.gprsAPN)
        .f("gprsLogin", g.gprsLogin)
        .f("gprsPassword", g.gprsPassword)
        .f("gprsDNS", g.gprsDNS)
        .f("DoNotUseInRoaming", g.DoNotUseInRoaming)
        .f("SendSMSThatInRoaming", g.SendSMSThatInRoaming)
        .f("SelfNumber", g.SelfNumber)
        .f("RAT", g.RAT)
        .f("useGeolocation", g.useGeolocation);
}

// Writes two summary lines, then one block per pin, prefixed "pinN" by its index. Pins therefore
// compare by position, and an extra or missing pin shows up as shifted lines.
void dumpGpio(QStringList& out, const TGPIOSettings& s)
{
    // Socket names go on one line, joined by commas and unquoted.
    out << QStringLiteral("gpio.sockets=%1").arg(s.ModemSockets.join(','));
    out << QStringLiteral("gpio.askGroup=%1").arg(s.askGroup);
    for (std::size_t i = 0; i < s.gpio.size(); ++i) {
        const TPinConfig& p = s.gpio[i];
        const QString prefix = QStringLiteral("pin%1").arg(i);
        Lines(out, prefix)
            .f("selectedConfig", p.selectedConfig)
            .f("modemSocketIx", p.modemSocketIx)
            .f("moduleType", p.moduleType)
            .f("modemPinIx", p.modemPinIx)
            .f("canActAsInput", p.canActAsInput)
            .f("NameAsInput", p.NameAsInput)
            .f("NameAsOutput", p.NameAsOutput)
            .f("Alias", p.Alias)
            .f("StoreOption", p.StoreOption)
            .f("StartValue", p.StartValue)
            .f("Delay", p.Delay)
            .f("Podtyazhka", p.Podtyazhka)
            .f("ImpulseOutput", p.ImpulseOutput)
            .f("DecimalPlaces", p.DecimalPlaces);
        // The actions follow their pin's fields directly, as "pinN.actionK.field" lines, which
        // keeps each pin's lines together.
        out << dumpActions(p.Actions, prefix);
    }
}

// Uses the caller's prefix, which dumpSettingsParts takes from the tree node caption, so lines
// read like Alpha.TaskName="Alpha".
void dumpTask(QStringList& out, const TTask& t, const QString& prefix)
{
    Lines(out, prefix)
        .f("TaskName", t.TaskName)
        .f("TaskAlias", t.TaskAlias)
        .f("IsActive", t.IsActive)
        .f("StartType", t.StartType)
        .f("EveryDayOfWeek", t.EveryDayOfWeek)
        .f("RepeatInterval", static_cast<qlonglong>(t.RepeatInterval))
        .f("StartPoint", t.StartPoint)
        .f("StartTimeHH", t.StartTimeHH)
        .f("StartTimeMM", t.StartTimeMM)
        .f("StartTimeSS", t.StartTimeSS)
        .f("TaskRepeatKind", t.TaskRepeatKind)
        .f("TaskOptions", t.TaskOptions)
        .f("ReceiveFromGroup", t.ReceiveFromGroup);
    out << dumpActions(t.Actions, prefix);
}

// Subscribers and groups are prefixed by their own ids rather than their position, so a line names
// the record that differs. The lines still follow the container order, and the comparison goes by
// position.
void dumpRecipients(QStringList& out, const Recipients& r)
{
    for (const Subscriber& s : r.subscribers()) {
        Lines(out, QStringLiteral("subscriber%1").arg(s.Id))
            .f("Name", s.Name)
            .f("Tel", s.Tel)
            .f("Active", s.Active)
            .f("SendSMS", s.SendSMS)
            .f("Email", s.Email)
            .f("SendEmail", s.SendEmail)
            .f("Telegram", s.Telegram)
            .f("SendTelegram", s.SendTelegram);
    }
    for (const RecipientGroup& g : r.groups()) {
        Lines(out, QStringLiteral("group%1").arg(g.GroupID))
            .f("GroupName", g.GroupName)
            .f("members", g.AbonentIDsComaSeparated);
    }
}

}  // namespace

// Declared in the header for direct use; in this file, dumpGpio and dumpTask call it. Each
// action's index goes into the owner's prefix: owner "pin0" with i = 2 gives lines such as
// "pin0.action2.UseCondition=...". An empty list gives an empty result.
QStringList dumpActions(const SchedEventActions& actions, const QString& owner)
{
    QStringList out;
    for (int i = 0; i < actions.size(); ++i) {
        const TSchedEventAction& a = actions[i];
        Lines(out, QStringLiteral("%1.action%2").arg(owner).arg(i))
            .f("UseCondition", a.UseCondition)
            .f("WhatToCompare", a.WhatToCompare)
            .f("Comparation", a.Comparation)
            .f("CompareWithVal1", a.CompareWithVal1)
            .f("CompareWithVal2", a.CompareWithVal2)
            .f("SecondCondition", a.SecondCondition)
            .f("WhatToCompare2", a.WhatToCompare2)
            .f("Comparation2", a.Comparation2)
            .f("CompareWithVal3", a.CompareWithVal3)
            .f("CompareWithVal4", a.CompareWithVal4)
            .f("DelayCondition", a.DelayCondition)
            .f("ActionType", a.ActionType)
            .f("AlarmText", a.AlarmText)
            .f("SendImmediately", a.SendImmediately)
            .f("AlarmGroup", a.AlarmGroup)
            .f("TagToSet", a.TagToSet)
            .f("OutputToSet", a.OutputToSet)
            .f("ValueToSet", a.ValueToSet)
            .f("CommandName", a.CommandName)
            .f("ExtraConditionOptions", a.ExtraConditionOptions)
            .f("StringTagToParse", a.StringTagToParse)
            .f("SubStringToSeek", a.SubStringToSeek)
            .f("ParseStringOptions", a.ParseStringOptions)
            .f("ChosenSubStringNr", a.ChosenSubStringNr)
            .f("NumVariableToSet", a.NumVariableToSet)
            .f("sendByOption", a.sendByOption)
            .f("msgReceivers", a.msgReceivers);
    }
    return out;
}

// Visits the parts in a fixed order: GSM, system, GPIO, strings, scheduler tasks, incoming calls,
// remote port, recipients. A part whose accessor yields null adds no lines, and the dump goes on
// with the next part.
QStringList dumpSettingsParts(const Configuration& config)
{
    QStringList out;
    if (const auto* gsm = config.fGSMSettings->dataAs<TGSMSettings>()) dumpGsm(out, *gsm);
    if (const auto* s = config.systemSettings()) dumpSystemSettings(out, *s);
    if (const auto* g = config.gpioSettings()) dumpGpio(out, *g);
    if (const auto* strings = config.fStrings->dataAs<TModemStrings>()) {
        // String entries print as "system Name=Value" with no quotes. Their position in the list
        // is part of the comparison.
        for (const auto& s : strings->SystemStrings) out << "system " + s.Name + "=" + s.Value;
        for (const auto& s : strings->UserStrings) out << "user " + s.Name + "=" + s.Value;
    }
    for (const auto& node : config.fScheduler->children()) {
        // The caption line is written before the node's data is checked, so a node without TTask
        // data still appears, and an added or renamed node shows up in the diff.
        out << QStringLiteral("task node %1").arg(node->caption());
        if (const auto* t = node->dataAs<TTask>()) dumpTask(out, *t, node->caption());
    }
    if (const auto* c = config.fIncomingCallsSettings->dataAs<TIncomingCalls>()) {
        Lines(out, QStringLiteral("calls"))
            .f("CSDAbonentsGroup", c->CSDAbonentsGroup)
            .f("RequestdelayWhenCSD", c->RequestdelayWhenCSD)
            .f("ComTimeout", c->ComTimeout)
            .f("VoiceCommand", c->VoiceCommand)
            .f("portId", c->portId)
            .f("portAdditionalInfo", c->portAdditionalInfo);
    }
    if (const auto* w = config.fRemoteComPort->dataAs<TRemoteComPortSettings>()) {
        Lines(out, QStringLiteral("web"))
            .f("UseRemoteComPort", w->UseRemoteComPort)
            .f("ConnectionType", w->ConnectionType)
            .f("RemoteComPortAbonentsGroup", w->RemoteComPortAbonentsGroup)
            .f("CancelConnectionInMins", w->CancelConnectionInMins)
            .f("PreserveConnectionIfMonitoring", w->PreserveConnectionIfMonitoring)
            .f("SendSMSConnectionStatus", w->SendSMSConnectionStatus);
    }
    // Recipients come last and are read without any null check.
    dumpRecipients(out, config.recipients());
    return out;
}

// Walks up to the length of the longer list, fills the shorter side with "(none)", and returns the
// first unequal pair as "actual | expected". Example: actual ["a","b"] and expected ["a","b","c"]
// give "(none) | c". Equal lists, including two empty ones, give an empty string.
std::string firstDifference(const QStringList& actual, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::max(actual.size(), expected.size()); ++i) {
        const QString a = actual.value(i, QStringLiteral("(none)"));
        const QString e = expected.value(i, QStringLiteral("(none)"));
        if (a != e) return (a + QStringLiteral(" | ") + e).toStdString();
    }
    return {};
}

// Dumps both configurations in full but reports only the first differing line. Later differences
// show up once that one is resolved.
std::string settingsDifference(const Configuration& actual, const Configuration& expected)
{
    return firstDifference(dumpSettingsParts(actual), dumpSettingsParts(expected));
}

}  // namespace telmara::test
