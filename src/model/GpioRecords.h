#pragma once
// Records of inputs and outputs: the pins of the model and the GPIO root's settings.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "Actions.h"
#include "Enums.h"
#include "Record.h"

namespace telmara {

struct TPinConfig {
    TGPIOConfigType selectedConfig = TGPIOConfigType::gpioNonConfigured;
    std::uint8_t modemSocketIx = 0;
    std::uint8_t moduleType = 0;
    std::uint8_t modemPinIx = 0;
    bool canActAsInput = false;
    QString NameAsInput;
    QString NameAsOutput;
    QString Alias;
    TStoreOption StoreOption = TStoreOption::soInherit;
    std::uint8_t StartValue = 0;
    std::uint16_t Delay = 0;
    bool Podtyazhka = false;  // pull-up on KA50-ZEL; "analogue" on PX2-ZEL and GH-R-ZEL
    SchedEventActions Actions;
    bool ImpulseOutput = false;
    std::uint8_t DecimalPlaces = 0;
};
using TPinCofigArray = std::vector<TPinConfig>;

struct TGPIOSettings : Record {
    QStringList ModemSockets;
    TPinCofigArray gpio;
    std::uint16_t askGroup = 0;

    // The socket name of a pin: the prefix of its tag references. Empty when the index is
    // outside the socket list (a damaged document).
    QString socketName(const TPinConfig& pin) const
    {
        return pin.modemSocketIx < ModemSockets.size() ? ModemSockets.at(pin.modemSocketIx)
                                                       : QString();
    }
};

// One row of the controller's extension-module table.
struct TGHExtIO {
    const char* modType;
    std::uint8_t id;
    const char* name;
    int maxInputsNum;
    int maxOutputsNum;
    int maxGpio;
    bool isAnalogue;
};

}  // namespace telmara
