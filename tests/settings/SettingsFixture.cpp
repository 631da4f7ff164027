/*
 * Builds a configuration in which each field that SettingsDump lists carries a distinctive value,
 * along with an action list covering a range of action types. richConfiguration fills in place the
 * GSM, system, strings, incoming-call and remote-port records that a new Configuration already
 * holds. It also swaps in a new GPIO record, adds two scheduler tasks, and adds three subscribers
 * and two groups. Cross-references are kept consistent: the group ids used by tasks and actions
 * exist, action targets name the pins and task built here, and the GPIO layout comes from the
 * modem model set in the system settings. Several strings hold non-ASCII characters.
 */
#include "SettingsFixture.h"

#include "model/CommRecords.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"

namespace telmara::test {

namespace {

void setGsm(TGSMSettings& g)
{
    g.pinCode = QStringLiteral("1234");
    g.RegisterAutomatically = false;
    g.ManualLAI = QStringLiteral("25099");
    g.useGPRS = true;
    g.useCustomGPRSSettings = true;
    g.gprsAPN = QStringLiteral("apn.example");
    g.gprsLogin = QStringLiteral("login");
    g.gprsPassword = QStringLiteral("pass");
    g.gprsDNS = QStringLiteral("8.8.4.4");
    g.DoNotUseInRoaming = true;
    g.SendSMSThatInRoaming = true;
    g.SelfNumber = QStringLiteral("+70000000001");
    g.RAT = TRAT::rat3G;
    g.useGeolocation = true;
}

// Sets each field that dumpSystemSettings lists. TimeZoneStartDay holds a negative value, so the
// field's sign is part of the comparison.
void setSystem(TSystemSettings& s)
{
    // This model must match the one passed to buildGpioSettings in richGpio, so the GPIO layout
    // fits the modem the system settings name.
    s.ModemModel = TModemModel::TModem_KA50_ZEL;
    s.TimeSyncSource = TTimeSync::spSms;
    s.TimeZoneSelectedStandard = QStringLiteral("Test Standard Time");
    s.TimeZoneRawOffset = 10800000;
    s.TimeZoneStartMonth = 2;
    s.TimeZoneStartDay = -1;
    s.TimeZoneStartDayOfWeek = 1;
    s.TimeZoneStartTime = 7200000;
    s.TimeZoneEndMonth = 9;
    s.TimeZoneEndDay = 4;
    s.TimeZoneEndDayOfWeek = 7;
    s.TimeZoneEndTime = 10800000;
    s.TimeZoneDstSavings = 1800000;
    s.SystemAbonentsGroup = 2;
    s.MessageSendDelay = 11;
    s.IgnoreControlMessageTime = 13;
    s.Transliterate = true;
    s.NTPServer = QStringLiteral("ntp.example");
    s.DTSyncStatusMessage = TDTSyncStatusMessage::dtMessageStartError;
    s.DoNotSendSmsAtStart = true;
    s.UseMessagesPrefix = true;
    s.MessagesPrefix = QStringLiteral("[X]");
    s.UseCommonPrefix = false;
    s.SendEmailHost = QStringLiteral("smtp.example");
    s.SendEmailPort = 465;
    s.SendEmailSSL = true;
    s.EmailUser = QStringLiteral("user@example");
    s.EmailPassword = QStringLiteral("mailpw");
    s.ReceiveEmail = true;
    s.ReceiveEmailHost = QStringLiteral("imap.example");
    s.ReceiveEmailPort = 993;
    s.ReceiveEmailSSL = true;
    s.ReceiveEmailSmtp = true;
    s.TelegramBotAPIKey = QStringLiteral("123:abc");
    s.TelegramBotReceive = true;
    s.DevicePwd = QStringLiteral("s3cret");
    s.SendMessagesBehaviour = TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority;
    s.SendWayPriority1 = 1;
    s.SendWayPriority2 = 2;
    s.SendWayPriority3 = 4;
}

// Starts from the model's pin layout and overrides two pins. Indexing gpio[0] and gpio[1] needs a
// layout with at least two pins. Pin 0 is an input named "Door" whose first action compares
// "[gpio.Door]". Pin 1 is an output named "Lamp", the name that everyKindOfAction's set-output
// action targets.
std::unique_ptr<TGPIOSettings> richGpio()
{
    auto g = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
    g->askGroup = 3;
    TPinConfig& in = g->gpio[0];
    in.selectedConfig = TGPIOConfigType::gpioInput;
    in.Alias = QStringLiteral("door contact");
    in.NameAsInput = QStringLiteral("Door");
    in.Delay = 250;
    in.Podtyazhka = true;
    in.StoreOption = TStoreOption::soDoNotSave;
    in.DecimalPlaces = 3;
    in.Actions = everyKindOfAction(QStringLiteral("[gpio.Door]"));
    TPinConfig& out = g->gpio[1];
    out.selectedConfig = TGPIOConfigType::gpioOutput;
    out.Alias = QStringLiteral("lamp");
    out.NameAsOutput = QStringLiteral("Lamp");
    out.StartValue = 1;
    out.ImpulseOutput = true;
    out.Delay = 500;
    out.StoreOption = TStoreOption::soInherit;
    // append() returns the new element by reference, so these fields are set on the stored action
    // itself.
    TSchedEventAction& a = out.Actions.append();
    a.ActionType = TTaskType::tsReboot;
    a.ExtraConditionOptions = {TExtraConditionOption::ecoOnlyLeadingEdge};
    return g;
}

// Holds the field values both tasks share. RepeatInterval is 5000000000, more than 32 bits can
// hold, and the start time is 23:59:58. Callers override whatever should differ.
std::unique_ptr<TTask> task(const QString& name)
{
    auto t = std::make_unique<TTask>();
    t->TaskName = name;
    t->TaskAlias = name + QStringLiteral("-alias");
    t->IsActive = true;
    t->StartType = TTaskStart::tsStartAt;
    t->EveryDayOfWeek = 0x55;
    t->RepeatInterval = 5000000000LL;
    t->StartPoint = TStartPoint::spExactTime;
    t->StartTimeHH = 23;
    t->StartTimeMM = 59;
    t->StartTimeSS = 58;
    t->TaskRepeatKind = TTaskRepeat::trEveryMinute;
    t->TaskOptions = {};
    t->ReceiveFromGroup = 3;
    return t;
}

// The node caption is the task name, which dumpSettingsParts uses as the line prefix. The node
// takes ownership of the task. Tasks are appended in call order, which is also the order they are
// dumped in.
void addTask(Configuration& config, std::unique_ptr<TTask> t)
{
    auto node = std::make_unique<TreeNode>(TNodeType::ntTask, t->TaskName, image::Task);
    node->setOwnedData(std::move(t));
    config.fScheduler->appendChild(std::move(node));
}

}  // namespace

// Returns a list with one action per kind built below, each with its own set of fields filled.
// dumpActions numbers them action0, action1 and so on, in this fixed order. ownerRef becomes the
// first action's WhatToCompare, so a caller can point it at its own tag.
SchedEventActions everyKindOfAction(const QString& ownerRef)
{
    SchedEventActions list;
    const auto leading = TExtraConditionOptions{TExtraConditionOption::ecoOnlyLeadingEdge};

    TSchedEventAction& message = list.append();
    message.UseCondition = true;
    message.WhatToCompare = ownerRef;
    message.Comparation = 7;
    message.CompareWithVal1 = QStringLiteral("1");
    message.CompareWithVal2 = QStringLiteral("9");
    message.SecondCondition = 1;
    message.WhatToCompare2 = QStringLiteral("[var.Level]");
    message.Comparation2 = 6;
    message.CompareWithVal3 = QStringLiteral("2");
    message.CompareWithVal4 = QStringLiteral("[var.Max]");
    message.DelayCondition = 30;
    message.ActionType = TTaskType::tsSendMessageToGroup;
    message.AlarmText = QStringLiteral("Alarm ∆");
    message.SendImmediately = true;
    message.AlarmGroup = 3;
    // Two send channels at once, so the set's byte holds more than one bit.
    message.sendByOption = {TSendByOption::sboBySms, TSendByOption::sboByTelegram};
    message.msgReceivers = TMessageReceivers::mrInitiatorAndAbGroup;
    // Set explicitly to the empty set, unlike the later actions, which carry the leading-edge
    // option.
    message.ExtraConditionOptions = {};

    TSchedEventAction& setVar = list.append();
    setVar.ActionType = TTaskType::tsSetVariable;
    setVar.TagToSet = QStringLiteral("[var.A]");
    setVar.ValueToSet = QStringLiteral("[var.B]+1");

    TSchedEventAction& output = list.append();
    output.UseCondition = true;
    output.WhatToCompare = QStringLiteral("[Dev.Other]");
    output.Comparation = 2;
    output.CompareWithVal1 = QStringLiteral("5");
    output.ActionType = TTaskType::tsSetOutput;
    output.OutputToSet = QStringLiteral("[gpio.Lamp]");
    output.ValueToSet = QStringLiteral("1");
    output.ExtraConditionOptions = leading;

    TSchedEventAction& command = list.append();
    command.ActionType = TTaskType::tsExecCommand;
    command.CommandName = QStringLiteral("[Dev.Start]");
    command.ExtraConditionOptions = leading;

    TSchedEventAction& setString = list.append();
    setString.UseCondition = true;
    setString.WhatToCompare = QStringLiteral("[str.S]");
    setString.ActionType = TTaskType::tsSetString;
    setString.TagToSet = QStringLiteral("[str.S]");
    setString.ValueToSet = QStringLiteral("text");
    setString.ExtraConditionOptions = leading;

    TSchedEventAction& parse = list.append();
    parse.ActionType = TTaskType::tsParseString;
    parse.StringTagToParse = QStringLiteral("[str.In]");
    parse.SubStringToSeek = QStringLiteral("T=");
    parse.ParseStringOptions = {TParseStringOption::psoAfterSubString,
                                TParseStringOption::psoIsInteger};
    parse.ChosenSubStringNr = 2;
    parse.NumVariableToSet = QStringLiteral("[var.T]");
    parse.ExtraConditionOptions = leading;

    TSchedEventAction& ussd = list.append();
    ussd.ActionType = TTaskType::tsSendUSSD;
    ussd.CommandName = QStringLiteral("*100#");
    ussd.ValueToSet = QStringLiteral("[str.Balance]");
    ussd.ExtraConditionOptions = leading;

    // The reboot and web-server actions carry nothing beyond their type and the leading-edge
    // option.
    for (TTaskType bare : {TTaskType::tsReboot, TTaskType::tsWebServer}) {
        TSchedEventAction& a = list.append();
        a.ActionType = bare;
        a.ExtraConditionOptions = leading;
    }

    TSchedEventAction& runTask = list.append();
    runTask.UseCondition = true;
    runTask.WhatToCompare = QStringLiteral("[var.Go]");
    runTask.SecondCondition = 2;
    runTask.WhatToCompare2 = QStringLiteral("[var.Stop]");
    runTask.Comparation2 = 1;
    runTask.CompareWithVal3 = QStringLiteral("0");
    runTask.ActionType = TTaskType::tsExecuteTask;
    // Names the second task that richConfiguration adds.
    runTask.CommandName = QStringLiteral("[Beta]");
    runTask.ExtraConditionOptions = leading;
    return list;
}

// setGsm, setSystem and the strings, calls and remote-port edits dereference records that the new
// Configuration provides itself. Only the GPIO record is replaced.
std::unique_ptr<Configuration> richConfiguration()
{
    auto config = std::make_unique<Configuration>();
    Recipients& r = config->recipients();
    // Three subscribers with ids 0 to 2. The groups below list them by id ("0,2" and "1"). Group
    // ids 2 and 3 are the ones the tasks, actions and the system, calls and remote-port settings
    // refer to.
    r.AppendAbonent(0, QStringLiteral("Ann"), QStringLiteral("+7001"), false,
                    QStringLiteral("ann@example"), true, QStringLiteral("@ann"), true, true);
    r.AppendAbonent(1, QStringLiteral("Bob"), QStringLiteral("+7002"), true, {}, false, {}, false,
                    false);
    r.AppendAbonent(2, QStringLiteral("Кира"), {}, true, QStringLiteral("k@example"), true, {},
                    false, true);
    r.AppendAbonentGroup(2, QStringLiteral("Ops"), QStringLiteral("0,2"));
    r.AppendAbonentGroup(3, QStringLiteral("Night"), QStringLiteral("1"));

    setGsm(*config->fGSMSettings->dataAs<TGSMSettings>());
    setSystem(*config->systemSettings());
    config->replaceGpioSettings(richGpio());

    auto* strings = config->fStrings->dataAs<TModemStrings>();
    // Overwrites only the first system string, so at least one must already exist. The user
    // strings are replaced outright.
    strings->SystemStrings[0].Value = QStringLiteral("Roaming!");
    strings->UserStrings = {{QStringLiteral("U1"), QStringLiteral("v1")},
                            {QStringLiteral("Ünï"), QStringLiteral("ж")}};

    auto alpha = task(QStringLiteral("Alpha"));
    // Alpha gets a default-constructed ownerRef, so its first action's WhatToCompare differs from
    // the copy on GPIO pin 0.
    alpha->Actions = everyKindOfAction({});
    addTask(*config, std::move(alpha));
    auto beta = task(QStringLiteral("Beta"));
    beta->IsActive = false;
    beta->TaskOptions = {TTaskOption::toExecuteScheduled};
    beta->ReceiveFromGroup = 2;
    addTask(*config, std::move(beta));

    auto* calls = config->fIncomingCallsSettings->dataAs<TIncomingCalls>();
    calls->CSDAbonentsGroup = 3;
    calls->RequestdelayWhenCSD = 7;
    calls->ComTimeout = 2500;
    calls->VoiceCommand = QStringLiteral("[Dev.Start]");
    // portId is stored as the enum's ordinal number.
    calls->portId = ord(TPortId::piTCP);
    calls->portAdditionalInfo = QStringLiteral("10.1.1.1:4001");

    auto* web = config->fRemoteComPort->dataAs<TRemoteComPortSettings>();
    web->UseRemoteComPort = true;
    web->ConnectionType = 2;
    web->RemoteComPortAbonentsGroup = 3;
    web->CancelConnectionInMins = 15;
    web->PreserveConnectionIfMonitoring = false;
    // The flag set is built from a raw byte, and dumpSettingsParts prints it again through
    // toByte().
    web->SendSMSConnectionStatus = TConnectionStatusSendSMSReactions::fromByte(0x1F);
    return config;
}

}  // namespace telmara::test
