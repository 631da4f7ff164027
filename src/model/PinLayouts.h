#pragma once
// Pin layouts of the models, the controller's extension-module table, and the rebuild of
// the tree's pin nodes from the GPIO settings.

#include <memory>
#include <span>

#include "Enums.h"
#include "GpioRecords.h"

namespace telmara {

class TreeNode;

// A fresh GPIO record with the model's sockets and pins; askGroup 1.
std::unique_ptr<TGPIOSettings> buildGpioSettings(TModemModel model);

std::span<const TGHExtIO> extensionModules();
const TGHExtIO* findExtensionModule(std::uint8_t id);

// Rebuilds the socket folders and pin nodes below "Inputs" and "Outputs" of the
// "Inputs/Outputs settings" node from its GPIO record, then sorts them by caption.
void UpdateMainTreeGPIONodes(TreeNode& gpioRoot);

}  // namespace telmara
