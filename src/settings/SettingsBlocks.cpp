/*
 * Writes and reads the modem's settings records (GSM, system, incoming calls and web server
 * connection) held in the configuration's tree nodes. Each writer opens a "Block", writes
 * BlockType and then the record's fields in a fixed order. Each reader reads the same fields in
 * the same order back into the record. The system block nests Email, Telegram and More elements,
 * which its reader opens by position. On writing, group ids become list positions through
 * WriteContext::groupRef, which may reset the record's id to 0. On reading, the stored values are
 * kept as read. Some writers change the record itself before writing it.
 */
#include "SettingsBlocks.h"

#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/SettingsRecords.h"
#include "model/TimeZoneList.h"

namespace telmara {

namespace {

// The daylight-saving amount the modem assumes when a zone has none.
constexpr std::int32_t kDefaultDstSavings = 3600000;
// The highest ModemModel byte that readSystemSettingsBlock accepts; 6, for example, is rejected.
constexpr std::uint8_t kLastKnownModel = 5;

// A plain cast: the byte becomes the enum value as it stands.
template <typename E>
E enumFrom(std::uint8_t value)
{
    return static_cast<E>(value);
}

// Resolves a settings node to its record. Throws ModelError when the node is null or dataAs yields
// no record of type T.
template <typename T>
T& recordOf(TreeNode* node)
{
    T* rec = node ? node->dataAs<T>() : nullptr;
    if (!rec) throw ModelError(QStringLiteral("The configuration has no settings node"));
    return *rec;
}

// Nested inside the system block. readEmail opens it by position, so it must stay right after
// UseCommonPrefix on both sides.
void writeEmail(DocumentWriter& out, const TSystemSettings& s)
{
    out.openElement("Email");
    out.writeText("SendEmailHost", s.SendEmailHost);
    out.writeUInt16("SendEmailPort", s.SendEmailPort);
    out.writeBool("SendEmailSSL", s.SendEmailSSL);
    out.writeText("EmailUser", s.EmailUser);
    out.writeText("EmailPassword", s.EmailPassword);
    out.writeBool("ReceiveEmail", s.ReceiveEmail);
    out.writeText("ReceiveEmailHost", s.ReceiveEmailHost);
    out.writeUInt16("ReceiveEmailPort", s.ReceiveEmailPort);
    out.writeBool("ReceiveEmailSSL", s.ReceiveEmailSSL);
    out.writeBool("ReceiveEmailSmtp", s.ReceiveEmailSmtp);
    out.closeElement();
}

void readEmail(DocumentReader& in, TSystemSettings& s)
{
    // Opens the next element without checking its name.
    in.openElement();
    s.SendEmailHost = in.readText("SendEmailHost");
    s.SendEmailPort = in.readUInt16("SendEmailPort");
    s.SendEmailSSL = in.readBool("SendEmailSSL");
    s.EmailUser = in.readText("EmailUser");
    s.EmailPassword = in.readText("EmailPassword");
    s.ReceiveEmail = in.readBool("ReceiveEmail");
    s.ReceiveEmailHost = in.readText("ReceiveEmailHost");
    s.ReceiveEmailPort = in.readUInt16("ReceiveEmailPort");
    s.ReceiveEmailSSL = in.readBool("ReceiveEmailSSL");
    s.ReceiveEmailSmtp = in.readBool("ReceiveEmailSmtp");
    in.closeElement();
}

// The first of the names an older document may use; the written name when none is there.
std::string_view presentName(const DocumentReader& in,
                             std::initializer_list<std::string_view> names)
{
    // Example: a document holding only "SMSSendDelay" is read by that name. One holding neither
    // falls back to the first listed name.
    const std::string_view found = in.firstPresentName(names);
    return found.empty() ? *names.begin() : found;
}

}  // namespace

void writeGsmSettingsBlock(WriteContext& ctx)
{
    const auto& g = recordOf<TGSMSettings>(ctx.config.fGSMSettings);
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntGSMSettings));
    // The PIN and manual LAI are trimmed on writing only; readGsmSettingsBlock stores them as
    // read.
    out.writeText("pinCode", g.pinCode.trimmed());
    out.writeBool("RegisterAutomatically", g.RegisterAutomatically);
    out.writeText("ManualLAI", g.ManualLAI.trimmed());
    out.writeBool("useGPRS", g.useGPRS);
    out.writeBool("useCustomGPRSSettings", g.useCustomGPRSSettings);
    out.writeText("gprsAPN", g.gprsAPN);
    out.writeText("gprsLogin", g.gprsLogin);
    out.writeText("gprsPassword", g.gprsPassword);
    out.writeText("gprsDNS", g.gprsDNS);
    out.writeBool("DoNotUseInRoaming", g.DoNotUseInRoaming);
    out.writeBool("SendSMSThatInRoaming", g.SendSMSThatInRoaming);
    out.writeText("SelfNumber", g.SelfNumber);
    out.writeUInt8("RAT", ord(g.RAT));
    out.writeBool("useGeolocation", g.useGeolocation);
    out.closeElement();
}

