// Tag blocks written and read back in every form, and devices imported into a configuration.

#include <gtest/gtest.h>

#include <bit>

#include "SettingsFixture.h"
#include "TagBlocksSupport.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/ModelError.h"
#include "model/PortTable.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"

using namespace telmara;
using test::DocForm;

namespace {

// The PortId that tcpChannel expects a freshly added channel to have.
constexpr std::uint8_t kTcp = 8;

// Recipient groups 2 and 3 are referenced by AskGroup, AcceptGroup and AlarmCommGroup fields
// below. Both the source and the read-back configuration get them, so those numbers mean the same
// in each.
void addGroups(Configuration& config)
{
    config.recipients().AppendAbonentGroup(2, QStringLiteral("Ops"), {});
    config.recipients().AppendAbonentGroup(3, QStringLiteral("Night"), {});
}

// The record is dereferenced without a check, so the node must be a channel.
TCommChannelRec& channelRec(TreeNode* channel)
{
    return *channel->dataAs<TCommChannelRec>();
}

// Adds a channel, checks its PortId and sets the protocol and host. The TCP port stays at its
// default, which is the 502 seen in the import captions.
TreeNode* tcpChannel(Configuration& config, TProtocol protocol)
{
    TreeNode* channel = TreeAdder(config).addChannel();
    EXPECT_EQ(channelRec(channel).PortId, kTcp);
    channelRec(channel).protocol = protocol;
    channelRec(channel).TCPHost = QStringLiteral("host");
    return channel;
}

// Returns the first direct child of the given type, or null when the device has none.
TreeNode* folderOf(TreeNode* device, TNodeType type)
{
    for (const auto& c : device->children())
        if (c->is(type)) return c.get();
    return nullptr;
}

// Sets the caption and, for whichever record type the node holds, its Name. The round trip
// compares both, so a caption alone would leave the dumps unequal.
void rename(TreeNode* node, const QString& name)
{
    node->setCaption(name);
    if (auto* tag = node->dataAs<TDeviceTag>()) tag->Name = name;
    if (auto* device = node->dataAs<TBasicDevice>()) device->Name = name;
    if (auto* group = node->dataAs<TValuesGroupRec>()) group->Name = name;
    if (auto* vg = node->dataAs<TVariableGroup>()) vg->Name = name;
    if (auto* var = node->dataAs<TVariableRec>()) var->Name = name;
}

// Adds a command under the folder and moves every field off its default. ValsCount is narrowed to
// one byte from the number of values, so callers pass at most 255.
TCommandRec& modbusCommand(Configuration& config, TreeNode* folder, const QString& name,
                           std::uint8_t type, std::vector<CommandValue> values)
{
    TreeNode* node = mainTreeAddCmd(config, folder);
    rename(node, name);
    auto& c = *node->dataAs<TCommandRec>();
    c.WriteFunc = 16;
    c.ValueType = type;
    c.Adress = 4000;
    c.ValsCount = static_cast<std::uint8_t>(values.size());
    c.Values = std::move(values);
    c.ReverseBytes = c.ReverseWords = true;
    c.AcceptGroup = 3;
    c.UseScaling = c.ScaleMultiply = true;
    c.ScaleCoef = 0.1;
    c.CommandSendReaction = TResultSendReaction::rsrSendInAnyCase;
    return c;
}

// A device "Pump" with every Modbus field set, and a value "Flow" at the edges of its fields:
// address 65535, all option bits, 16 decimal places. Its values folder also holds value groups
// nested two deep with different store options, a variable group and a loose variable.
void fillModbusChannel(Configuration& config, TreeNode* channel)
{
    TreeNode* pump = TreeAdder(config).addDevice(channel);
    rename(pump, QStringLiteral("Pump"));
    auto& d = *pump->dataAs<TDeviceRec>();
    d.AskGroup = 2;
    d.ModBusID = 17;
    d.MBRegLength = 100;
    d.MBBitLength = 500;
    d.MBMaxRegsFun16 = 30;
    d.MBMaxCoilsFun15 = 400;
    d.LostReaction = 1500;
    d.AlarmCommGroup = 3;
    d.GenerateCommStopAlarm = d.GenerateCommStartAlarm = d.Reserved = true;
    d.TimeOut = 700;
    d.RetryNumber = 4;
    TreeNode* values = folderOf(pump, TNodeType::ntValuesFolder);
    values->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soChanged;

    TreeNode* level = mainTreeAddValue(config, values);
    rename(level, QStringLiteral("Level"));
    level->dataAs<TValueRec>()->Alias = QStringLiteral("lvl");
    TreeNode* flow = mainTreeAddValue(config, values);
    rename(flow, QStringLiteral("Flow"));
    auto& f = *flow->dataAs<TValueRec>();
    f.ReadFunc = 3;
    f.ValueType = 4;
    f.Reading = TValueReadingType::vrt60m;
    f.Adress = 65535;
    f.Options = TTagOptions::fromByte(0xFF);
    f.IgnoreChange = 0.75F;
    f.BitNum = 15;
    f.ScaleCoef = 10;
    f.ScaleOffset = -0.5;
    f.NullValue = -32768;
    f.DecimalPlaces = 16;
    f.Options2 = {TTagOption2::toDoActionsAlways};
    f.Actions = test::everyKindOfAction(QStringLiteral("[Pump.Flow]"));

    TreeNode* tanks = mainTreeAddValGroup(config, values, nullptr, QStringLiteral("Tanks"));
    tanks->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soDoNotSave;
    rename(mainTreeAddValue(config, tanks), QStringLiteral("T1"));
    TreeNode* inner = mainTreeAddValGroup(config, tanks, nullptr, QStringLiteral("Inner"));
    rename(mainTreeAddValue(config, inner), QStringLiteral("T2"));
    TreeNode* calc = mainTreeAddVarGroup(config, values);
    rename(calc, QStringLiteral("Calc"));
    rename(mainTreeAddVariable(config, calc), QStringLiteral("Sum"));
    rename(mainTreeAddVariable(config, values), QStringLiteral("Avg"));

    TreeNode* commands = folderOf(pump, TNodeType::ntCommandsFolder);
    using V = std::vector<CommandValue>;
    // Each command pairs a value type with values of a different kind: integers up to 65535,
    // 4000000000 and -9000000000000, fractional numbers, and texts including the reference
    // "[Level]".
    modbusCommand(config, commands, QStringLiteral("Words"), 18,
                  V{std::int64_t{1}, std::int64_t{2}, std::int64_t{65535}});
    modbusCommand(config, commands, QStringLiteral("Reals"), 5, V{1.5, -2.25});
    modbusCommand(config, commands, QStringLiteral("Single"), 4, V{0.5});
    modbusCommand(config, commands, QStringLiteral("Texts"), 3,
                  V{QStringLiteral("[Level]"), QStringLiteral("5")});
    modbusCommand(config, commands, QStringLiteral("Signed"), 2, V{std::int64_t{-3}});
    modbusCommand(config, commands, QStringLiteral("Short"), 16, V{std::int64_t{-300}});
    modbusCommand(config, commands, QStringLiteral("Int"), 3, V{std::int64_t{-5}});
    modbusCommand(config, commands, QStringLiteral("DWord"), 19, V{std::int64_t{4000000000}});
    modbusCommand(config, commands, QStringLiteral("Big"), 20, V{std::int64_t{-9000000000000}});
    modbusCommand(config, commands, QStringLiteral("Bits"), 11, V{std::int64_t{1}});
    modbusCommand(config, commands, QStringLiteral("Byte"), 17, V{std::int64_t{200}});
}

// Sets the three communities from the tag and adds two USM users: one with every field set, one
// mostly empty. Both filled and empty user entries are then written.
void setSecurity(TSnmpSecuritySettings& s, const QString& tag)
{
    s.readCommunity = tag + QStringLiteral("-r");
    s.writeCommunity = tag + QStringLiteral("-w");
    s.trapCommunity = tag + QStringLiteral("-t");
    s.USM = {TUsmUser{tag + "-u1", 1, "a1", 2, "p1", true, false, true},
             TUsmUser{tag + "-u2", 0, {}, 0, {}, false, true, false}};
}

// Manager channel with TCP transport, version 3, trap and status settings off their defaults. Its
// device "Ups" has an OID value with all options and actions, a second value of type 72, and a
// two-OID command whose lists hold one entry per ValsCount.
void fillSnmpManager(Configuration& config, TreeNode* channel)
{
    auto& m = channelRec(channel).snmpManagerSettings;
    m.transportIsUdp = false;
    m.snmpVersion = 3;
    setSecurity(m.snmpManagerSecuritySettings, QStringLiteral("mgr"));
    m.maxRetries = 9;
    m.snmpTimeout = 1234;
    m.maxVariablesBind = 7;
    m.snmpManagerTrapsReceiveSettings = {false, 1162, false, true, false};
    m.snmpManagerCommunicationStatusChangedReaction = {true, true, 3000, 3};

    TreeNode* ups = TreeAdder(config).addDevice(channel);
    rename(ups, QStringLiteral("Ups"));
    auto& d = *ups->dataAs<TSnmpDevice>();
    d.AskGroup = 3;
    d.SnmpContext = QStringLiteral("ctx");
    d.SnmpEngineId = QStringLiteral("engine");
    TreeNode* values = folderOf(ups, TNodeType::ntValuesFolder);
    TreeNode* load = mainTreeAddValue(config, values);
    rename(load, QStringLiteral("Load"));
    auto& v = *load->dataAs<TSNMPValue>();
    v.Alias = QStringLiteral("ld");
    v.Oid = QStringLiteral("1.3.6.1.4.1.1");
    v.ValueType = 18;
    v.Reading = 13;
    v.Options = TTagOptions::fromByte(0xFF);
    v.IgnoreChange = 2;
    v.BitNum = 3;
    v.ScaleCoef = 100;
    v.ScaleOffset = 1;
    v.DecimalPlaces = 1;
    v.Actions = test::everyKindOfAction(QStringLiteral("[Other.Tag]"));
    TreeNode* name = mainTreeAddValue(config, values);
    rename(name, QStringLiteral("SysName"));
    name->dataAs<TSNMPValue>()->ValueType = 72;

    TreeNode* reset = mainTreeAddCmd(config, folderOf(ups, TNodeType::ntCommandsFolder));
    rename(reset, QStringLiteral("Reset"));
    auto& c = *reset->dataAs<TSnmpCommand>();
    c.ValsCount = 2;
    c.Oids = {QStringLiteral("1.2.3"), QStringLiteral("1.2.4")};
    c.DataTypes = {2, 4};
    c.Values = {QStringLiteral("1"), QStringLiteral("on")};
    c.AcceptGroup = 2;
    c.CommandSendReaction = TResultSendReaction::rsrSendIfSuccess;
}

// Agent channel with one trap host fully set and one mostly empty, and a device "Agent" whose only
// command carries a single value "x".
void fillSnmpAgent(Configuration& config, TreeNode* channel)
{
    auto& a = channelRec(channel).snmpAgentSettings;
    a.transportIsUdp = false;
    a.v2c = false;
    setSecurity(a.snmpAgentSecuritySettings, QStringLiteral("agent"));
    a.trapHosts = {TSnmpTrapHost{true, "nms", false, 1162, 2, 3, 4000},
                   TSnmpTrapHost{false, {}, true, 162, 0, 0, 0}};
    a.oidSuffix = QStringLiteral("42");
    TreeNode* agent = TreeAdder(config).addDevice(channel);
    rename(agent, QStringLiteral("Agent"));
    auto& c = *mainTreeAddCmd(config, folderOf(agent, TNodeType::ntCommandsFolder))
                   ->dataAs<TSnmpCommand>();
    c.Values = {QStringLiteral("x")};
}

// Variables at the root, in a group "G" and in a nested group "H", with the root's AskGroup and
// store option changed.
void fillVariables(Configuration& config)
{
    auto& common = *config.fVariables->dataAs<TVariablesCommon>();
    common.AskGroup = 3;
    common.StoreOption = TStoreOption::soDoNotSave;
    TreeNode* tempNode = mainTreeAddVariable(config, config.fVariables);
    rename(tempNode, QStringLiteral("Temp"));
    auto& temp = *tempNode->dataAs<TVariableRec>();
    temp.Alias = QStringLiteral("t");
    // StartValue keeps the raw bits of 21.5 as an integer. The variables of varType 3 and 17 below
    // store -7 and 200 directly.
    temp.StartValue = std::bit_cast<std::int64_t>(21.5);
    temp.Options = {TTagOption::toUseIgnoreInterval, TTagOption::toDoNotSaveToDB};
    temp.IgnoreChange = 0.5F;
    temp.Actions = test::everyKindOfAction(QStringLiteral("[var.Temp]"));
    temp.UseInitialValue = true;
    temp.Formula = QStringLiteral("[Pump.Level]*2");
    temp.DecimalPlaces = 3;
    temp.VariableOptions = TVariableOptions::fromByte(7);
    TreeNode* group = mainTreeAddVarGroup(config, config.fVariables);
    rename(group, QStringLiteral("G"));
    group->dataAs<TVariableGroup>()->StoreOption = TStoreOption::soChanged;
    auto& count = *mainTreeAddVariable(config, group)->dataAs<TVariableRec>();
    count.varType = 3;
    count.StartValue = -7;
    TreeNode* nested = mainTreeAddVarGroup(config, group);
    rename(nested, QStringLiteral("H"));
    auto& flag = *mainTreeAddVariable(config, nested)->dataAs<TVariableRec>();
    flag.varType = 17;
    flag.StartValue = 200;
}

void fillSystemTags(Configuration& config)
{
    // Built-in system tags are changed only in fields the reader accepts by id, so the read-back
    // tree can match them.
    config.fSystemTags->dataAs<TSystemTags>()->AskGroup = 2;
    TreeNode* values = config.systemValuesFolder();
    values->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soInherit;
    TreeNode* gsm = values->firstChild();
    gsm->dataAs<TValuesGroupRec>()->StoreOption = TStoreOption::soDoNotSave;
    auto& lon = *gsm->firstChild()->dataAs<TSystemValueRec>();
    lon.Options = TTagOptions::fromByte(0x28);
    lon.Options2 = {TTagOption2::toDoActionsAlways};
    lon.Actions = test::everyKindOfAction(QStringLiteral("[sys.gsm_lon]"));
    // child(2) is the third command of the built-in commands folder, the one expected to be
    // "reboot".
    auto& reboot = *config.systemCommandsFolder()->child(2)->dataAs<TSystemCommandRec>();
    reboot.AcceptGroup = 3;
    reboot.CommandSendReaction = TResultSendReaction::rsrDoNotSendReply;
}

// Every kind of channel, device, value, group, command and variable, each field away from
// its default.
std::unique_ptr<Configuration> everyTagKind()
{
    // The default first channel gets serial settings and the Modbus device. Five TCP channels
    // follow: slave, SNMP manager, SNMP agent, no protocol, and a TCP master with one value
    // "Boiler", for six channels in all.
    auto config = std::make_unique<Configuration>();
    addGroups(*config);
    TreeNode* modbus = config->fCommChannels->firstChild();
    auto& m = channelRec(modbus);
    m.PortSpeed = QStringLiteral("9600");
    m.DataBit = QStringLiteral("7");
    m.Parity = QStringLiteral("even");
    m.StopBit = QStringLiteral("2");
    m.flowControl = QStringLiteral("hardware");
    m.RequestDelay = 55;
    fillModbusChannel(*config, modbus);

    auto& slave = channelRec(tcpChannel(*config, TProtocol::protocolModbusTCPslave));
    slave.mSlaveID = 247;
    slave.mSlaveScaledTagsAreDouble = true;
    slave.mSlaveUnknownValue = 65535;
    slave.TCPPort = 1502;
    fillSnmpManager(*config, tcpChannel(*config, TProtocol::protocolSNMPManager));
    fillSnmpAgent(*config, tcpChannel(*config, TProtocol::protocolSNMPAgent));
    tcpChannel(*config, TProtocol::protocolNone);
    TreeNode* master = tcpChannel(*config, TProtocol::protocolModbusTCPmaster);
    rename(mainTreeAddValue(*config, TreeAdder(*config).addDevice(master)->firstChild()),
           QStringLiteral("Boiler"));
    fillVariables(*config);
    fillSystemTags(*config);
    // Captioned as the channel editor captions them once their fields are set.
    for (const auto& channel : config->fCommChannels->children())
        channel->setCaption(channelCaption(config->modemModel(), channelRec(channel.get())));
    return config;
}

// Conditions that test their owner by its full reference are stored empty and read back
// as the owner's short reference.
void shortenSelfReferences(Configuration& config)
{
    // nextInTreeOrder is not bounded by a root, so the walk covers every node from fCommChannels
    // to the end of tree order. For example, on the value Flow, "[Pump.Flow]" becomes "[Flow]",
    // while "[Other.Tag]" on Load is left alone because it names another tag.
    for (TreeNode* n = config.fCommChannels; n; n = n->nextInTreeOrder()) {
        SchedEventActions* actions = nullptr;
        QString name;
        if (auto* v = n->dataAs<TValueRec>()) actions = &v->Actions, name = v->Name;
        if (auto* v = n->dataAs<TVariableRec>()) actions = &v->Actions, name = v->Name;
        if (auto* v = n->dataAs<TSystemValueRec>()) actions = &v->Actions, name = v->Name;
        if (!actions) continue;
        for (auto& a : *actions)
            if (a->WhatToCompare.endsWith(u'.' + name + u']'))
                a->WhatToCompare = u'[' + name + u']';
    }
}

// Runs the round trip once for each document form listed in the instantiation below.
class TagBlocksRoundTrip : public ::testing::TestWithParam<DocForm> {};

TEST_P(TagBlocksRoundTrip, GivesAnEqualConfiguration)
{
    auto source = everyTagKind();
    // The document is written before the source is shortened, so it holds the full references. The
    // source is then changed to the form the reader is expected to produce.
    const QByteArray document = test::writeTagBlocks(*source, GetParam());
    shortenSelfReferences(*source);

    Configuration back;
    // The read-back configuration gets the same recipient groups as the source before reading.
    addGroups(back);
    test::readTagBlocks(back, document, GetParam());
    test::expectSameLines(test::dumpTagTree(back), test::dumpTagTree(*source));
    // The default channel plus the five from tcpChannel.
    EXPECT_EQ(back.fCommChannels->childCount(), 6);
}

INSTANTIATE_TEST_SUITE_P(Forms, TagBlocksRoundTrip,
                         ::testing::Values(DocForm::BinaryShort, DocForm::BinaryLong,
                                           DocForm::Xml));

// Import: one configuration with a Modbus master "Pump" receives a document.
class ImportDevices : public ::testing::Test {
protected:
    // The target's first channel, left at its defaults, starts with one device "Pump".
    ImportDevices()
    {
        TreeNode* device = TreeAdder(target).addDevice(targetChannel());
        rename(device, QStringLiteral("Pump"));
    }
    TreeNode* targetChannel() { return target.fCommChannels->firstChild(); }

