#include "ModelChange.h"

#include <QCoreApplication>
#include <algorithm>

#include "CommRecords.h"
#include "Configuration.h"
#include "FeatureTable.h"
#include "GpioRecords.h"
#include "ModelError.h"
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

void planPins(Configuration& config, ModelChangePlan& plan)
{
    const TGPIOSettings* gpio = config.gpioSettings();
    if (!gpio || !hasExistingConfiguration(*gpio)) return;
    plan.gpioInUse = true;
    if (!layoutReleasesPins(plan.from)) {
        plan.pinsBlocked = true;
        return;
    }
    // Every pin is checked before any is touched: one refusing pin keeps them all.
    for (const TPinConfig& pin : gpio->gpio) {
        QString refusal;
        if (!canReleasePin(config, pin, &refusal)) plan.pinRefusals << refusal;
    }
    plan.pinsBlocked = !plan.pinRefusals.isEmpty();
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
    // One channel after the other: a channel remapped earlier already holds its new port
    // when the next one looks for a free entry.
    for (TreeNode* node : channelNodes(config)) {
        auto* channel = node->dataAs<TCommChannelRec>();
        const QList<AvailablePort> offered =
            getAvailablePortIds(model, config.fCommChannels, true, node);
        const int index = findPortIdInList(model, offered, channel->PortId);
        channel->PortId = index < 0 ? kNoPortId : ord(offered.at(index).PortId);
        node->setCaption(channelCaption(model, *channel));
    }
}

}  // namespace telmara