void readGsmSettingsBlock(ReadContext& ctx)
{
    auto& g = recordOf<TGSMSettings>(ctx.config.fGSMSettings);
    DocumentReader& in = ctx.in;
    g.pinCode = in.readText("pinCode");
    g.RegisterAutomatically = in.readBool("RegisterAutomatically");
    g.ManualLAI = in.readText("ManualLAI");
    g.useGPRS = in.readBool("useGPRS");
    g.useCustomGPRSSettings = in.readBool("useCustomGPRSSettings");
    g.gprsAPN = in.readText("gprsAPN");
    g.gprsLogin = in.readText("gprsLogin");
    g.gprsPassword = in.readText("gprsPassword");
    g.gprsDNS = in.readText("gprsDNS");
    g.DoNotUseInRoaming = in.readBool("DoNotUseInRoaming");
    g.SendSMSThatInRoaming = in.readBool("SendSMSThatInRoaming");
    g.SelfNumber = in.readText("SelfNumber");
    g.RAT = enumFrom<TRAT>(in.readUInt8("RAT"));
    g.useGeolocation = in.readBool("useGeolocation");
}

void writeSystemSettingsBlock(WriteContext& ctx)
{
    auto& s = recordOf<TSystemSettings>(ctx.config.fSystemSettings);
    // With a zone list, the clock fields are recomputed in the configuration's own record, so
    // saving changes that record.
    if (ctx.options.timeZones) applyTimeZoneFields(s, *ctx.options.timeZones);
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntSystemSettings));
    out.writeUInt8("ModemModel", ord(s.ModemModel));
    out.writeUInt8("TimeSyncSource", ord(s.TimeSyncSource));
    out.writeText("TimeZoneSelectedStandard", s.TimeZoneSelectedStandard);
    out.writeInt32("TimeZoneRawOffset", s.TimeZoneRawOffset);
    out.writeInt32("TimeZoneStartMonth", s.TimeZoneStartMonth);
    out.writeInt32("TimeZoneStartDay", s.TimeZoneStartDay);
    out.writeInt32("TimeZoneStartDayOfWeek", s.TimeZoneStartDayOfWeek);
    out.writeInt32("TimeZoneStartTime", s.TimeZoneStartTime);
    out.writeInt32("TimeZoneEndMonth", s.TimeZoneEndMonth);
    out.writeInt32("TimeZoneEndDay", s.TimeZoneEndDay);
    out.writeInt32("TimeZoneEndDayOfWeek", s.TimeZoneEndDayOfWeek);
    out.writeInt32("TimeZoneEndTime", s.TimeZoneEndTime);
    // Applies on writing only: a value below 1, such as 0, is written as kDefaultDstSavings while
    // the record keeps its 0.
    out.writeInt32("TimeZoneDstSavings",
                   s.TimeZoneDstSavings < 1 ? kDefaultDstSavings : s.TimeZoneDstSavings);
    out.writeUInt16("MessageSendDelay", s.MessageSendDelay);
    // Stored as the group's list position. An id that names no group is written as 0, and the
    // record's field is reset to 0 as well.
    out.writeUInt16("SystemAbonentsGroup", ctx.groupRef(s.SystemAbonentsGroup));
    out.writeUInt16("IgnoreControlMessageTime", s.IgnoreControlMessageTime);
    out.writeBool("Transliterate", s.Transliterate);
    out.writeText("NTPServer", s.NTPServer);
    // A placeholder byte that keeps the following fields in place; the reader skips it.
    out.writeUInt8("reserved", 0);
    out.writeUInt8("DTSyncStatusMessage", ord(s.DTSyncStatusMessage));
    out.writeBool("DoNotSendSmsAtStart", s.DoNotSendSmsAtStart);
    out.writeBool("UseMessagesPrefix", s.UseMessagesPrefix);
    out.writeText("MessagesPrefix", s.MessagesPrefix);
    out.writeBool("UseCommonPrefix", s.UseCommonPrefix);
    writeEmail(out, s);
    out.openElement("Telegram");
    out.writeText("TelegramBotAPIKey", s.TelegramBotAPIKey);
    out.writeBool("TelegramBotReceive", s.TelegramBotReceive);
    out.closeElement();
    out.openElement("More");
    out.writeText("DevicePwd", s.DevicePwd);
    out.writeUInt8("SendMessagesBehaviour", ord(s.SendMessagesBehaviour));
    out.writeUInt8("SendWayPriority1", s.SendWayPriority1);
    out.writeUInt8("SendWayPriority2", s.SendWayPriority2);
    out.writeUInt8("SendWayPriority3", s.SendWayPriority3);
    out.closeElement();
    out.closeElement();
}

