// Changing the modem model: which channels stay, go or are emptied, where their ports land on
// the new port table, what happens to pins in use, and that a refused change touches nothing.

#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "QtPrinters.h"
#include "model/CommRecords.h"
#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/ModelChange.h"
#include "model/ModelNames.h"
#include "model/PinLayouts.h"
#include "model/PortTable.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"
#include "model/TreeAdd.h"
#include "model/TreeNode.h"

namespace telmara {
namespace {

using M = TModemModel;
using P = TProtocol;
// Port ids as the byte stored in TCommChannelRec::PortId.
constexpr std::uint8_t rs485 = ord(TPortId::piRS485);
constexpr std::uint8_t rs232 = ord(TPortId::piRS232);
constexpr std::uint8_t tcp = ord(TPortId::piTCP);

// Both strings are joined into description() and must match it character for character.
const QString kGpio = QStringLiteral("inputs /outputs (GPIO)");
const QString kChannels = QStringLiteral("some communication channels");

// A configuration of `model` without channels: each case adds its own.
void setModel(Configuration& config, M model)
{
    // The GPIO layout is rebuilt for the model before channels are removed, so pin indexes and
    // sockets match the model that the cases set.
    config.systemSettings()->ModemModel = model;
    config.replaceGpioSettings(buildGpioSettings(model));
    config.fCommChannels->removeAllChildren();
}

// The node must hold a channel record; the pointer is used without a check.
TCommChannelRec& channelOf(const TreeNode* node)
{
    return *node->dataAs<TCommChannelRec>();
}

// The new node is appended last under fCommChannels, and its caption stays whatever appendChannel
// gave it.
TreeNode* channel(Configuration& config, P protocol, std::uint8_t port)
{
    TreeNode* node = config.appendChannel();
    channelOf(node).protocol = protocol;
    channelOf(node).PortId = port;
    return node;
}

// In these tests, a pin reference such as "[gpio.Input7]" appears only in the AlarmText of an
// action like this one.
TSchedEventAction message(const QString& text)
{
    TSchedEventAction action;
    action.ActionType = TTaskType::tsSendMessageToGroup;
    action.AlarmText = text;
    return action;
}

// at() throws if the layout has fewer pins than the index asks for.
TPinConfig& pin(Configuration& config, std::size_t index)
{
    return config.gpioSettings()->gpio.at(index);
}

// A controller pin "onboard.A1" as its GPIO page makes it: a digital input.
void addControllerInput(Configuration& config)
{
    TPinConfig a1;
    a1.selectedConfig = TGPIOConfigType::gpioInput;
    a1.canActAsInput = true;
    a1.NameAsInput = a1.NameAsOutput = QStringLiteral("A1");
    a1.StoreOption = TStoreOption::soChanged;
    config.gpioSettings()->gpio.push_back(a1);
}

// One pin in use in the layouts that have pins, with an action that refers to the pin
// itself (as a new pin action does); a reference of the pin's own node never holds it.
void usePin(Configuration& config)
{
    // KA50-ZEL and PX2-ZEL put pin 0 in use and the controller gets A1; for other models no pin is
    // used, so the change's question has no GPIO part.
    switch (config.modemModel()) {
        case M::TModem_KA50_ZEL:
        case M::TModem_PX2_ZEL:
            pin(config, 0).selectedConfig = TGPIOConfigType::gpioInput;
            break;
        case M::TGH_R_ZEL:
            addControllerInput(config);
            break;
        default:
            return;
    }
    TPinConfig& used = pin(config, 0);
    // The reference is built from the pin's own socket and input name, e.g. "[gpi.Input1]" on
    // PX2-ZEL.
    used.Actions.append(message(
        QStringLiteral("[%1.%2]").arg(config.gpioSettings()->socketName(used), used.NameAsInput)));
    // This rebuilds the pin nodes so the pin in use gets one; Snapshot::pinNodes counts them.
    UpdateMainTreeGPIONodes(*config.fGPIOSettings);
}

struct ChannelAfter {
    std::uint8_t port;
    QString caption;
    P protocol;
};

// The three channels every case starts with, as they come out of a change to each model:
// Modbus RTU master on RS485, SNMP manager on TCP/IP, Modbus RTU slave on RS232, in this
// order. Only the controller runs SNMP; the ports are taken one channel after the other.
std::vector<ChannelAfter> channelsAfterChangeTo(M model)
{
    const P master = P::protocolModbusRTUmaster;
    const P slave = P::protocolModbusRTUslave;
    const P manager = P::protocolSNMPManager;
    switch (model) {
        // kNoPortId marks a channel that the new model leaves without a port, and its caption
        // becomes "Communication channel ?".
        case M::TNone:
            return {{rs485, "Communication channel RS485", master},
                    {kNoPortId, "Communication channel ?", slave}};
        case M::TModem_KA50_ZEL:
            return {{rs485, "Communication channel RS485", master},
                    {rs232, "Communication channel RS232", slave}};
        case M::TModem_PX1_ZEL:
        case M::TModem_PX2_ZEL:
            // The first still finds the shared serial entry held by the last.
            return {{kNoPortId, "Communication channel ?", master},
                    {rs485, "Communication channel RS232/RS485", slave}};
        case M::TGH_R_ZEL:
            return {{rs485, "Communication channel RS485-1", master},
                    {tcp, "Communication channel TCP/IP (:502)", manager},
                    {kNoPortId, "Communication channel ?", slave}};
        default:
            return {};
    }
}

// Holds everything that a refused or same-model change must leave as it was. For each channel it
// keeps the port, caption, protocol and device count; for each pin it keeps the state and the
// number of actions; it also keeps the sockets and the number of pin nodes. The defaulted ==
// compares these member by member.
struct Snapshot {
    M model;
    std::vector<std::tuple<std::uint8_t, QString, P, int>> channels;
    QStringList sockets;
    std::vector<std::pair<TGPIOConfigType, int>> pins;
    int pinNodes;

