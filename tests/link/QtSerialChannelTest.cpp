/*
 * Drives QtSerialChannel against a pseudo-terminal pair: the channel opens the slave by name and
 * the test writes and reads the master as if it were the modem. The tests cover timed reads,
 * complete writes, purge and close, and the LinkError messages for a port that cannot be opened, a
 * device that disappears while open, and a permission refusal. Each channel body runs through
 * inWorkerThread, which blocks until the thread ends, so the lambdas may capture locals by
 * reference.
 */
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFileInfo>
#include <QThread>
#include <functional>
#include <memory>

#include "link/LinkError.h"
#include "link/QtSerialChannel.h"

namespace telmara {
namespace {

// A pseudo-terminal pair: the channel opens the slave, the test plays the modem on the master.
class PseudoTerminal {
public:
    PseudoTerminal()
    {
        char name[256] = {};
        // If openpty fails, slaveName_ stays empty; each test asserts on it before using the pair.
        if (openpty(&master_, &slave_, name, nullptr, nullptr) == 0)
            slaveName_ = QString::fromLocal8Bit(name);
    }
    ~PseudoTerminal()
    {
        // The empty name also marks a failed openpty, in which case the descriptors are still -1
        // and nothing is closed.
        if (!slaveName_.isEmpty()) {
            ::close(master_);
            ::close(slave_);
        }
    }
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const QString& slaveName() const { return slaveName_; }
    void send(QByteArrayView bytes) const
    {
        // A short write fails the current test; the ASSERT returns only from this helper.
        ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), bytes.size());
    }
    QByteArray receive(qsizetype count) const
    {
        QByteArray bytes;
        while (bytes.size() < count) {
            pollfd poll{master_, POLLIN, 0};
            // Gives up after the master has been idle for 2000 ms, so the caller may get fewer
            // than `count` bytes and must compare the result itself.
            if (::poll(&poll, 1, 2000) <= 0) break;
            char buffer[256];
            const ssize_t got = ::read(master_, buffer, sizeof buffer);
            if (got <= 0) break;
            bytes.append(buffer, got);
        }
        return bytes;
    }

private:
    int master_ = -1;
    int slave_ = -1;
    QString slaveName_;
};

// Serial ports belong to a QThread, as in the program.
void inWorkerThread(std::function<void()> body)
{
    // wait() does not return until the body has finished, so the thread is joined before the
    // unique_ptr deletes it.
    std::unique_ptr<QThread> thread(QThread::create(std::move(body)));
    thread->start();
    thread->wait();
}

TEST(QtSerialChannel, ReadsWithinTheTimeoutAndWritesEverything)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slaveName().isEmpty());
    inWorkerThread([&pty] {
        QtSerialChannelFactory factory;
        const std::unique_ptr<SerialChannel> channel = factory.create(pty.slaveName(), {});
        channel->open();
        ASSERT_TRUE(channel->isOpen());
        channel->setReadTimeout(150);

        QElapsedTimer timer;
        timer.start();
        // With nothing sent, the read returns empty only after the whole 150 ms timeout has
        // passed, as the elapsed check below shows.
        EXPECT_EQ(channel->read(5), QByteArray());
        EXPECT_GE(timer.elapsed(), 150);

        pty.send("AT+CGMM");
        // A read ends as soon as it has the requested count, so the remaining five bytes stay
        // buffered for the next read.
        EXPECT_EQ(channel->read(2), QByteArray("AT"));
        EXPECT_EQ(channel->read(100), QByteArray("+CGMM"));  // what came, at the time-out

        channel->write("AT^SJAM=4\r\n");
        EXPECT_EQ(pty.receive(11), QByteArray("AT^SJAM=4\r\n"));

        pty.send("stale");
        // The pause lets "stale" reach the slave before purge runs; otherwise the purge could come
        // first and the next read would return stale bytes.
        QThread::msleep(50);
        channel->purge();
        pty.send("fresh");
        EXPECT_EQ(channel->read(5), QByteArray("fresh"));

        channel->close();
        EXPECT_FALSE(channel->isOpen());
        // Once the port is closed, a read throws LinkError instead of returning empty.
        EXPECT_THROW(channel->read(1), LinkError);
    });
}

TEST(QtSerialChannel, OpenFailureCarriesTheSystemMessage)
{
    inWorkerThread([] {
        QtSerialChannel channel(QStringLiteral("/dev/telmara-no-such-port"), {});
        try {
            channel.open();
            ADD_FAILURE() << "opened";
        } catch (const LinkError& error) {
            EXPECT_FALSE(error.message().isEmpty());
            // A port never opened was not lost.
            EXPECT_NE(error.message(), connectionLostMessage(channel.systemName()));
        }
        EXPECT_FALSE(channel.isOpen());
    });
}

TEST(QtSerialChannel, DeviceGoingAwayUnderAnOpenPortIsALostConnection)
{
    // Held in a unique_ptr so the master side can be destroyed while the channel still holds the
    // slave open.
    auto pty = std::make_unique<PseudoTerminal>();
    ASSERT_FALSE(pty->slaveName().isEmpty());
    const QString name = pty->slaveName();
    inWorkerThread([&] {
        SerialSettings settings;
        // A long timeout keeps the read from ending as an ordinary empty timeout, so the test can
        // only pass if the loss is reported as a LinkError.
        settings.readTimeoutMs = 2000;
        QtSerialChannel channel(name, settings);
        channel.open();
        pty.reset();  // the modem's end is gone: unplugged
        // Both directions must report the same connectionLostMessage for the port name.
        for (const bool reading : {true, false}) {
            try {
                if (reading)
                    channel.read(10);
                else
                    channel.write("AT\r");
                ADD_FAILURE() << (reading ? "read" : "wrote") << " on a vanished device";
            } catch (const LinkError& error) {
                EXPECT_EQ(error.message(), connectionLostMessage(name));
            }
        }
    });
}

TEST(QtSerialChannel, PermissionMessageNamesTheDeviceGroup)
{
    PseudoTerminal pty;
    ASSERT_FALSE(pty.slaveName().isEmpty());
    // The expected text is built from the group that actually owns the slave node, so the check
    // holds whatever group the system assigns.
    const QString group = QFileInfo(pty.slaveName()).group();
    ASSERT_FALSE(group.isEmpty());
    EXPECT_EQ(permissionDeniedMessage(pty.slaveName()),
              QStringLiteral("Permission denied opening %1. Add your user to the group that owns "
                             "the device (for example: sudo usermod -aG %2 $USER) and log in "
                             "again.")
                  .arg(pty.slaveName(), group));
}

}  // namespace
}  // namespace telmara
