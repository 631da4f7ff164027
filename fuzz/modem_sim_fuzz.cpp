// Fuzz entry for the simulated modem's byte readers: what a PC (or a broken program on it)
// may send to the module's AT port, to its OBEX server and to its web port. Input layout:
//  - byte 0: bits 0-1 pick the port (0 AT, 1 web, 2 OBEX server on its own, 3 AT then web
//    with the same bytes); bits 2-7 + 1 are the size of the pieces the bytes arrive in, as
//    a serial line splits them;
//  - byte 1: bits 0-4 switch on the injected faults, bit 5 locks the SIM card with a PIN;
//  - the rest: the bytes sent (the carrier restarts the module whenever it asks to).
// Files the module stores land in a folder of their own that is emptied for every input.

#include <QDir>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/ModemDevice.h"
#include "core/ObexServer.h"

namespace {

using namespace telmara;

const QString& storeFolder()
{
    static QTemporaryDir dir;
    static const QString folder = dir.filePath(QStringLiteral("store"));
    return folder;
}

SimConfig configFrom(std::uint8_t bits)
{
    SimConfig config;
    config.storeDir = storeFolder();
    config.timeScale = 0.0;
    const SimFault faults[] = {SimFault::ShortObex, SimFault::RefuseChunk, SimFault::LostDelete,
                               SimFault::NoReturn, SimFault::UnplugMid};
    for (int i = 0; i < 5; ++i)
        if (bits & (1u << i)) config.faults.insert(faults[i]);
    if (bits & 0x20u) config.pin = QStringLiteral("1234");
    return config;
}

void feedInPieces(QByteArrayView bytes, qsizetype piece,
                  const std::function<void(QByteArrayView)>& port)
{
    for (qsizetype at = 0; at < bytes.size(); at += piece)
        port(bytes.sliced(at, qMin(piece, bytes.size() - at)));
}

void feedDevice(ModemDevice& device, QByteArrayView bytes, qsizetype piece, bool web)
{
    feedInPieces(bytes, piece, [&](QByteArrayView chunk) {
        if (web)
            device.webInput(chunk);
        else
            device.atInput(chunk);
        // The carrier takes the ports away and brings them back, as the program does.
        if (device.takePowerEvent() != PowerEvent::None) device.powerCycle();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) return 0;
    QDir(storeFolder()).removeRecursively();
    const int port = data[0] & 3;
    const qsizetype piece = (data[0] >> 2) + 1;
    const SimConfig config = configFrom(data[1]);
    const QByteArrayView bytes(reinterpret_cast<const char*>(data) + 2,
                               static_cast<qsizetype>(size - 2));
    if (port == 2) {
        ModemState state(config);
        std::optional<ObexServer> server(std::in_place, state);
        feedInPieces(bytes, piece, [&](QByteArrayView chunk) {
            // After "+++" the server is done; a new one takes the next session.
            if (server->feed(chunk).escaped) server.emplace(state);
        });
        return 0;
    }
    ModemDevice device(config);
    if (port != 1) feedDevice(device, bytes, piece, false);
    if (port != 0) feedDevice(device, bytes, piece, true);
    return 0;
}
