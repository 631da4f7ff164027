/*
 * Test helpers that write and read only the channel, variables and system-tags blocks of a
 * configuration, in short binary, long binary or XML form, and flatten the tag tree into text
 * lines so two configurations can be compared line by line. Writing goes through one lambda that
 * feeds the same block sequence to whichever writer the form selects. Reading goes through
 * readBlocks, which consumes the header fields and then dispatches each block on its type byte.
 * dumpTagTree walks the three subtrees in turn, giving one summary line per node and then one
 * "path.field=value" line per record field through the Fields builder. expectSameLines reports the
 * first line where a read-back dump differs from the written one.
 */
#include "TagBlocksSupport.h"

#include <gtest/gtest.h>

#include <bit>

#include "SettingsDump.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/TagRecords.h"
#include "settings/TagBlocks.h"
#include "settings/encoding/BinaryDocumentReader.h"
#include "settings/encoding/BinaryDocumentWriter.h"
#include "settings/encoding/XmlDocumentReader.h"
#include "settings/encoding/XmlDocumentWriter.h"

namespace telmara::test {

namespace {

// Each call to f appends one "prefix.name=value" line to a borrowed list and returns the builder,
// so calls chain. For example, prefix a/b with f("Name", QString("x")) appends a/b.Name="x". The
// list is held by reference, so each instance is used as a temporary within one statement while
// the caller's list lives on.
class Fields {
public:
    Fields(QStringList& out, QString prefix) : out_(out), prefix_(std::move(prefix)) {}
    template <typename T>
    Fields& f(const char* name, const T& value)
    {
        // The value text comes from the str overload chosen for T. Exact non-template matches
        // (QString, QStringList, bool, double, float, CommandValue) win over the templates, so
        // only other types reach the catch-all.
        out_ << prefix_ + u'.' + QLatin1String(name) + u'=' + str(value);
        return *this;
    }

private:
    // Quotes make an empty text visible as "" and keep leading or trailing spaces visible in the
    // line.
    static QString str(const QString& v) { return u'"' + v + u'"'; }
    // Items are joined by '|' inside brackets, e.g. {"a","b"} becomes [a|b].
    static QString str(const QStringList& v) { return u'[' + v.join(u'|') + u']'; }
    static QString str(bool v) { return v ? QStringLiteral("true") : QStringLiteral("false"); }
    // 17 significant digits print every distinct double differently, so 0.1 prints as
    // 0.10000000000000001 and a one-bit change in a read-back value gives a different line.
    static QString str(double v) { return QString::number(v, 'g', 17); }
    // 9 digits do the same for float: 0.1f prints as 0.100000001.
    static QString str(float v) { return QString::number(v, 'g', 9); }
    // The alternative held is tagged, so integer 5 (int:5) and real 5 (real:5) give different
    // lines. A text goes through the QString overload and comes out quoted, e.g. text:"max".
    static QString str(const CommandValue& v)
    {
        if (const auto* i = std::get_if<std::int64_t>(&v)) return QStringLiteral("int:%1").arg(*i);
        if (const auto* d = std::get_if<double>(&v)) return QStringLiteral("real:") + str(*d);
        return QStringLiteral("text:") + str(std::get<QString>(v));
    }
    // Each element goes through its own str overload, e.g. a vector holding integer 5 and text a
    // gives [int:5|text:"a"].
    template <typename T>
    static QString str(const std::vector<T>& v)
    {
        QStringList parts;
        for (const auto& item : v) parts << str(item);
        return u'[' + parts.join(u'|') + u']';
    }
    // A set is printed as the decimal value of toByte, so set contents are compared as one number.
    template <typename E>
    static QString str(const EnumSet<E>& v)
    {
        return QString::number(v.toByte());
    }
    // Catch-all: an enum prints its value cast to long long, any other type goes to
    // QString::number, and a type QString::number cannot take does not compile.
    template <typename T>
    static QString str(const T& v)
    {
        if constexpr (std::is_enum_v<T>)
            return QString::number(static_cast<long long>(v));
        else
            return QString::number(v);
    }

