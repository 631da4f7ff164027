#include "ModelChange.h"

#include <QCoreApplication>
#include <algorithm>

#include "CommRecords.h"
#include "Configuration.h"
#include "FeatureTable.h"
#include "GpioRecords.h"
#include "ModelError.h"
#include "ModelNames.h"
#include "PinLayouts.h"
#include "PinRelease.h"
#include "PortTable.h"
#include "SettingsRecords.h"
#include "TreeDelete.h"
#include "TreeNode.h"

namespace telmara {

namespace {

bool inUse(const TPinConfig& pin)
{
    return pin.selectedConfig == TGPIOConfigType::gpioInput ||
           pin.selectedConfig == TGPIOConfigType::gpioOutput;
}

// Only these layouts give their pins back when the model changes: KA50-ZEL sets each pin to
// unused, the controller removes them all. The others keep whatever pins they have.
bool layoutReleasesPins(TModemModel model)
{
    return model == TModemModel::TModem_KA50_ZEL || model == TModemModel::TGH_R_ZEL;
}

std::vector<TreeNode*> channelNodes(const Configuration& config)
{
    std::vector<TreeNode*> channels;
    if (!config.fCommChannels) return channels;
    for (const auto& child : config.fCommChannels->children())
        if (child->is(TNodeType::ntCommChannel) && child->dataAs<TCommChannelRec>())
            channels.push_back(child.get());
    return channels;
}

// Why a layout that keeps its pins refuses the change: the pins to set to "Do not use" first.
QString pinsKeptRefusal(TModemModel model, const TGPIOSettings& gpio)
{
    QStringList pins;
    for (const TPinConfig& pin : gpio.gpio)
        if (inUse(pin)) pins << gpio.socketName(pin) + u'.' + pinCurrentName(pin);
    return QCoreApplication::translate("TfrmSystemSettings",
                                       "The inputs/outputs of %1 are not released by a model "
                                       "change. Set them to \"Do not use\" first:\r\n%2")
        .arg(modelName(model), pins.join(QStringLiteral("\r\n")));
}

void planPins(Configuration& config, ModelChangePlan& plan)
{
    const TGPIOSettings* gpio = config.gpioSettings();
    if (!gpio || !hasExistingConfiguration(*gpio)) return;
    plan.gpioInUse = true;
    if (!layoutReleasesPins(plan.from)) plan.pinRefusals << pinsKeptRefusal(plan.from, *gpio);
    // The whole record goes with the change, so references between its pins hold nothing.
    std::vector<const TPinConfig*> all;
    for (const TPinConfig& pin : gpio->gpio) all.push_back(&pin);
    // Every pin is checked before any is touched: one refusing pin keeps them all.
    for (const TPinConfig& pin : gpio->gpio) {
        QString refusal;
        if (inUse(pin) && !canReleasePin(config, pin, &refusal, all)) plan.pinRefusals << refusal;
    }
    plan.pinsBlocked = !plan.pinRefusals.isEmpty();
}

// The port each of `channels` gets on `model`, one channel after the other as storing each
// in its editor would: a channel remapped earlier already holds its new port when the next
// one looks for a free entry, and a port whose entry is missing or taken becomes 255.
std::vector<std::uint8_t> portsOnModel(TModemModel model, const std::vector<TreeNode*>& channels)
{
    std::vector<std::uint8_t> ports;
    for (const TreeNode* node : channels) ports.push_back(node->dataAs<TCommChannelRec>()->PortId);
    const auto serialGroupHeldByAnother = [&](const TPortDescription& entry, std::size_t self) {
        for (std::size_t j = 0; j < ports.size(); ++j) {
            const TPortDescription* used = findPortDescriptionByPortId(model, ports[j]);
            if (j != self && used && used->InterfaceType == TportInterfaceType::pitSerial &&
                used->PortGroupId == entry.PortGroupId)
                return true;
        }
        return false;
    };
    for (std::size_t i = 0; i < ports.size(); ++i) {
        const TPortDescription* entry = findPortDescriptionByPortId(model, ports[i]);
        const bool offered = entry && !entry->PortIds.empty() &&
                             (entry->InterfaceType != TportInterfaceType::pitSerial ||
                              !serialGroupHeldByAnother(*entry, i));
        ports[i] = offered ? ord(entry->PortIds.front()) : kNoPortId;
    }
    return ports;
}

void planChannels(const Configuration& config, ModelChangePlan& plan)
{
    const std::vector<TreeNode*> channels = channelNodes(config);
    std::vector<TreeNode*> unsupported;
    for (TreeNode* node : channels)
        if (!modelSupportsProtocol(plan.to, node->dataAs<TCommChannelRec>()->protocol))
            unsupported.push_back(node);
    // Deleting in tree order, the last unsupported channel would be the last channel left
    // exactly when no channel is supported: that one stays, emptied.
    if (!unsupported.empty() && unsupported.size() == channels.size()) {
        plan.emptiedChannel = unsupported.back();
        unsupported.pop_back();
    }
    plan.removedChannels = std::move(unsupported);

    std::vector<TreeNode*> kept;
    for (TreeNode* node : channels)
        if (std::find(plan.removedChannels.begin(), plan.removedChannels.end(), node) ==
            plan.removedChannels.end())
            kept.push_back(node);
    const std::vector<std::uint8_t> ports = portsOnModel(plan.to, kept);
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::uint8_t before = kept[i]->dataAs<TCommChannelRec>()->PortId;
        if (ports[i] == kNoPortId && findPortDescriptionByPortId(plan.from, before))
            plan.portlessChannels.push_back(kept[i]);
    }
}

void removeChildren(Configuration& config, TreeNode& node)
{
    while (node.childCount() > 0) removeNode(config, *node.lastChild());
}

}  // namespace

