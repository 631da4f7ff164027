#pragma once
// Changing the modem model of a configuration: what the new model cannot keep (pins in use,
// channels whose protocol it does not run), whether anything forbids the change, and the
// change itself with the ports of every channel moved onto the new model's port table.
// Planning changes nothing, so every refusal is known before the first change is made.

#include <QString>
#include <QStringList>
#include <vector>

#include "Enums.h"

namespace telmara {

class Configuration;
class TreeNode;
struct TGPIOSettings;

// True when the GPIO record has at least one pin that is an input or an output.
bool hasExistingConfiguration(const TGPIOSettings& gpio);

// Whether `model` runs the channel protocol `protocol` at all (at any firmware).
bool modelSupportsProtocol(TModemModel model, TProtocol protocol);

struct ModelChangePlan {
    TModemModel from = TModemModel::TNone;
    TModemModel to = TModemModel::TNone;
    // Pins of the old layout are inputs or outputs: they are lost with the change.
    bool gpioInUse = false;
    // The pins in use cannot all be released: the change is refused, and pinRefusals says
    // why. It holds the release message of each pin that something else refers to (pins
    // referring to each other do not hold one another: they all go), led by the list of pins
    // in use when the old model's layout never gives its pins back.
    bool pinsBlocked = false;
    QStringList pinRefusals;
    // Channels whose protocol the new model does not run, in tree order: all are deleted
    // with their devices, except `emptiedChannel` (the one that would leave no channel),
    // which keeps its node, loses its devices and becomes a Modbus RTU master.
    std::vector<TreeNode*> removedChannels;  // not owned
    TreeNode* emptiedChannel = nullptr;      // not owned
    // Channels that stay but whose port the new model does not have (or has given to an
    // earlier channel), in tree order: they are left without a port (255).
    std::vector<TreeNode*> portlessChannels;  // not owned

    bool sameModel() const { return from == to; }
    bool refused() const { return pinsBlocked; }
    bool dropsChannels() const { return !removedChannels.empty() || emptiedChannel; }
    // What the change resets, for the question to the user: "inputs /outputs (GPIO)",
    // "some communication channels" and the port of each channel left without one, joined by
    // ", ", or empty when nothing is lost. Channel captions are those before the change.
    QString description() const;
};

// What changing the configuration to `model` would do; changes nothing.
ModelChangePlan planModelChange(Configuration& config, TModemModel model);

// Changes the configuration to `model`: unsupported channels deleted or emptied, the model
// stored, every channel's port mapped onto the new port table, a fresh pin layout. Returns
// false, having changed nothing, when the plan refuses the change. The same model is no
// change at all. References to tags that go away are left as they are, like any other
// reference to a tag that does not exist.
bool applyModelChange(Configuration& config, TModemModel model);

// Maps every channel's port onto the port table of `model`, channel by channel in tree
// order, as storing the channel in its editor would: a port whose entry is missing or held
// by another channel becomes 255, and the caption follows the port's name.
void remapChannelPorts(Configuration& config, TModemModel model);

}  // namespace telmara
