#pragma once
// Choosing another port for a channel whose protocol that port does not carry (an SNMP or
// Modbus TCP channel moved to a serial port): the channel changes to the protocol of its kind
// that the port does carry, with what that protocol change takes, or keeps its port.

#include <QString>
#include <cstdint>

#include "ChannelEditRules.h"
#include "Enums.h"

namespace telmara {

class Configuration;
class TreeNode;

struct PortChangePlan {
    bool protocolChanges = false;  // the new port does not carry the channel's protocol
    TProtocol protocol = TProtocol::protocolNone;  // the protocol the channel then changes to
    ProtocolChangePlan protocolChange;             // what changing to `protocol` takes
};

// What moving `channel` to `portId` of `model` takes; changes nothing.
PortChangePlan planPortChange(TModemModel model, const TreeNode& channel, std::uint8_t portId);

// The protocol a port of `type` runs in place of `protocol`: the same protocol when the port
// carries it, else the Modbus RTU one on the same side (masters and managers poll, slaves and
// agents answer).
TProtocol protocolCarriedBy(TportInterfaceType type, TProtocol protocol);

// The question before the protocol changes with the port; it says when the devices go.
QString portChangeQuestion(TModemModel model, const TreeNode& channel, std::uint8_t portId,
                           const PortChangePlan& plan);
QString portNotChangedWarning();

// Moves the channel to `portId`, changing its protocol (and removing its devices) as the plan
// says. The caller has asked first and checked the references of the devices.
void applyPortChange(Configuration& config, TreeNode& channel, TModemModel model,
                     std::uint8_t portId);

// Why the channel's port cannot carry its protocol, naming the channel; empty when it can or
// when the model has no such port at all.
QString portProtocolProblem(TModemModel model, const TreeNode& channel);

}  // namespace telmara