    // A document whose one channel of `protocol` holds devices named `names`.
    QByteArray document(TProtocol protocol, const QStringList& names)
    {
        Configuration source;
        TreeNode* channel = source.fCommChannels->firstChild();
        // Modbus RTU devices go on the source's default first channel. Every other protocol gets a
        // new TCP channel, and each device gets one command.
        if (protocol != TProtocol::protocolModbusRTUmaster) channel = tcpChannel(source, protocol);
        for (const QString& name : names) {
            TreeNode* device = TreeAdder(source).addDevice(channel);
            rename(device, name);
            mainTreeAddCmd(source, device);
        }
        return test::writeTagBlocks(source, DocForm::BinaryShort);
    }

    // Imports a binary-short document into the target with its first channel selected as the
    // import channel.
    void import(const QByteArray& bytes)
    {
        LoadOptions options;
        options.mode = LoadMode::ImportDevices;
        options.importChannel = targetChannel();
        test::readTagBlocks(target, bytes, DocForm::BinaryShort, options);
    }

    QStringList devicesOf(const TreeNode* channel)
    {
        QStringList names;
        for (const auto& d : channel->children()) names << d->caption();
        return names;
    }

    Configuration target;
};

TEST_F(ImportDevices, DuplicateNameStopsWithTheImportErrorAndKeepsEarlierDevices)
{
    const QByteArray bytes =
        document(TProtocol::protocolModbusRTUmaster,
                 {QStringLiteral("A"), QStringLiteral("Pump"), QStringLiteral("C")});
    try {
        import(bytes);
        FAIL() << "imported a duplicate";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(),
                  QStringLiteral("Import error: In the current configuration, a device named "
                                 "\"Pump\" already exists. You can rename the current device "
                                 "and repeat the operation."));
    }
    // Devices are imported in order: "A" is added, "Pump" clashes and stops the import, so "A"
    // stays and "C" is never reached. No channel is added.
    EXPECT_EQ(devicesOf(targetChannel()), (QStringList{"Pump", "A"}));
    EXPECT_EQ(target.fCommChannels->childCount(), 1);
}

