/*
 * Runs the OBEX client against the modem simulator, a separate process, over a real serial
 * channel. Each test starts the simulator with a temporary store holding a random settings file
 * and any faults. It waits until the simulator's ports file lists three ports and opens the first
 * as the AT port. Transfers are then checked against the store on disk. Each test ends by checking
 * that the module answers AT with OK again.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include "RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/PortsFile.h"
#include "link/QtSerialChannel.h"
#include "link/obex/ObexClient.h"

namespace telmara {
namespace {

// Given to both the simulator and the session's LinkTiming so that the two use the same time
// scale.
constexpr double kTimeScale = 0.1;
const QString kRemote = QStringLiteral("settings.dat");
const QString kStoreFailed = QStringLiteral(
    "Could not store settings file in the modem. Please restart modem and software and try "
    "again.");

// The same seed gives the same bytes, so each test's content is reproducible.
QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes) byte = char(generator.bounded(256));
    return bytes;
}

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // Fails on a short write as well as on an open error.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The simulated modem with a settings file in its store, reached through its AT port.
class ObexSimulatorTest : public testing::Test {
protected:
    // The AT channel is closed before the simulator is killed, and a simulator that has already
    // ended is left alone.
    void TearDown() override
    {
        at_.reset();
        if (simulator_.state() != QProcess::NotRunning) {
            simulator_.kill();
            simulator_.waitForFinished();
        }
    }

    void start(const QStringList& faults)
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("store")));
        ASSERT_TRUE(writeFile(storeFile(), stored_));
        QStringList arguments{
            QStringLiteral("--ports-file"), portsFile_,
            QStringLiteral("--store"),      dir_.filePath(QStringLiteral("store")),
            QStringLiteral("--time-scale"), QString::number(kTimeScale)};
        // Each fault becomes its own --fault argument pair.
        for (const QString& fault : faults) arguments << QStringLiteral("--fault") << fault;
        simulator_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        simulator_.start(QStringLiteral(TELMARA_MODEM_SIM_PATH), arguments);
        ASSERT_TRUE(simulator_.waitForStarted(10000));
        QList<ListedPort> ports;
        const QDeadlineTimer deadline(10000);
        // Polls every 10 ms, for up to 10 s, until the ports file lists all three ports.
        while ((ports = readPortsFile(portsFile_)).size() != 3 && !deadline.hasExpired())
            QThread::msleep(10);
        ASSERT_EQ(ports.size(), 3);
        // The first listed port is the AT port the client talks to.
        at_ = std::make_unique<QtSerialChannel>(ports[0].systemName, SerialSettings{});
        at_->open();
    }

    QString storeFile() const { return dir_.filePath(QStringLiteral("store/settings.dat")); }
    QString local(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }

    // True when the module answers in command mode again.
    bool answersInCommandMode()
    {
        // Stale bytes from the transfer are dropped so that an old OK cannot count.
        at_->purge();
        at_->write("AT\r");
        at_->setReadTimeout(50);
        QByteArray answer;
        const QDeadlineTimer deadline(5000);
        while (!answer.contains("OK\r\n") && !deadline.hasExpired()) answer += at_->read(64);
        return answer.contains("OK\r\n");
    }

    QTemporaryDir dir_;
    // This depends on dir_ being declared first, since members are initialised in declaration
    // order.
    const QString portsFile_ = dir_.filePath(QStringLiteral("ports.txt"));
    QProcess simulator_;
    std::unique_ptr<QtSerialChannel> at_;
    SteadyLinkClock clock_;
    RecordingLinkHost host_;
    ModemSession session_{host_, clock_, LinkTiming{kTimeScale, 50}};
    // 60 KiB from seed 1. Writes use other seeds, so a pass cannot come from content left behind.
    QByteArray stored_ = randomBytes(60 * 1024, 1);
};

TEST_F(ObexSimulatorTest, SettingsFileRoundTrips)
{
    start({});
    ASSERT_TRUE(ObexGetFile(session_, kRemote, local("read.dat"), *at_, {}));
    EXPECT_EQ(readFile(local("read.dat")), stored_);
    ASSERT_TRUE(answersInCommandMode());

    // 60 * 1024 + 77 = 61517 bytes, so with 512-byte chunks the last chunk holds 77 bytes.
    const QByteArray written = randomBytes(60 * 1024 + 77, 2);
    ASSERT_TRUE(writeFile(local("write.dat"), written));
    ObexPutFile(session_, kRemote, local("write.dat"), *at_, {});
    EXPECT_EQ(readFile(storeFile()), written);
    EXPECT_TRUE(answersInCommandMode());
    EXPECT_EQ(host_.messages, QList<QString>{});
}

// The fault named to the simulator, whether the test puts, the expected error (empty for none) and
// the expected host messages.
struct FaultCase {
    const char* fault;
    bool put;
    QString error;
    QList<QString> messages;
};

class ObexSimulatorFaults : public ObexSimulatorTest,
                            public testing::WithParamInterface<FaultCase> {};

TEST_P(ObexSimulatorFaults, EndInTheRightMessageAndCommandMode)
{
    const FaultCase& fault = GetParam();
    start({QString::fromLatin1(fault.fault)});
    const QByteArray written = randomBytes(3000, 3);
    ASSERT_TRUE(writeFile(local("write.dat"), written));
    QString error;
    try {
        if (fault.put)
            ObexPutFile(session_, kRemote, local("write.dat"), *at_, {});
        else
            EXPECT_TRUE(ObexGetFile(session_, kRemote, local("read.dat"), *at_, {}));
    } catch (const LinkError& e) {
        error = e.message();
        // What the task does after a failure.
        session_.pause(500);
        at_->write("+++");
        session_.pause(1100);
    }
    EXPECT_EQ(error, fault.error);
    EXPECT_EQ(host_.messages, fault.messages);
    // A get must still deliver the stored file whatever the fault. A put is checked against the
    // store only when it did not fail.
    if (!fault.put) {
        EXPECT_EQ(readFile(local("read.dat")), stored_);
    } else if (fault.error.isEmpty()) {
        EXPECT_EQ(readFile(storeFile()), written);
    }
    EXPECT_TRUE(answersInCommandMode());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ObexSimulatorFaults,
    testing::Values(
        // The cut answer held the name's first content; the name is asked for again.
        FaultCase{"short-obex", false, {}, {QStringLiteral("was waiting: 1032 but received:520")}},
        FaultCase{"refuse-chunk", true, {}, {}},
        // The old file stays and the new one lands after it: the sizes disagree.
        FaultCase{"lost-delete", true, kStoreFailed, {}}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so lost-delete becomes
        // Put_lost_delete.
        return std::string(info.param.put ? "Put_" : "Get_") +
               QByteArray(info.param.fault).replace('-', '_').toStdString();
    });

}  // namespace
}  // namespace telmara
