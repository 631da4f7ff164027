// Writing a 60 KB settings file by OBEX to the simulated modem, with the modem's own timing,
// against what the dialogue cannot go below: its pauses, the read time-outs it has to sit
// out (a read that ends with fewer bytes than asked for has waited its whole time-out), and
// the same bytes pushed raw through the same pseudo-terminal. Prints the ratio with its
// target; exits with 1 when the target is missed.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <memory>

#include "link/LinkError.h"
#include "link/LinkHost.h"
#include "link/ModemSession.h"
#include "link/PortsFile.h"
#include "link/QtSerialChannel.h"
#include "link/obex/ObexClient.h"

using namespace telmara;

namespace {

constexpr double kTarget = 1.2;
constexpr qsizetype kFileSize = 60 * 1024;

class QuietHost : public LinkHost {
public:
    void SetLabelMessage(const QString&, bool) override {}
    void ReportProgress(qint64, qint64) override {}
    std::optional<QString> EnterPwd(const QString&) override { return std::nullopt; }
    void showMessage(const QString& text) override
    {
        std::printf("message: %s\n", qPrintable(text));
    }
    void showError(const QString&) override {}
    void closeDialog() override {}
};

// The steady clock, adding up the pauses the dialogue asks for.
class PauseCountingClock : public SteadyLinkClock {
public:
    void sleep(int ms) override
    {
        pausedMs += ms;
        SteadyLinkClock::sleep(ms);
    }
    qint64 pausedMs = 0;
};

// A port that keeps what was written and adds up the read time-outs sat out.
class MeasuringChannel : public SerialChannel {
public:
    explicit MeasuringChannel(SerialChannel& port) : port_(port) {}
    void open() override { port_.open(); }
    void close() override { port_.close(); }
    bool isOpen() const override { return port_.isOpen(); }
    void setFlowControl(FlowControl flow) override { port_.setFlowControl(flow); }
    QString systemName() const override { return port_.systemName(); }
    void setReadTimeout(int ms) override { port_.setReadTimeout(ms); }
    int readTimeout() const override { return port_.readTimeout(); }
    QByteArray read(qsizetype maxBytes) override
    {
        QByteArray bytes = port_.read(maxBytes);
        if (bytes.size() < maxBytes) timeoutsMs += port_.readTimeout();
        return bytes;
    }
    void write(QByteArrayView bytes) override
    {
        writes.append(bytes.toByteArray());
        port_.write(bytes);
    }
    void purge() override { port_.purge(); }

    QList<QByteArray> writes;
    qint64 timeoutsMs = 0;

private:
    SerialChannel& port_;  // not owned
};

QString waitForAtPort(const QString& portsFile)
{
    const QDeadlineTimer deadline(10000);
    while (!deadline.hasExpired()) {
        const QList<ListedPort> ports = readPortsFile(portsFile);
        if (ports.size() == 3) return ports[0].systemName;
        QThread::msleep(10);
    }
    return {};
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString portsFile = dir.filePath(QStringLiteral("ports.txt"));
    QProcess simulator;
    simulator.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    simulator.start(QStringLiteral(TELMARA_MODEM_SIM_PATH),
                    {QStringLiteral("--ports-file"), portsFile, QStringLiteral("--store"),
                     dir.filePath(QStringLiteral("store")), QStringLiteral("--time-scale"),
                     QStringLiteral("1")});
    const QString atPortName = waitForAtPort(portsFile);
    if (atPortName.isEmpty()) {
        std::fprintf(stderr, "obex_bench: the modem simulator did not publish its ports\n");
        return 2;
    }

    // Printable text without line ends, so that pushing it raw in command mode executes
    // nothing on the module.
    QByteArray content(kFileSize, Qt::Uninitialized);
    for (qsizetype i = 0; i < kFileSize; ++i) content[i] = char('A' + i % 26);
    const QString localName = dir.filePath(QStringLiteral("settings.dat"));
    QFile local(localName);
    if (!local.open(QIODevice::WriteOnly) || local.write(content) != kFileSize) return 2;
    local.close();

    QtSerialChannel port(atPortName, SerialSettings{});
    MeasuringChannel measured(port);
    PauseCountingClock clock;
    QuietHost host;
    ModemSession session(host, clock);
    QElapsedTimer timer;
    try {
        port.open();
        timer.start();
        ObexPutFile(session, QStringLiteral("settings.dat"), localName, measured, {});
    } catch (const LinkError& error) {
        std::fprintf(stderr, "obex_bench: %s\n", qPrintable(error.message()));
        return 2;
    }
    const qint64 putMs = timer.elapsed();

    // The same bytes, in the same writes, with nothing waited for in between.
    timer.restart();
    for (const QByteArray& bytes : measured.writes) port.write(bytes);
    const qint64 rawMs = timer.elapsed();
    port.write("\r");
    port.setReadTimeout(200);
    while (!port.read(4096).isEmpty()) {
    }

    const qint64 floorMs = clock.pausedMs + measured.timeoutsMs + rawMs;
    const double ratio = static_cast<double>(putMs) / static_cast<double>(floorMs);
    std::printf(
        "OBEX write of %lld bytes: %lld ms; pauses %lld ms + read time-outs %lld ms + "
        "raw bytes %lld ms = %lld ms\n",
        static_cast<long long>(kFileSize), static_cast<long long>(putMs),
        static_cast<long long>(clock.pausedMs), static_cast<long long>(measured.timeoutsMs),
        static_cast<long long>(rawMs), static_cast<long long>(floorMs));
    std::printf("obex write / mandated waits + raw bytes: %.3f (target <= %.1f) %s\n", ratio,
                kTarget, ratio <= kTarget ? "ok" : "MISSED");
    simulator.terminate();
    simulator.waitForFinished(10000);
    return ratio <= kTarget ? 0 : 1;
}