void readSystemSettingsBlock(ReadContext& ctx, TSystemSettings& s)
{
    DocumentReader& in = ctx.in;
    // The model is checked before anything is assigned. An unsupported model such as 6 therefore
    // throws with the target record untouched.
    const std::uint8_t model = in.readUInt8("ModemModel");
    if (model > kLastKnownModel) throw UserError(QStringLiteral("Unsupported model"));
    s.ModemModel = enumFrom<TModemModel>(model);
    s.TimeSyncSource = enumFrom<TTimeSync>(in.readUInt8("TimeSyncSource"));
    s.TimeZoneSelectedStandard = in.readText("TimeZoneSelectedStandard");
    s.TimeZoneRawOffset = in.readInt32("TimeZoneRawOffset");
    s.TimeZoneStartMonth = in.readInt32("TimeZoneStartMonth");
    s.TimeZoneStartDay = in.readInt32("TimeZoneStartDay");
    s.TimeZoneStartDayOfWeek = in.readInt32("TimeZoneStartDayOfWeek");
    s.TimeZoneStartTime = in.readInt32("TimeZoneStartTime");
    s.TimeZoneEndMonth = in.readInt32("TimeZoneEndMonth");
    s.TimeZoneEndDay = in.readInt32("TimeZoneEndDay");
    s.TimeZoneEndDayOfWeek = in.readInt32("TimeZoneEndDayOfWeek");
    s.TimeZoneEndTime = in.readInt32("TimeZoneEndTime");
    s.TimeZoneDstSavings = in.readInt32("TimeZoneDstSavings");
    // Older documents may use SMSSendDelay, so presentName picks whichever name is present.
    s.MessageSendDelay = in.readUInt16(presentName(in, {"MessageSendDelay", "SMSSendDelay"}));
    // The stored position is kept as the id; it is not mapped back through the group list.
    s.SystemAbonentsGroup = in.readUInt16("SystemAbonentsGroup");
    s.IgnoreControlMessageTime =
        in.readUInt16(presentName(in, {"IgnoreControlMessageTime", "IgnoreControlSMSTime"}));
    s.Transliterate = in.readBool("Transliterate");
    s.NTPServer = in.readText("NTPServer");
    // Read and discarded to step past the placeholder byte.
    in.readUInt8("reserved");
    s.DTSyncStatusMessage = enumFrom<TDTSyncStatusMessage>(
        in.readUInt8(presentName(in, {"DTSyncStatusSMS", "DTSyncStatusMessage"})));
    s.DoNotSendSmsAtStart = in.readBool("DoNotSendSmsAtStart");
    s.UseMessagesPrefix = in.readBool("UseMessagesPrefix");
    // These defaults apply to documents that lack the fields.
    s.MessagesPrefix = in.readText("MessagesPrefix", QStringLiteral("[%DEVICENAME%]"));
    s.UseCommonPrefix = in.readBool("UseCommonPrefix", true);
    readEmail(in, s);
    // Telegram and then More, each opened by position, so their order must match the writer's.
    in.openElement();
    s.TelegramBotAPIKey = in.readText("TelegramBotAPIKey");
    s.TelegramBotReceive = in.readBool("TelegramBotReceive");
    in.closeElement();
    in.openElement();
    // A missing password falls back to the program defaults, the same value readDevicePassword
    // returns for a document without this block.
    s.DevicePwd = in.readText("DevicePwd", ctx.options.defaults.devicePassword);
    s.SendMessagesBehaviour =
        enumFrom<TSendMessagesBehaviour>(in.readUInt8("SendMessagesBehaviour"));
    // Fallback priorities for documents without these fields.
    s.SendWayPriority1 = in.readUInt8("SendWayPriority1", 4);
    s.SendWayPriority2 = in.readUInt8("SendWayPriority2", 1);
    s.SendWayPriority3 = in.readUInt8("SendWayPriority3", 2);
    in.closeElement();
}