    QStringList& out_;
    QString prefix_;
};

// Lists the three community texts under p, then each USM user under p.usm0, p.usm1 and so on in
// vector order. Passwords are listed too, so a round trip that loses one changes the dump.
void dumpSecurity(QStringList& out, const QString& p, const TSnmpSecuritySettings& s)
{
    Fields(out, p)
        .f("read", s.readCommunity)
        .f("write", s.writeCommunity)
        .f("trap", s.trapCommunity);
    for (std::size_t i = 0; i < s.USM.size(); ++i) {
        const TUsmUser& u = s.USM[i];
        Fields(out, p + QStringLiteral(".usm%1").arg(i))
            .f("userName", u.userName)
            .f("authProtocol", u.authProtocol)
            .f("authPassword", u.authPassword)
            .f("privProtocol", u.privProtocol)
            .f("privPassword", u.privPassword)
            .f("read", u.read)
            .f("write", u.write)
            .f("traps", u.traps);
    }
}

// Covers the serial and TCP fields, the SNMP agent with its security and trap hosts, and the SNMP
// manager with its trap-receive and reaction settings. Agent and manager security both go through
// dumpSecurity, but under p.agent and p.manager, so their identical field names stay apart.
void dumpChannel(QStringList& out, const QString& p, const TCommChannelRec& c)
{
    Fields(out, p)
        .f("PortId", c.PortId)
        .f("PortSpeed", c.PortSpeed)
        .f("StopBit", c.StopBit)
        .f("DataBit", c.DataBit)
        .f("Parity", c.Parity)
        .f("flowControl", c.flowControl)
        .f("protocol", c.protocol)
        .f("RequestDelay", c.RequestDelay)
        .f("TCPHost", c.TCPHost)
        .f("TCPPort", c.TCPPort)
        .f("mSlaveID", c.mSlaveID)
        .f("mSlaveScaledTagsAreDouble", c.mSlaveScaledTagsAreDouble)
        .f("mSlaveUnknownValue", c.mSlaveUnknownValue);
    const auto& a = c.snmpAgentSettings;
    Fields(out, p + ".agent")
        .f("transportIsUdp", a.transportIsUdp)
        .f("v1", a.v1)
        .f("v2c", a.v2c)
        .f("v3", a.v3)
        .f("oidSuffix", a.oidSuffix);
    dumpSecurity(out, p + ".agent", a.snmpAgentSecuritySettings);
    // Trap hosts are numbered from 0 in vector order directly under p.trapN, not under p.agent,
    // e.g. the second host's port is listed as p.trap1.port.
    for (std::size_t i = 0; i < a.trapHosts.size(); ++i) {
        const TSnmpTrapHost& h = a.trapHosts[i];
        Fields(out, p + QStringLiteral(".trap%1").arg(i))
            .f("isActive", h.isActive)
            .f("hostName", h.hostName)
            .f("transportIsUDP", h.transportIsUDP)
            .f("port", h.port)
            .f("trapWay", h.trapWay)
            .f("retries", h.retries)
            .f("timeout", h.timeout);
    }
    // The manager's trap-receive and reaction sub-records are flattened into the one p.manager
    // group. None of their listed field names repeats one of the manager's own, so every line
    // stays distinct.
    const auto& m = c.snmpManagerSettings;
    const auto& t = m.snmpManagerTrapsReceiveSettings;
    const auto& r = m.snmpManagerCommunicationStatusChangedReaction;
    Fields(out, p + ".manager")
        .f("transportIsUdp", m.transportIsUdp)
        .f("snmpVersion", m.snmpVersion)
        .f("maxRetries", m.maxRetries)
        .f("snmpTimeout", m.snmpTimeout)
        .f("maxVariablesBind", m.maxVariablesBind)
        .f("trapsTransportIsUdp", t.trapsTransportIsUdp)
        .f("trapsListenPort", t.trapsListenPort)
        .f("receiveTrapsV1", t.receiveTrapsV1)
        .f("receiveTrapsV2", t.receiveTrapsV2)
        .f("receiveTrapsV3", t.receiveTrapsV3)
        .f("GenerateCommStopAlarm", r.GenerateCommStopAlarm)
        .f("GenerateCommStartAlarm", r.GenerateCommStartAlarm)
        .f("LostReaction", r.LostReaction)
        .f("AlarmCommGroup", r.AlarmCommGroup);
    dumpSecurity(out, p + ".manager", m.snmpManagerSecuritySettings);
}

void dumpDeviceTag(QStringList& out, const QString& p, const TDeviceTag& t)
{
    Fields(out, p)
        .f("device", t.DeviceRef ? t.DeviceRef->Name : QStringLiteral("<none>"))
        .f("UniqueId", t.UniqueId)
        .f("Name", t.Name)
        .f("Alias", t.Alias);
}

// Chooses the listing by the record's dynamic type, and the first cast that succeeds wins. If one
// listed type derives from another, the order of the branches decides which fields appear. A null
// record matches no branch and adds nothing; a non-null record of any other type adds a single
// p.record=<unknown> line.
void dumpRecord(QStringList& out, const QString& p, const Record* rec)
{
    if (const auto* c = dynamic_cast<const TCommChannelRec*>(rec)) {
        dumpChannel(out, p, *c);
    } else if (const auto* d = dynamic_cast<const TDeviceRec*>(rec)) {
        Fields(out, p)
            .f("Name", d->Name)
            .f("AskGroup", d->AskGroup)
            .f("ModBusID", d->ModBusID)
            .f("MBRegLength", d->MBRegLength)
            .f("MBBitLength", d->MBBitLength)
            .f("MBMaxRegsFun16", d->MBMaxRegsFun16)
            .f("MBMaxCoilsFun15", d->MBMaxCoilsFun15)
            .f("LostReaction", d->LostReaction)
            .f("AlarmCommGroup", d->AlarmCommGroup)
            .f("GenerateCommStopAlarm", d->GenerateCommStopAlarm)
            .f("GenerateCommStartAlarm", d->GenerateCommStartAlarm)
            .f("Reserved", d->Reserved)
            .f("TimeOut", d->TimeOut)
            .f("RetryNumber", d->RetryNumber);
    } else if (const auto* s = dynamic_cast<const TSnmpDevice*>(rec)) {
        Fields(out, p)
            .f("Name", s->Name)
            .f("AskGroup", s->AskGroup)
            .f("SnmpContext", s->SnmpContext)
            .f("SnmpEngineId", s->SnmpEngineId);
    } else if (const auto* g = dynamic_cast<const TValuesGroupRec*>(rec)) {
        Fields(out, p).f("Name", g->Name).f("StoreOption", g->StoreOption);
    } else if (const auto* vg = dynamic_cast<const TVariableGroup*>(rec)) {
        Fields(out, p).f("Name", vg->Name).f("StoreOption", vg->StoreOption);
    } else if (const auto* v = dynamic_cast<const TValueRec*>(rec)) {
        // Tag records first list the shared device-tag fields, then their own fields under the
        // same prefix, then the lines dumpActions builds for their actions.
        dumpDeviceTag(out, p, *v);
        Fields(out, p)
            .f("ReadFunc", v->ReadFunc)
            .f("ValueType", v->ValueType)
            .f("Reading", v->Reading)
            .f("Adress", v->Adress)
            .f("Options", v->Options)
            .f("IgnoreChange", v->IgnoreChange)
            .f("BitNum", v->BitNum)
            .f("ScaleCoef", v->ScaleCoef)
            .f("ScaleOffset", v->ScaleOffset)
            .f("NullValue", v->NullValue)
            .f("DecimalPlaces", v->DecimalPlaces)
            .f("Options2", v->Options2);
        out << dumpActions(v->Actions, p);
    } else if (const auto* sv = dynamic_cast<const TSNMPValue*>(rec)) {
        dumpDeviceTag(out, p, *sv);
        Fields(out, p)
            .f("Oid", sv->Oid)
            .f("ValueType", sv->ValueType)
            .f("Reading", sv->Reading)
            .f("Options", sv->Options)
            .f("IgnoreChange", sv->IgnoreChange)
            .f("BitNum", sv->BitNum)
            .f("ScaleCoef", sv->ScaleCoef)
            .f("ScaleOffset", sv->ScaleOffset)
            .f("DecimalPlaces", sv->DecimalPlaces)
            .f("Options2", sv->Options2);
        out << dumpActions(sv->Actions, p);
    } else if (const auto* cmd = dynamic_cast<const TCommandRec*>(rec)) {
        dumpDeviceTag(out, p, *cmd);
        Fields(out, p)
            .f("WriteFunc", cmd->WriteFunc)
            .f("ValueType", cmd->ValueType)
            .f("Adress", cmd->Adress)
            .f("ValsCount", cmd->ValsCount)
            .f("ReverseBytes", cmd->ReverseBytes)
            .f("ReverseWords", cmd->ReverseWords)
            .f("Values", cmd->Values)
            .f("AcceptGroup", cmd->AcceptGroup)
            .f("UseScaling", cmd->UseScaling)
            .f("ScaleMultiply", cmd->ScaleMultiply)
            .f("ScaleCoef", cmd->ScaleCoef)
            .f("CommandSendReaction", cmd->CommandSendReaction);
    } else if (const auto* sc = dynamic_cast<const TSnmpCommand*>(rec)) {
        dumpDeviceTag(out, p, *sc);
        Fields(out, p)
            .f("ValsCount", sc->ValsCount)
            .f("Oids", sc->Oids)
            .f("DataTypes", sc->DataTypes)
            .f("Values", sc->Values)
            .f("AcceptGroup", sc->AcceptGroup)
            .f("CommandSendReaction", sc->CommandSendReaction);
    } else if (const auto* var = dynamic_cast<const TVariableRec*>(rec)) {
        Fields(out, p)
            .f("UniqueId", var->UniqueId)
            .f("Name", var->Name)
            .f("Alias", var->Alias)
            .f("varType", var->varType)
            .f("StartValue", var->StartValue)
            .f("Options", var->Options)
            .f("IgnoreChange", var->IgnoreChange)
            .f("UseInitialValue", var->UseInitialValue)
            .f("Formula", var->Formula)
            .f("DecimalPlaces", var->DecimalPlaces)
            .f("VariableOptions", var->VariableOptions);
        out << dumpActions(var->Actions, p);
    } else if (const auto* common = dynamic_cast<const TVariablesCommon*>(rec)) {
        Fields(out, p).f("AskGroup", common->AskGroup).f("StoreOption", common->StoreOption);
    } else if (const auto* sys = dynamic_cast<const TSystemValueRec*>(rec)) {
        Fields(out, p)
            .f("UniqueId", sys->UniqueId)
            .f("Name", sys->Name)
            .f("Comment", sys->Comment)
            .f("ValueType", sys->ValueType)
            .f("Options", sys->Options)
            .f("DecimalPlaces", sys->DecimalPlaces)
            .f("Options2", sys->Options2);
        out << dumpActions(sys->Actions, p);
    } else if (const auto* sc2 = dynamic_cast<const TSystemCommandRec*>(rec)) {
        Fields(out, p)
            .f("UniqueID", sc2->UniqueID)
            .f("Name", sc2->Name)
            .f("Comment", sc2->Comment)
            .f("AcceptGroup", sc2->AcceptGroup)
            .f("CommandSendReaction", sc2->CommandSendReaction);
    } else if (const auto* tags = dynamic_cast<const TSystemTags*>(rec)) {
        Fields(out, p).f("AskGroup", tags->AskGroup);
    } else if (rec) {
        out << p + QStringLiteral(".record=<unknown>");
    }
}

// Visits root, then every node nextWithin(root) yields, until it returns null. Each node gets a
// summary line with its '/'-joined path, numeric type, image index and child count, followed by
// its record's field lines under that same path. A null root adds nothing.
void dumpSubtree(QStringList& out, const TreeNode* root)
{
    if (!root) return;
    for (const TreeNode* n = root; n; n = n->nextWithin(root)) {
        const QString path = n->path().join(u'/');
        out << QStringLiteral("%1 type=%2 image=%3 children=%4")
                   .arg(path)
                   .arg(static_cast<int>(n->type()))
                   .arg(n->imageIndex())
                   .arg(n->childCount());
        // Field lines come right after their node's summary line, so a difference in the dump
        // points at a specific node.
        dumpRecord(out, path, n->data());
    }
}

// Consumes the header fields in the order they were written and discards their values: the two
// version numbers, a checksum only when human() is false, and the time stamp. Then each block is
// opened, dispatched on its BlockType byte, and closed.
void readBlocks(Configuration& config, DocumentReader& in, const LoadOptions& options)
{
    ReadContext ctx{config, in, options, 0, nullptr, nullptr, {}};
    in.readUInt16("VersionPC");
    in.readUInt16("VersionModem");
    if (!in.human()) in.readUInt16("crc");
    in.readFloat64("DateTime");
    while (in.hasMoreBlocks()) {
        in.openElement();
        const auto type = static_cast<TNodeType>(in.readUInt8("BlockType"));
        // In ImportDevices mode only channel blocks are read. Variables and system-tags blocks,
        // like any other type, are skipped, and closeElement still runs so the reader moves on to
        // the next block.
        const bool importing = options.mode == LoadMode::ImportDevices;
        if (type == TNodeType::ntCommChannel)
            readChannelBlock(ctx);
        else if (type == TNodeType::ntVariables && !importing)
            readVariablesBlock(ctx);
        else if (type == TNodeType::ntSystemTags && !importing)
            readSystemTagsBlock(ctx);
        in.closeElement();
    }
}

}  // namespace

// The lambda fixes the block order: one block per child of fCommChannels in child order, then
// variables, then system tags, which is the sequence readBlocks expects. XML and short binary pass
// 6 to writeHeader and long binary passes 7. In every form, finish() returns the bytes.
QByteArray writeTagBlocks(Configuration& config, DocForm form, const SaveOptions& options)
{
    auto writeBlocks = [&](DocumentWriter& out) {
        WriteContext ctx{config, out, options};
        for (const auto& channel : config.fCommChannels->children())
            writeChannelBlock(ctx, *channel);
        writeVariablesBlock(ctx);
        writeSystemTagsBlock(ctx);
    };
    if (form == DocForm::Xml) {
        XmlDocumentWriter out;
        out.writeHeader(6, 0);
        writeBlocks(out);
        return out.finish();
    }
    // Any form other than Xml is binary; only BinaryLong turns on the long form.
    const bool longForm = form == DocForm::BinaryLong;
    BinaryDocumentWriter out(longForm);
    out.writeHeader(longForm ? 7 : 6, 0);
    writeBlocks(out);
    return out.finish();
}

// Both binary forms use the same reader constructor, which is given no short/long flag, only the
// bytes.
void readTagBlocks(Configuration& config, const QByteArray& bytes, DocForm form,
                   const LoadOptions& options)
{
    if (form == DocForm::Xml) {
        XmlDocumentReader in(bytes);
        readBlocks(config, in, options);
    } else {
        BinaryDocumentReader in(bytes);
        readBlocks(config, in, options);
    }
}

// Writes a short-binary header and one channel block with default SaveOptions, then drops the
// first 14 bytes of the finished output. The returned bytes therefore begin right after them, and
// the cut stays aligned only while the writer emits exactly 14 bytes before the block.
QByteArray channelBlockBytes(Configuration& config, TreeNode& channel)
{
    BinaryDocumentWriter out(false);
    out.writeHeader(6, 0);
    SaveOptions options;
    WriteContext ctx{config, out, options};
    writeChannelBlock(ctx, channel);
    return out.finish().mid(14);
}

// Lists the subtrees in the same order as the blocks are written: channels, variables, system
// tags. A null subtree root contributes no lines.
QStringList dumpTagTree(const Configuration& config)
{
    QStringList out;
    dumpSubtree(out, config.fCommChannels);
    dumpSubtree(out, config.fVariables);
    dumpSubtree(out, config.fSystemTags);
    return out;
}

// Compares pairwise up to the shorter list's length and stops at the first differing index
// (counted from 0) with a single failure that shows both texts. The size check runs only when that
// common part matches, so a list that is a prefix of the other fails on the size alone.
void expectSameLines(const QStringList& actual, const QStringList& expected)
{
    for (qsizetype i = 0; i < std::min(actual.size(), expected.size()); ++i) {
        if (actual[i] != expected[i]) {
            ADD_FAILURE() << "line " << i << "\n  read:    " << actual[i].toStdString()
                          << "\n  written: " << expected[i].toStdString();
            return;
        }
    }
    EXPECT_EQ(actual.size(), expected.size());
}

}  // namespace telmara::test
