/*
 * Builds a small Configuration tree in code for tests. It holds devices under the first
 * communication channel, each with a values folder and a commands folder, plus values in that
 * folder, variables, scheduler tasks and a GPIO input pin. The fixture owns one Configuration and
 * caches the channel node when it is constructed. addValue depends on the layout addDevice
 * creates, because it appends under the device's first child. Records are moved into their nodes
 * with setOwnedData. actionsOf and addMessage are static and choose the action list by the record
 * type found on a node.
 */
#pragma once
// A small configuration built by hand for the name and reference tests: devices with
// values on the default Modbus channel, variables, tasks and pins.

#include "model/Configuration.h"
#include "model/GpioRecords.h"
#include "model/NodeTypes.h"
#include "model/PinLayouts.h"
#include "model/SettingsRecords.h"
#include "model/TagRecords.h"

namespace telmara::testing {

class NameTestTree {
public:
    // addDevice appends to this cached node, so the Configuration must already hold a channel
    // before any device is added.
    NameTestTree() { channel = config.fCommChannels->firstChild(); }

    TreeNode* addDevice(const QString& name)
    {
        auto rec = std::make_unique<TDeviceRec>();
        rec->Name = name;
        auto* device = channel->appendChild(
            std::make_unique<TreeNode>(TNodeType::ntDevice, name, image::Device));
        device->setOwnedData(std::move(rec));
        // The values folder is appended first so that addValue can reach it as the device's first
        // child; the commands folder comes second.
        auto* values = device->appendChild(std::make_unique<TreeNode>(
            TNodeType::ntValuesFolder, QStringLiteral("Values"), image::ValuesFolder));
        values->setOwnedData(std::make_unique<TValuesGroupRec>());
        device->appendChild(std::make_unique<TreeNode>(
            TNodeType::ntCommandsFolder, QStringLiteral("Commands"), image::CommandsFolder));
        return device;
    }

    TreeNode* addValue(TreeNode* device, const QString& name, const QString& alias = {})
    {
        auto rec = std::make_unique<TValueRec>();
        rec->Name = name;
        rec->Alias = alias;
        // Links the value back to its device's record, read through dataAs as a TBasicDevice; the
        // value node does not own it.
        rec->DeviceRef = device->dataAs<TBasicDevice>();
        auto* node = device->firstChild()->appendChild(
            std::make_unique<TreeNode>(TNodeType::ntValue, name, image::Value));
        node->setOwnedData(std::move(rec));
        return node;
    }

    // Unlike addValue, the parent is passed in, so a variable can be placed under any node the
    // test picks.
    TreeNode* addVariable(TreeNode* parent, const QString& name, const QString& alias = {})
    {
        auto rec = std::make_unique<TVariableRec>();
        rec->Name = name;
        rec->Alias = alias;
        auto* node = parent->appendChild(
            std::make_unique<TreeNode>(TNodeType::ntVariable, name, image::Variable));
        node->setOwnedData(std::move(rec));
        return node;
    }

    TreeNode* addTask(const QString& name)
    {
        auto rec = std::make_unique<TTask>();
        rec->TaskName = name;
        auto* node = config.fScheduler->appendChild(
            std::make_unique<TreeNode>(TNodeType::ntTask, name, image::Task));
        node->setOwnedData(std::move(rec));
        return node;
    }

    // Tries the record types in order (value, variable, task). It falls back to the pin the node
    // refers to, so a node with none of these records must carry a pin.
    static SchedEventActions& actionsOf(TreeNode* node)
    {
        if (auto* v = node->dataAs<TValueRec>()) return v->Actions;
        if (auto* v = node->dataAs<TVariableRec>()) return v->Actions;
        if (auto* t = node->dataAs<TTask>()) return t->Actions;
        return node->pin()->Actions;
    }

    // Adds a "send message" action whose text is `text`.
    static TSchedEventAction& addMessage(TreeNode* node, const QString& text)
    {
        TSchedEventAction a;
        a.ActionType = TTaskType::tsSendMessageToGroup;
        a.AlarmText = text;
        // append returns the stored element, so the caller can keep editing the action after it is
        // added; RecordsTest shows that append stores a copy.
        return actionsOf(node).append(a);
    }

    // Switches the configuration to KA50-ZEL pins and turns the pin `index` into an input.
    TreeNode* useKa50InputPin(int index, const QString& alias = {})
    {
        // The modem model is set before the GPIO settings are rebuilt for it, so the settings
        // match the model.
        config.systemSettings()->ModemModel = TModemModel::TModem_KA50_ZEL;
        // Installs a freshly built KA50-ZEL layout on the GPIO settings node; PinLayoutsTest shows
        // it has ten entries, the last three non-configured placeholders.
        config.fGPIOSettings->setOwnedData(buildGpioSettings(TModemModel::TModem_KA50_ZEL));
        auto& pin = config.gpioSettings()->gpio.at(static_cast<std::size_t>(index));
        pin.selectedConfig = TGPIOConfigType::gpioInput;
        pin.Alias = alias;
        // Rebuilds the Inputs and Outputs folders from the pin configs, so the pin turned into an
        // input above appears as a node.
        UpdateMainTreeGPIONodes(*config.fGPIOSettings);
        // The first socket folder under Inputs, then its first pin node; with one input
        // configured, this is the pin just set.
        return config.fGPIOInputs->firstChild()->firstChild();
    }

    Configuration config;
    TreeNode* channel = nullptr;
};

}  // namespace telmara::testing
