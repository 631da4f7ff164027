#pragma once
// One extension-module slot of the controller ("mod1", "mod2", "ext1" ... "ext8"): the module
// plugged in, and for a module with both inputs and outputs the direction of each pin.

#include <QGroupBox>
#include <array>
#include <vector>

#include "model/GpioEditRules.h"

class QComboBox;
class QLabel;

namespace telmara {

class ModuleSlotBox : public QGroupBox {
    Q_OBJECT
public:
    ModuleSlotBox(const ModuleSlot& slot, QWidget* parent = nullptr);

    std::uint8_t socket() const { return socket_; }
    void showSlot(const ControllerDisplay::Slot& shown);
    // The module id chosen (0: "Not used") and the directions of the pin drop-downs.
    std::uint8_t moduleId() const;
    std::vector<bool> pinOutputs() const;

Q_SIGNALS:
    // The user changed the module or a pin's direction.
    void chosen(std::uint8_t socket);

private:
    std::uint8_t socket_;
    QComboBox* cbModule_;  // owned by this widget
    std::array<QLabel*, kModulePinChoices> pinLabels_{};
    std::array<QComboBox*, kModulePinChoices> pinChoices_{};
};

}  // namespace telmara