    explicit Snapshot(const Configuration& config) : model(config.modemModel())
    {
        for (const auto& node : config.fCommChannels->children())
            channels.emplace_back(channelOf(node.get()).PortId, node->caption(),
                                  channelOf(node.get()).protocol, node->childCount());
        sockets = config.gpioSettings()->ModemSockets;
        for (const TPinConfig& p : config.gpioSettings()->gpio)
            pins.emplace_back(p.selectedConfig, p.Actions.size());
        pinNodes = config.fGPIOInputs->childCount() + config.fGPIOOutputs->childCount();
    }
    bool operator==(const Snapshot&) const = default;
};

// Each of the 25 model pairs starts with three channels holding one device each, plus one pin in
// use where the layout has pins.
class ModelChangePairs : public ::testing::TestWithParam<std::tuple<M, M>> {
protected:
    ModelChangePairs()
    {
        setModel(config, from());
        for (TreeNode* node : {channel(config, P::protocolModbusRTUmaster, rs485),
                               channel(config, P::protocolSNMPManager, tcp),
                               channel(config, P::protocolModbusRTUslave, rs232)})
            addDevice(config, node);
        usePin(config);
    }
    M from() const { return std::get<0>(GetParam()); }
    M to() const { return std::get<1>(GetParam()); }