TEST_F(ImportDevices, DevicesGoToAChannelOfTheirOwnKind)
{
    struct Case {
        TProtocol documentProtocol;
        bool intoSelected;
    };
    // Modbus RTU and TCP master devices go into the selected channel. SNMP manager and agent
    // devices each get a new channel with the document's protocol.
    const Case cases[] = {{TProtocol::protocolModbusRTUmaster, true},
                          {TProtocol::protocolModbusTCPmaster, true},
                          {TProtocol::protocolSNMPManager, false},
                          {TProtocol::protocolSNMPAgent, false}};
    // The channel count is tracked across cases and grows by one only for the cases that create a
    // channel.
    int channels = target.fCommChannels->childCount();
    int n = 0;
    for (const Case& c : cases) {
        const QString name = QStringLiteral("D%1").arg(++n);
        import(document(c.documentProtocol, {name}));
        const TreeNode* holder = nullptr;
        // The channel holding the device is found by its caption, and each case uses a fresh name
        // "D1" to "D4".
        for (const auto& ch : target.fCommChannels->children())
            if (devicesOf(ch.get()).contains(name)) holder = ch.get();
        ASSERT_NE(holder, nullptr) << name.toStdString();
        EXPECT_EQ(holder == targetChannel(), c.intoSelected) << name.toStdString();
        if (!c.intoSelected) {
            ++channels;
            EXPECT_EQ(holder->dataAs<TCommChannelRec>()->protocol, c.documentProtocol);
            // The agent listens: its caption leaves out the host it does not use.
            EXPECT_EQ(holder->caption(),
                      c.documentProtocol == TProtocol::protocolSNMPManager
                          ? QStringLiteral("Communication channel TCP/IP (host:502)")
                          : QStringLiteral("Communication channel TCP/IP (:502)"));
        }
        EXPECT_EQ(target.fCommChannels->childCount(), channels);
    }
    // The channel settings of the selected channel never change.
    EXPECT_EQ(targetChannel()->dataAs<TCommChannelRec>()->protocol,
              TProtocol::protocolModbusRTUmaster);
}

}  // namespace
