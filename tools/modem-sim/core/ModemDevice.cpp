/*
 * Wires one ModemState to an AT port and a web port and puts the module's faults and power-cycle
 * behaviour in front of them. Silence makes both ports swallow input. powerCycle rebuilds the
 * ports on the same state, so files and Userware settings survive. startLogDelayMs and startLog
 * say when and what the application writes on start.
 */
#include "ModemDevice.h"

#include <utility>

namespace telmara {

namespace {

// The module boots before the application's own start delay begins.
constexpr int kBootMs = 1000;
// The Userware delay setting counts in steps of this many milliseconds.
constexpr int kAutostartDelayUnitMs = 100;

}  // namespace

ModemDevice::ModemDevice(SimConfig config)
    : state_(std::make_unique<ModemState>(std::move(config))),
      at_(std::make_unique<AtPort>(*state_)),
      web_(std::make_unique<WebPort>(*state_))
{
}

ModemDevice::~ModemDevice() = default;

QByteArray ModemDevice::atInput(QByteArrayView bytes)
{
    if (state_->config.hasFault(SimFault::Silence)) return {};
    return at_->feed(bytes);
}

QByteArray ModemDevice::webInput(QByteArrayView bytes)
{
    if (state_->config.hasFault(SimFault::Silence)) return {};
    return web_->feed(bytes);
}

PowerEvent ModemDevice::takePowerEvent()
{
    // Returns and clears the event in one step, so each event is handed out once.
    return std::exchange(state_->pendingEvent, PowerEvent::None);
}

void ModemDevice::powerCycle()
{
    state_->pendingEvent = PowerEvent::None;
    state_->pinAccepted = false;
    state_->webApplicationStarted = false;
    // Fresh ports drop echo, a half-typed line and any OBEX session; state_ keeps its spent
    // one-shot faults and lost deletes.
    at_ = std::make_unique<AtPort>(*state_);
    web_ = std::make_unique<WebPort>(*state_);
}

bool ModemDevice::returnsAfterPowerCycle() const
{
    return !state_->config.hasFault(SimFault::NoReturn);
}

std::optional<int> ModemDevice::startLogDelayMs() const
{
    const UserwareSettings& userware = state_->userware;
    // Example: autostart "1", target "USB5" and delay "20" give 1000 + 20 × 100 = 3000 ms; a delay
    // that is not a number counts as 0.
    if (userware.autostart != u"1" || userware.stdoutTarget != u"USB5") return std::nullopt;
    return kBootMs + userware.delay.toInt() * kAutostartDelayUnitMs;
}

QByteArray ModemDevice::startLog() const
{
    const SimConfig& config = state_->config;
    QByteArray log = "ZelModem " + config.firmware.toLatin1() + " on " + config.model.toLatin1() +
                     ", IMEI " + config.imei.toLatin1() + "\r\n";
    // A missing or oversized file both lead to the factory-settings line.
    const std::optional<QByteArray> settings = state_->store.read(QStringLiteral("settings.dat"));
    if (settings)
        log += "Settings loaded from settings.dat (" + QByteArray::number(settings->size()) +
               " bytes)\r\n";
    else
        log += "No settings.dat, running with factory settings\r\n";
    log += "GSM network: ";
    // Only the first configured network is named.
    log += config.networks.isEmpty() ? QByteArray("none") : config.networks[0].name.toLatin1();
    log += "\r\nProgram started\r\n";
    return log;
}

}  // namespace telmara
