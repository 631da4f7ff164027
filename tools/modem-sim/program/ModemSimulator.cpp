/*
 * Runs the simulated module's lifecycle around three pseudo-terminal ports. portsUp creates and
 * publishes them, and input from the AT and web ports goes to the device. A power event reported
 * by the device tears the ports down through powerCycle, which may bring them back after the
 * restart delay. A flag refuses input between the event and the teardown, and a timer writes the
 * start log to the debug port once the application would have started.
 */
#include "ModemSimulator.h"

#include <QCoreApplication>

#include <cstdio>
#include <stdexcept>
#include <utility>

namespace telmara {

namespace {

constexpr int kWebRestartDelayMs = 10000;

void say(const QString& text)
{
    std::fputs(qUtf8Printable(QStringLiteral("modem-sim: ") + text + u'\n'), stdout);
    std::fflush(stdout);
}

}  // namespace

ModemSimulator::ModemSimulator(SimConfig config, QString portsFile)
    : config_(config), device_(std::move(config)), publisher_(std::move(portsFile))
{
    returnTimer_.setSingleShot(true);
    startLogTimer_.setSingleShot(true);
    // A failure to recreate the ports after a restart is reported here and ends the application
    // with exit code 1.
    QObject::connect(&returnTimer_, &QTimer::timeout, [this] {
        try {
            portsUp();
        } catch (const std::exception& error) {
            say(QStringLiteral("cannot bring the ports back: %1").arg(error.what()));
            QCoreApplication::exit(1);
        }
    });
    QObject::connect(&startLogTimer_, &QTimer::timeout, [this] { writeStartLog(); });
}

ModemSimulator::~ModemSimulator()
{
    portsDown();
}

void ModemSimulator::start()
{
    portsUp();
}

void ModemSimulator::portsUp()
{
    atPort_ = std::make_unique<SimPort>([this](QByteArrayView bytes) { onAtInput(bytes); });
    // The debug port discards what it receives; it only carries the start log.
    debugPort_ = std::make_unique<SimPort>([](QByteArrayView) {});
    webPort_ = std::make_unique<SimPort>([this](QByteArrayView bytes) { onWebInput(bytes); });
    const PublishedPorts ports{atPort_->path(), debugPort_->path(), webPort_->path()};
    if (!publisher_.publish(ports))
        say(QStringLiteral("cannot write the ports file %1").arg(publisher_.path()));
    say(QStringLiteral("ports up: AT %1, debug %2, web %3")
            .arg(ports.atPort, ports.debugPort, ports.webPort));
    // The start log is scheduled only when the device reports a delay, and that delay is scaled
    // like every other simulated time.
    if (const std::optional<int> delay = device_.startLogDelayMs())
        startLogTimer_.start(config_.scaledMs(*delay));
}

void ModemSimulator::portsDown()
{
    // The start-log timer stops first, so no log is written to a port that is about to close.
    startLogTimer_.stop();
    publisher_.withdraw();
    atPort_.reset();
    debugPort_.reset();
    webPort_.reset();
}

void ModemSimulator::onAtInput(QByteArrayView bytes)
{
    if (goingDown_) return;
    const QByteArray answer = device_.atInput(bytes);
    if (!answer.isEmpty()) atPort_->write(answer);
    const PowerEvent event = device_.takePowerEvent();
    // The port that delivered these bytes is still inside its own notification.
    if (event == PowerEvent::None) return;
    goingDown_ = true;
    // Zero delay defers the power cycle to the event loop, and tying the call to context_ drops it
    // if the simulator is destroyed first.
    QTimer::singleShot(0, &context_, [this, event] { powerCycle(event); });
}

void ModemSimulator::onWebInput(QByteArrayView bytes)
{
    if (goingDown_) return;
    const QByteArray answer = device_.webInput(bytes);
    if (!answer.isEmpty()) webPort_->write(answer);
    const PowerEvent event = device_.takePowerEvent();
    if (event == PowerEvent::None) return;
    // A restart asked for on a web page follows its answer, which must reach the reader first.
    goingDown_ = true;
    // For example, 10000 ms at a time scale of 0.1 waits 1000 ms before the ports go.
    QTimer::singleShot(config_.scaledMs(kWebRestartDelayMs), &context_,
                       [this, event] { powerCycle(event); });
}

void ModemSimulator::powerCycle(PowerEvent event)
{
    portsDown();
    device_.powerCycle();
    // The flag is cleared only after the old ports are gone, so no input reaches the device
    // between the event and the new ports.
    goingDown_ = false;
    const bool returns = device_.returnsAfterPowerCycle();
    const QString what =
        event == PowerEvent::Restart ? QStringLiteral("restarting") : QStringLiteral("unplugged");
    say(returns ? QStringLiteral("%1, ports gone").arg(what)
                : QStringLiteral("%1, ports gone for good").arg(what));
    // When the device stays away, no return timer starts and the ports stay down until the process
    // ends.
    if (returns) returnTimer_.start(config_.scaledMs(config_.restartDelayMs));
}

void ModemSimulator::writeStartLog()
{
    device_.applicationStarted();
    if (debugPort_) debugPort_->write(device_.startLog());
}

}  // namespace telmara