    Configuration config;
};

TEST_P(ModelChangePairs, ChannelsPortsAndPinsFollowTheNewModel)
{
    const Snapshot before(config);
    const bool pinsInUse = before.pinNodes > 0;
    std::map<const TreeNode*, int> devices;
    std::vector<std::uint8_t> portsBefore;
    QStringList captionsBefore;
    // Device counts are keyed by node pointer, so after the change a channel in the result can be
    // matched to the node it was.
    for (const auto& node : config.fCommChannels->children()) {
        devices[node.get()] = node->childCount();
        portsBefore.push_back(channelOf(node.get()).PortId);
        captionsBefore << node->caption();
    }
    const ModelChangePlan plan = planModelChange(config, to());
    // Planning must be free of side effects; only applyModelChange may alter the configuration.
    EXPECT_EQ(Snapshot(config), before) << "planning changed the configuration";

    if (from() == to()) {
        EXPECT_EQ(plan.description(), QString());
        EXPECT_TRUE(applyModelChange(config, to()));
        EXPECT_EQ(Snapshot(config), before);
        return;
    }
    const bool dropsSnmp = to() != M::TGH_R_ZEL;
    // The channels the new model leaves without the port they had, as the question names them.
    QStringList portless;
    const std::vector<ChannelAfter> expected = channelsAfterChangeTo(to());
    // kept advances only for channels that survive, which keeps expected aligned with the old
    // list. A channel is named only if the new model gives it no port and the old model knew its
    // old port, so a channel already portless is not named.
    for (std::size_t i = 0, kept = 0; i < portsBefore.size(); ++i) {
        if (dropsSnmp && i == 1) continue;  // the SNMP manager goes
        if (expected.at(kept++).port == kNoPortId &&
            findPortDescriptionByPortId(from(), portsBefore[i]))
            portless << u'"' + captionsBefore[static_cast<int>(i)] + u'"';
    }
    // The parts come in a fixed order (pins, then channels, then ports) and are joined with ", ";
    // "port" becomes "ports" when more than one channel is named.
    QStringList parts;
    if (pinsInUse) parts << kGpio;
    if (dropsSnmp) parts << kChannels;
    if (!portless.isEmpty())
        parts << (portless.size() == 1 ? QStringLiteral("the port of ")
                                       : QStringLiteral("the ports of ")) +
                     portless.join(QStringLiteral(", "));
    EXPECT_EQ(plan.description(), parts.join(QStringLiteral(", ")));
    EXPECT_EQ(plan.removedChannels.size(), dropsSnmp ? 1U : 0U);
    // emptiedChannel is only for the case where no channel is supported, and the Modbus master
    // always survives here.
    EXPECT_EQ(plan.emptiedChannel, nullptr);
    EXPECT_EQ(plan.portlessChannels.size(), static_cast<std::size_t>(portless.size()));

    // The layout of PX2-ZEL never gives back a pin in use; the refusal says which to free.
    const bool refused = from() == M::TModem_PX2_ZEL;
    EXPECT_EQ(plan.refused(), refused);
    EXPECT_EQ(plan.pinRefusals,
              refused ? QStringList{QStringLiteral(
                            "The inputs/outputs of PX2-ZEL are not released by a model change. "
                            "Set them to \"Do not use\" first:\r\ngpi.Input1")}
                      : QStringList{});
    EXPECT_EQ(applyModelChange(config, to()), !refused);
    if (refused) {
        EXPECT_EQ(Snapshot(config), before);
        return;
    }

    EXPECT_EQ(config.modemModel(), to());
    ASSERT_EQ(config.fCommChannels->childCount(), static_cast<int>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const TreeNode* node = config.fCommChannels->child(static_cast<int>(i));
        SCOPED_TRACE(i);
        EXPECT_EQ(channelOf(node).PortId, expected[i].port);
        EXPECT_EQ(node->caption(), expected[i].caption);
        EXPECT_EQ(channelOf(node).protocol, expected[i].protocol);
        // at() throws for a node not seen before, so this also proves that kept channels are the
        // same nodes.
        EXPECT_EQ(node->childCount(), devices.at(node));  // kept channels keep their devices
    }
    // A fresh layout of the new model: no pin in use, no pin node left.
    const auto fresh = buildGpioSettings(to());
    EXPECT_EQ(config.gpioSettings()->ModemSockets, fresh->ModemSockets);
    EXPECT_EQ(config.gpioSettings()->gpio.size(), fresh->gpio.size());
    EXPECT_FALSE(hasExistingConfiguration(*config.gpioSettings()));
    EXPECT_EQ(config.fGPIOInputs->childCount() + config.fGPIOOutputs->childCount(), 0);
}

const M kModels[] = {M::TNone, M::TModem_KA50_ZEL, M::TModem_PX1_ZEL, M::TModem_PX2_ZEL,
                     M::TGH_R_ZEL};

INSTANTIATE_TEST_SUITE_P(EveryPair, ModelChangePairs,
                         ::testing::Combine(::testing::ValuesIn(kModels),
                                            ::testing::ValuesIn(kModels)),
                         [](const ::testing::TestParamInfo<std::tuple<M, M>>& info) {
                             // Test names must not hold hyphens, so modelName's are removed, for
                             // example "PX2-ZEL" becomes "PX2ZEL".
                             const auto name = [](M m) {
                                 return m == M::TNone ? QStringLiteral("None")
                                                      : modelName(m).remove(QLatin1Char('-'));
                             };
                             return (name(std::get<0>(info.param)) + QStringLiteral("To") +
                                     name(std::get<1>(info.param)))
                                 .toStdString();
                         });

// Both channels use SNMP, which KA50-ZEL does not run. The agent is removed; the manager, the last
// channel, stays but loses its two devices and becomes a Modbus RTU master. It keeps its TCP port
// and host, and its caption is rebuilt from the host. The question names only channels, since no
// pin is in use and no channel is listed as portless.
TEST(ModelChange, WhenNoChannelIsSupportedTheLastStaysEmptiedAsModbusMaster)
{
    Configuration config;
    setModel(config, M::TGH_R_ZEL);
    TreeNode* agent = channel(config, P::protocolSNMPAgent, tcp);
    TreeNode* manager = channel(config, P::protocolSNMPManager, tcp);
    addDevice(config, agent);
    addDevice(config, manager);
    addDevice(config, manager);
    channelOf(manager).TCPHost = QStringLiteral("10.0.0.9");

    const ModelChangePlan plan = planModelChange(config, M::TModem_KA50_ZEL);
    EXPECT_EQ(plan.description(), kChannels);
    EXPECT_EQ(plan.removedChannels, std::vector<TreeNode*>{agent});
    EXPECT_EQ(plan.emptiedChannel, manager);

    ASSERT_TRUE(applyModelChange(config, M::TModem_KA50_ZEL));
    ASSERT_EQ(config.fCommChannels->childCount(), 1);
    EXPECT_EQ(config.fCommChannels->firstChild(), manager);
    EXPECT_EQ(manager->childCount(), 0);
    EXPECT_EQ(channelOf(manager).protocol, P::protocolModbusRTUmaster);
    EXPECT_EQ(channelOf(manager).PortId, tcp);
    EXPECT_EQ(channelOf(manager).TCPHost, QStringLiteral("10.0.0.9"));
    EXPECT_EQ(manager->caption(), QStringLiteral("Communication channel TCP/IP (10.0.0.9:502)"));
}

// A pin held by a reference from elsewhere refuses the whole change, whatever other pins and
// channels would have allowed; nothing is released first.
struct PinCase {
    const char* name;
    M from;
    std::function<void(Configuration&)> setUp;
    bool refused;
    // These names start the per-pin messages, one for each pin held from outside the pins, in
    // order.
    QStringList refusedPins;  // names in the release messages
    QString keptPins;         // the pins listed when the old layout keeps them
};

class ModelChangePins : public ::testing::TestWithParam<PinCase> {};

// Every case plans a change to PX1-ZEL with an SNMP agent channel that would go, a Modbus master
// channel and a task. gpioInUse is set in each case.
TEST_P(ModelChangePins, EveryPinIsCheckedBeforeAnythingChanges)
{
    const PinCase& c = GetParam();
    Configuration config;
    setModel(config, c.from);
    TreeNode* snmp = channel(config, P::protocolSNMPAgent, tcp);
    channel(config, P::protocolModbusRTUmaster, rs485);
    TreeNode* task = addTask(config);
    c.setUp(config);
    UpdateMainTreeGPIONodes(*config.fGPIOSettings);
    const Snapshot before(config);

    const ModelChangePlan plan = planModelChange(config, M::TModem_PX1_ZEL);
    EXPECT_TRUE(plan.gpioInUse);
    EXPECT_EQ(plan.refused(), c.refused);
    // A refusal always says why: the pins the old layout keeps, then each held pin with the
    // places that hold it.
    QStringList refusals = plan.pinRefusals;
    // When the old layout keeps its pins, that message comes before the per-pin ones.
    if (!c.keptPins.isEmpty()) {
        ASSERT_FALSE(refusals.isEmpty());
        EXPECT_EQ(refusals.takeFirst(),
                  QStringLiteral("The inputs/outputs of %1 are not released by a model change. "
                                 "Set them to \"Do not use\" first:\r\n%2")
                      .arg(modelName(c.from), c.keptPins));
    }
    ASSERT_EQ(refusals.size(), c.refusedPins.size());
    for (int i = 0; i < c.refusedPins.size(); ++i) {
        EXPECT_TRUE(refusals[i].startsWith(
            QStringLiteral("You can not change output configuration \"%1\"").arg(c.refusedPins[i])))
            << refusals[i].toStdString();
        // Each held pin's message names the task that holds it by its tree path joined with "->".
        EXPECT_TRUE(refusals[i].contains(task->path().join(QStringLiteral("->"))))
            << refusals[i].toStdString();
    }

    EXPECT_EQ(applyModelChange(config, M::TModem_PX1_ZEL), !c.refused);
    if (c.refused) {
        EXPECT_EQ(Snapshot(config), before);
        // The SNMP agent still heads the channel list, so no channel was removed before the pin
        // check refused the change.
        EXPECT_EQ(config.fCommChannels->firstChild(), snmp);
    } else {
        EXPECT_EQ(config.modemModel(), M::TModem_PX1_ZEL);
        // The test expects PX1-ZEL's layout to have no pins, so a successful change leaves the pin
        // list empty.
        EXPECT_TRUE(config.gpioSettings()->gpio.empty());
    }
}

void referFromTask(Configuration& config, const QString& reference)
{
    // The last scheduler node is taken to be the task made by addTask.
    config.fScheduler->lastChild()->dataAs<TTask>()->Actions.append(message(reference));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelChangePins,
    ::testing::Values(
        PinCase{"Ka50PinsWithTheirOwnActionsGo",
                M::TModem_KA50_ZEL,
                [](Configuration& config) {
                    // Both pins refer only to themselves, once with the socket prefix and once
                    // without, so neither holds the change.
                    pin(config, 0).selectedConfig = TGPIOConfigType::gpioOutput;
                    pin(config, 0).Actions.append(message(QStringLiteral("[gpio.Output4]")));
                    pin(config, 1).selectedConfig = TGPIOConfigType::gpioInput;
                    pin(config, 1).Actions.append(message(QStringLiteral("[Input5]")));
                },
                false,
                {},
                {}},
        PinCase{"Ka50PinReferencedByATaskRefusesAfterAFreePin",
                M::TModem_KA50_ZEL,
                [](Configuration& config) {
                    // By the names used, KA50-ZEL pin index i carries number i+4. The task holds
                    // Input7 (index 3) and Output9 (index 5), so both are refused in pin order,
                    // while pin 0 with only its own action is free.
                    pin(config, 0).selectedConfig = TGPIOConfigType::gpioOutput;
                    pin(config, 0).Actions.append(message(QStringLiteral("first")));
                    pin(config, 3).selectedConfig = TGPIOConfigType::gpioInput;
                    pin(config, 5).selectedConfig = TGPIOConfigType::gpioOutput;
                    referFromTask(config, QStringLiteral("[gpio.Input7] and [gpio.Output9]"));
                },
                true,
                {QStringLiteral("Input7"), QStringLiteral("Output9")},
                {}},
        PinCase{"ControllerPinReferencedByATask",
                M::TGH_R_ZEL,
                [](Configuration& config) {
                    addControllerInput(config);
                    // A reference from a task with the socket prefix holds the pin.
                    referFromTask(config, QStringLiteral("[onboard.A1]"));
                },
                true,
                {QStringLiteral("A1")},
                {}},
        PinCase{"ControllerPinsFree",
                M::TGH_R_ZEL,
                [](Configuration& config) {
                    addControllerInput(config);
                    // No pin named A2 exists here, so the reference holds nothing.
                    referFromTask(config, QStringLiteral("[onboard.A2]"));
                },
                false,
                {},
                {}},
        PinCase{"Ka50PinsReferringToEachOtherGoTogether",
                M::TModem_KA50_ZEL,
                [](Configuration& config) {
                    // The input switches the output, the output reports the input.
                    pin(config, 0).selectedConfig = TGPIOConfigType::gpioInput;
                    // References between pins that all go together do not hold.
                    pin(config, 0).Actions.append(message(QStringLiteral("[gpio.Output5]")));
                    pin(config, 1).selectedConfig = TGPIOConfigType::gpioOutput;
                    pin(config, 1).Actions.append(message(QStringLiteral("[gpio.Input4]")));
                },
                false,
                {},
                {}},
        PinCase{"ControllerPinsReferringToEachOtherHeldFromOutside",
                M::TGH_R_ZEL,
                [](Configuration& config) {
                    addControllerInput(config);
                    addControllerInput(config);
                    TPinConfig& a2 = pin(config, 1);
                    a2.modemPinIx = 1;
                    a2.selectedConfig = TGPIOConfigType::gpioOutput;
                    a2.NameAsInput = a2.NameAsOutput = QStringLiteral("A2");
                    // A1 and A2 refer to each other, but only A2 is held from outside; A1, held
                    // only by A2, gets no message.
                    pin(config, 0).Actions.append(message(QStringLiteral("[A2]")));
                    a2.Actions.append(message(QStringLiteral("[onboard.A1]")));
                    referFromTask(config, QStringLiteral("[onboard.A2]"));
                },
                true,
                {QStringLiteral("A2")},
                {}},
        PinCase{"Px2PinInUseWithoutReferences",
                M::TModem_PX2_ZEL,
                [](Configuration& config) {
                    // With no reference at all, PX2-ZEL still refuses, through the kept-pins
                    // message alone.
                    pin(config, 6).selectedConfig = TGPIOConfigType::gpioOutput;
                },
                true,
                {},
                QStringLiteral("gpo.Output7")},
        PinCase{"Px2PinsInUseAndHeldFromOutside",
                M::TModem_PX2_ZEL,
                [](Configuration& config) {
                    pin(config, 0).selectedConfig = TGPIOConfigType::gpioInput;
                    pin(config, 6).selectedConfig = TGPIOConfigType::gpioOutput;
                    // The kept-pins list joins both pins with CRLF, and Output7 also gets its own
                    // held-pin message.
                    referFromTask(config, QStringLiteral("[gpo.Output7]"));
                },
                true,
                {QStringLiteral("Output7")},
                QStringLiteral("gpi.Input1\r\ngpo.Output7")}),
    [](const ::testing::TestParamInfo<PinCase>& info) { return info.param.name; });

// The question names every channel the new model leaves without the port it had; a channel
// that had no port before is not news.
TEST(ModelChange, ChannelsLeftWithoutAPortAreNamedInTheQuestion)
{
    Configuration config;
    setModel(config, M::TModem_KA50_ZEL);
    TreeNode* rs485Channel = channel(config, P::protocolModbusRTUmaster, rs485);
    TreeNode* rs232Channel = channel(config, P::protocolModbusRTUslave, rs232);
    rs232Channel->setCaption(QStringLiteral("Communication channel RS232"));
    // This channel has no port before the change, so the question leaves it out even though it
    // ends without one.
    TreeNode* none = channel(config, P::protocolModbusRTUmaster, kNoPortId);

    ModelChangePlan plan = planModelChange(config, M::TGH_R_ZEL);
    EXPECT_EQ(plan.portlessChannels, std::vector<TreeNode*>{rs232Channel});
    EXPECT_EQ(plan.description(), QStringLiteral("the port of \"Communication channel RS232\""));

    usePin(config);
    // A second portless channel turns the wording plural and follows the GPIO part.
    TreeNode* usb4 = channel(config, P::protocolModbusRTUmaster, ord(TPortId::piUSB4));
    usb4->setCaption(QStringLiteral("Communication channel USB4"));
    plan = planModelChange(config, M::TGH_R_ZEL);
    EXPECT_EQ(plan.description(),
              kGpio + QStringLiteral(", the ports of \"Communication channel "
                                     "RS232\", \"Communication channel USB4\""));

    // Only the RS485 port survives on the controller; every other channel loses its port and gets
    // the "?" caption.
    ASSERT_TRUE(applyModelChange(config, M::TGH_R_ZEL));
    EXPECT_EQ(channelOf(rs485Channel).PortId, rs485);
    for (const TreeNode* node : {rs232Channel, none, usb4}) {
        EXPECT_EQ(channelOf(node).PortId, kNoPortId);
        EXPECT_EQ(node->caption(), QStringLiteral("Communication channel ?"));
    }
}

TEST(ModelChange, ReferencesToWhatGoesAwayAreLeftAsTyped)
{
    Configuration config;
    setModel(config, M::TGH_R_ZEL);
    TreeNode* snmp = channel(config, P::protocolSNMPManager, tcp);
    TreeNode* device = addDevice(config, snmp);
    device->dataAs<TBasicDevice>()->Name = QStringLiteral("Ups");
    channel(config, P::protocolModbusRTUmaster, rs485);
    TreeNode* task = addTask(config);
    const QString text = QStringLiteral("[Ups.Load] [gpio.Input4] [onboard.A1]");
    // The text refers to a device that goes with the SNMP channel and to pins that go with the
    // layout; it must stay exactly as typed.
    task->dataAs<TTask>()->Actions.append(message(text));

    ASSERT_TRUE(applyModelChange(config, M::TModem_KA50_ZEL));
    EXPECT_EQ(config.fCommChannels->childCount(), 1);
    EXPECT_EQ(task->dataAs<TTask>()->Actions[0].AlarmText, text);
}

TEST(ModelChange, HasExistingConfigurationCountsOnlyInputsAndOutputs)
{
    auto gpio = buildGpioSettings(M::TModem_KA50_ZEL);
    EXPECT_FALSE(hasExistingConfiguration(*gpio));
    // gpioNonConfigured and gpioNotUse do not count, while gpioInput and gpioOutput each do.
    gpio->gpio[8].selectedConfig = TGPIOConfigType::gpioNonConfigured;
    gpio->gpio[2].selectedConfig = TGPIOConfigType::gpioNotUse;
    EXPECT_FALSE(hasExistingConfiguration(*gpio));
    for (const auto state : {TGPIOConfigType::gpioInput, TGPIOConfigType::gpioOutput}) {
        gpio->gpio[6].selectedConfig = state;
        EXPECT_TRUE(hasExistingConfiguration(*gpio));
    }
}

}  // namespace
}  // namespace telmara