void writeIncomingCallsBlock(WriteContext& ctx)
{
    auto& c = recordOf<TIncomingCalls>(ctx.config.fIncomingCallsSettings);
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntIncomingCalls));
    out.writeUInt16("CSDAbonentsGroup", ctx.groupRef(c.CSDAbonentsGroup));
    out.writeUInt16("RequestdelayWhenCSD", c.RequestdelayWhenCSD);
    out.writeUInt16("ComTimeout", c.ComTimeout);
    out.writeText("voiceCommand", c.VoiceCommand);
    out.writeUInt8("PortId", c.portId);
    // PortAdditionalInfo exists only for TCP. readIncomingCallsBlock tests the same condition, so
    // the two must change together.
    if (c.portId == ord(TPortId::piTCP)) out.writeText("PortAdditionalInfo", c.portAdditionalInfo);
    out.closeElement();
}

void readIncomingCallsBlock(ReadContext& ctx)
{
    auto& c = recordOf<TIncomingCalls>(ctx.config.fIncomingCallsSettings);
    DocumentReader& in = ctx.in;
    c.CSDAbonentsGroup = in.readUInt16("CSDAbonentsGroup");
    c.RequestdelayWhenCSD = in.readUInt16("RequestdelayWhenCSD");
    c.ComTimeout = in.readUInt16("ComTimeout");
    c.VoiceCommand = in.readText("voiceCommand");
    c.portId = in.readUInt8("PortId");
    // Cleared first so that a non-TCP port does not keep the info of an earlier record.
    c.portAdditionalInfo.clear();
    if (c.portId == ord(TPortId::piTCP)) c.portAdditionalInfo = in.readText("PortAdditionalInfo");
}

void writeWebServerBlock(WriteContext& ctx)
{
    auto& w = recordOf<TRemoteComPortSettings>(ctx.config.fRemoteComPort);
    // When the remote port is unused, the record's own ConnectionType is forced to 1 before
    // writing, so saving changes the configuration.
    if (!w.UseRemoteComPort) w.ConnectionType = 1;
    DocumentWriter& out = ctx.out;
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntRemoteComPort));
    out.writeBool("UseRemote", w.UseRemoteComPort);
    out.writeUInt8("ConnectionType", w.ConnectionType);
    out.writeUInt16("AbonentsGroup", ctx.groupRef(w.RemoteComPortAbonentsGroup));
    out.writeUInt16("CancelConnectionInMins", w.CancelConnectionInMins);
    out.writeBool("PreserveConnectionIfMonitoring", w.PreserveConnectionIfMonitoring);
    // The reactions are packed into one byte here and unpacked by fromByte on reading.
    out.writeUInt8("SendSMSConnectionStatus", w.SendSMSConnectionStatus.toByte());
    out.closeElement();
}

void readWebServerBlock(ReadContext& ctx)
{
    auto& w = recordOf<TRemoteComPortSettings>(ctx.config.fRemoteComPort);
    DocumentReader& in = ctx.in;
    w.UseRemoteComPort = in.readBool("UseRemote");
    w.ConnectionType = in.readUInt8("ConnectionType");
    // Kept as read; checkWebServerGroup validates it once the groups are loaded.
    w.RemoteComPortAbonentsGroup = in.readUInt16("AbonentsGroup");
    w.CancelConnectionInMins = in.readUInt16("CancelConnectionInMins");
    w.PreserveConnectionIfMonitoring = in.readBool("PreserveConnectionIfMonitoring");
    w.SendSMSConnectionStatus =
        TConnectionStatusSendSMSReactions::fromByte(in.readUInt8("SendSMSConnectionStatus"));
}

void checkWebServerGroup(Configuration& config)
{
    // With no node or no record of this type, there is nothing to check.
    auto* w =
        config.fRemoteComPort ? config.fRemoteComPort->dataAs<TRemoteComPortSettings>() : nullptr;
    if (w && !config.recipients().HaveSuchAbonentGroupID(w->RemoteComPortAbonentsGroup))
        w->RemoteComPortAbonentsGroup = 0;
}

}  // namespace telmara