bool hasExistingConfiguration(const TGPIOSettings& gpio)
{
    return std::any_of(gpio.gpio.begin(), gpio.gpio.end(), inUse);
}

bool modelSupportsProtocol(TModemModel model, TProtocol protocol)
{
    // The table names a minimum firmware for every protocol the model runs; a protocol
    // without a row is one the model lacks, whatever its firmware.
    QString minimum;
    try {
        isFeatureSupported(model, QStringLiteral("1.0.0"), QStringLiteral("Protocol"),
                           static_cast<std::uint16_t>(protocol), minimum);
    } catch (const UserError&) {
        // Only a malformed version throws, and both versions here come from our own table.
    }
    return !minimum.isEmpty();
}

QString ModelChangePlan::description() const
{
    QString text;
    if (gpioInUse)
        text = QCoreApplication::translate("TfrmSystemSettings", "inputs /outputs (GPIO)");
    if (dropsChannels()) {
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += QCoreApplication::translate("TfrmSystemSettings", "some communication channels");
    }
    if (!portlessChannels.empty()) {
        QStringList captions;
        for (const TreeNode* node : portlessChannels) captions << u'"' + node->caption() + u'"';
        if (!text.isEmpty()) text += QStringLiteral(", ");
        text += (captions.size() == 1
                     ? QCoreApplication::translate("TfrmSystemSettings", "the port of %1")
                     : QCoreApplication::translate("TfrmSystemSettings", "the ports of %1"))
                    .arg(captions.join(QStringLiteral(", ")));
    }
    return text;
}

ModelChangePlan planModelChange(Configuration& config, TModemModel model)
{
    ModelChangePlan plan;
    plan.from = config.modemModel();
    plan.to = model;
    if (plan.sameModel()) return plan;
    planPins(config, plan);
    planChannels(config, plan);
    return plan;
}

bool applyModelChange(Configuration& config, TModemModel model)
{
    const ModelChangePlan plan = planModelChange(config, model);
    if (plan.refused()) return false;
    if (plan.sameModel()) return true;
    TSystemSettings* settings = config.systemSettings();
    if (!settings) return false;

    for (TreeNode* channel : plan.removedChannels) removeNode(config, *channel);
    if (plan.emptiedChannel) {
        removeChildren(config, *plan.emptiedChannel);
        plan.emptiedChannel->dataAs<TCommChannelRec>()->protocol =
            TProtocol::protocolModbusRTUmaster;
    }
    settings->ModemModel = model;
    remapChannelPorts(config, model);
    // The old pins go with their record; their nodes are rebuilt from the new layout.
    config.replaceGpioSettings(buildGpioSettings(model));
    return true;
}

void remapChannelPorts(Configuration& config, TModemModel model)
{
    const std::vector<TreeNode*> channels = channelNodes(config);
    const std::vector<std::uint8_t> ports = portsOnModel(model, channels);
    for (std::size_t i = 0; i < channels.size(); ++i) {
        auto* channel = channels[i]->dataAs<TCommChannelRec>();
        channel->PortId = ports[i];
        channels[i]->setCaption(channelCaption(model, *channel));
    }
}

}  // namespace telmara
