#pragma once
// The GH-R-ZEL controller's page: the built-in sockets ("onboard", "w1", "w2", "gps") and the
// ten extension-module slots. It only shows and reports choices; the panel applies them.

#include <QWidget>
#include <array>
#include <vector>

#include "model/GpioEditRules.h"

class QComboBox;
class QLabel;
class QSpinBox;

namespace telmara {

class ModuleSlotBox;

class ControllerPage : public QWidget {
    Q_OBJECT
public:
    explicit ControllerPage(QWidget* parent = nullptr);

    void showPins(const ControllerDisplay& shown);

    GpioKind onboardChoice(std::uint8_t index) const;
    GpioKind wireChoice(std::uint8_t socket) const;
    int sensorCount(std::uint8_t socket) const;
    bool gpsChoice() const;
    const ModuleSlotBox* slotBox(std::uint8_t socket) const;

Q_SIGNALS:
    // The user changed a drop-down or the sensor count.
    void onboardChosen(std::uint8_t index);
    void wireChosen(std::uint8_t socket);
    void gpsChosen();
    void slotChosen(std::uint8_t socket);

private:
    QWidget* buildOnboard();
    QWidget* buildWire(std::uint8_t socket);
    QWidget* buildGps();
    void showSensorCount(std::size_t wire);

    std::vector<std::pair<std::uint8_t, QComboBox*>> onboard_;
    struct Wire {
        QComboBox* kind = nullptr;
        QLabel* label = nullptr;
        QSpinBox* sensors = nullptr;
    };
    std::array<Wire, 2> wires_;
    QComboBox* cbGps_ = nullptr;
    std::vector<ModuleSlotBox*> slots_;
};

}  // namespace telmara
