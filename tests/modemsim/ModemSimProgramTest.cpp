/*
 * Runs the simulator as a separate program and talks to it as an outside client would. Each test
 * starts the program with a ports file and store inside a temporary directory, then polls until
 * the ports file lists three ports. It opens those ports with plain POSIX calls, writes commands
 * and reads answers until an expected text arrives. The tests also check that the ports file is
 * removed when the program stops and while it restarts. Every wait is bounded by a timeout, so a
 * silent simulator fails a test instead of hanging it.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <functional>

#include "link/PortsFile.h"

namespace telmara {
namespace {

// The condition is checked at least once, and then every 5 ms. The function returns false as soon
// as more than timeoutMs has passed without the condition holding.
bool waitFor(const std::function<bool()>& condition, int timeoutMs = 10000)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition()) {
        if (timer.elapsed() > timeoutMs) return false;
        QThread::msleep(5);
    }
    return true;
}

// A port opened with plain POSIX calls, as any serial client would.
class Port {
public:
    explicit Port(const QString& path)
        : fd_(::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY))
    {
    }
    ~Port()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    Port(const Port&) = delete;
    Port& operator=(const Port&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    bool write(QByteArrayView bytes)
    {
        // A partial write counts as a failure, because the whole buffer must go out in one call.
        return ::write(fd_, bytes.data(), bytes.size()) == bytes.size();
    }
    // Reads until `expected` arrived or the time is up; returns everything read.
    QByteArray readUntil(QByteArrayView expected, int timeoutMs = 10000)
    {
        QByteArray received;
        QElapsedTimer timer;
        timer.start();
        // The search runs over everything received so far, so an expected text split across
        // several reads still matches. On timeout the partial data is returned, and the caller's
        // comparison then fails.
        while (!received.contains(expected) && timer.elapsed() < timeoutMs) {
            pollfd request{fd_, POLLIN, 0};
            // A 50 ms poll keeps the timeout checked regularly; no data or a poll error simply
            // loops again.
            if (::poll(&request, 1, 50) <= 0) continue;
            char buffer[256];
            const ssize_t count = ::read(fd_, buffer, sizeof buffer);
            if (count > 0) received.append(buffer, count);
        }
        return received;
    }

private:
    int fd_;
};

class ModemSimProgram : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    void TearDown() override
    {
        // A simulator still running after a failed test is killed and reaped, so it does not
        // outlive the test.
        if (simulator_.state() != QProcess::NotRunning) {
            simulator_.kill();
            simulator_.waitForFinished();
        }
    }

    void start(QStringList arguments)
    {
        arguments << QStringLiteral("--ports-file") << portsFile_ << QStringLiteral("--store")
                  << dir_.filePath(QStringLiteral("store")) << QStringLiteral("--time-scale")
                  << QStringLiteral("0.01");
        // The simulator's standard error is passed through to the test's own output, which keeps
        // its messages visible.
        simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator_.start(QStringLiteral(TELMARA_MODEM_SIM_PATH), arguments);
        ASSERT_TRUE(simulator_.waitForStarted(10000));
    }

    QList<ListedPort> waitForPorts()
    {
        QList<ListedPort> ports;
        waitFor([&] {
            ports = readPortsFile(portsFile_);
            // The result of waitFor is ignored here; callers assert on the size, so a timeout
            // shows up as a size mismatch.
            return ports.size() == 3;
        });
        return ports;
    }

    QTemporaryDir dir_;
    // The initialiser uses dir_, which is valid only because dir_ is declared above it and
    // therefore constructed first.
    const QString portsFile_ = dir_.filePath(QStringLiteral("ports.txt"));
    QProcess simulator_;
};

TEST_F(ModemSimProgram, PublishesItsPortsAnswersOnThemAndWithdrawsThemWhenStopped)
{
    start({QStringLiteral("--model"), QStringLiteral("PX1-ZEL")});
    const QList<ListedPort> ports = waitForPorts();
    ASSERT_EQ(ports.size(), 3);
    EXPECT_EQ(ports[0].name, QStringLiteral("Cinterion EHx USB Com Port3"));
    EXPECT_EQ(ports[1].name, QStringLiteral("Cinterion EHx USB Com Port5"));
    // The expected value copies systemName from the actual port, so only the kind and the name are
    // checked.
    EXPECT_EQ(ports[2],
              (ListedPort{ListedPortKind::Modem, QStringLiteral("Cinterion EHx USB Modem"),
                          ports[2].systemName}));

    Port atPort(ports[0].systemName);
    ASSERT_TRUE(atPort.isOpen());
    ASSERT_TRUE(atPort.write("AT+CGMM\r"));
    // The module echoes by default, so the answer follows the echoed command.
    EXPECT_EQ(atPort.readUntil("OK\r\n"), "AT+CGMM\r\r\nPX1-ZEL\r\n\r\nOK\r\n");

    simulator_.terminate();
    ASSERT_TRUE(simulator_.waitForFinished(10000));
    EXPECT_EQ(simulator_.exitStatus(), QProcess::NormalExit);
    // After a normal stop the ports file no longer exists.
    EXPECT_FALSE(QFile::exists(portsFile_));
}

TEST_F(ModemSimProgram, RestartTakesThePortsAwayAndBringsThemBackWithTheStartLog)
{
    start({QStringLiteral("--restart-delay-ms"), QStringLiteral("50000")});
    QList<ListedPort> ports = waitForPorts();
    ASSERT_EQ(ports.size(), 3);
    {
        Port atPort(ports[0].systemName);
        ASSERT_TRUE(
            atPort.write("ATE0\rAT^SCFG=\"Userware/Autostart\",\"\",\"1\"\r"
                         "AT^SCFG=\"Userware/Stdout\",\"USB5\"\r"));
        // This is the answer to the last command written. Checking that the received text ends
        // with it shows that nothing followed the answer.
        const QByteArrayView lastAnswer = "\"USB5\",,,,\"off\"\r\n\r\nOK\r\n";
        EXPECT_TRUE(atPort.readUntil(lastAnswer).endsWith(lastAnswer));
        ASSERT_TRUE(atPort.write("AT+CFUN=1,1\r"));
    }
    // During the restart the ports file first disappears, then waitForPorts waits for it to be
    // published again.
    EXPECT_TRUE(waitFor([&] { return !QFile::exists(portsFile_); }));
    ports = waitForPorts();
    ASSERT_EQ(ports.size(), 3);
    Port debugPort(ports[1].systemName);
    // The second listed port carries the start log. The test reads it until the start line and
    // then checks that this line is the last one read.
    const QByteArray log = debugPort.readUntil("Program started\r\n");
    EXPECT_TRUE(log.contains("KA50-ZEL")) << log.constData();
    EXPECT_TRUE(log.endsWith("Program started\r\n")) << log.constData();
}

}  // namespace
}  // namespace telmara
