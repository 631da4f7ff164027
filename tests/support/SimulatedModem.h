#pragma once
// The modem simulator as a test's modem: started with a private ports file and file store,
// stopped (and its ports withdrawn) when the test ends. Needs TELMARA_MODEM_SIM_PATH (link
// the test with `telmara_modemsim`).

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include "link/LinkTiming.h"
#include "link/PortsFile.h"

namespace telmara {

class SimulatedModem {
public:
    static constexpr double kTimeScale = 0.02;
    // The program's side scaled alike; no time-out below 50 ms, so a slow (sanitized, busy)
    // machine still hears the simulator's answers in time.
    static LinkTiming timing() { return LinkTiming{kTimeScale, 50}; }

    SimulatedModem() { QDir(dir_.path()).mkdir(QStringLiteral("store")); }
    ~SimulatedModem() { stop(); }
    SimulatedModem(const SimulatedModem&) = delete;
    SimulatedModem& operator=(const SimulatedModem&) = delete;

    // Starts the modem with extra options ("--model", "PX1-ZEL", "--fault", ...); true once
    // its three ports are published.
    bool start(const QStringList& options = {})
    {
        QStringList arguments{QStringLiteral("--ports-file"), portsFile(),
                              QStringLiteral("--store"),      storeFolder(),
                              QStringLiteral("--time-scale"), QString::number(kTimeScale)};
        arguments << options;
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(TELMARA_MODEM_SIM_PATH), arguments);
        if (!process_.waitForStarted(10000)) return false;
        return waitForPorts();
    }

    // True once the modem's three ports are published (again, after a restart or unplug).
    bool waitForPorts(int timeoutMs = 10000) const
    {
        const QDeadlineTimer deadline(timeoutMs);
        while (readPortsFile(portsFile()).size() != 3) {
            if (deadline.hasExpired()) return false;
            QThread::msleep(10);
        }
        return true;
    }

    void stop()
    {
        if (process_.state() == QProcess::NotRunning) return;
        process_.terminate();
        if (!process_.waitForFinished(5000)) {
            process_.kill();
            process_.waitForFinished();
        }
    }

    QString portsFile() const { return dir_.filePath(QStringLiteral("ports.txt")); }
    QString storeFolder() const { return dir_.filePath(QStringLiteral("store")); }
    QString storedSettingsPath() const
    {
        return dir_.filePath(QStringLiteral("store/settings.dat"));
    }
    QString scratch(const QString& name) const { return dir_.filePath(name); }

    QByteArray storedSettings() const
    {
        QFile file(storedSettingsPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    bool store(const QByteArray& settings) const
    {
        QFile file(storedSettingsPath());
        return file.open(QIODevice::WriteOnly) && file.write(settings) == settings.size();
    }

private:
    QTemporaryDir dir_;
    QProcess process_;
};

// The private temporary files ("~…") of this program in the temporary folder.
inline QStringList programTempFiles()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("~*")}, QDir::Files);
}

}  // namespace telmara
