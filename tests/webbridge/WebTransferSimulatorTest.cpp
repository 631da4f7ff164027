/*
 * Runs the download and upload steps end to end against the SimulatedModem over a real serial
 * channel. Each test first stores a settings document in the simulator. start() then launches it,
 * takes the Modem-kind port from its ports file, opens a PlainTunnel on that port and starts the
 * web application. exchange() routes every request through the tunnel, and the tests compare the
 * local file or the modem's stored settings with what was sent.
 */
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <memory>

#include "../link/RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/PortsFile.h"
#include "link/QtSerialChannel.h"
#include "link/testing/VirtualClock.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"
#include "support/SimulatedModem.h"
#include "webbridge/WebTransferClient.h"

namespace telmara {
namespace {

// The messages prefix makes two documents differ in content, so a test can tell which one ended up
// stored.
QByteArray settingsWithPassword(const QString& password, const QString& prefix)
{
    Configuration config;
    config.systemSettings()->DevicePwd = password;
    config.systemSettings()->MessagesPrefix = prefix;
    return saveSettingsDocument(config, false, false).bytes;
}

// The tunnel framing on the simulator's web port, kept plain: one request, then the answer
// up to its announced length or its closing tag.
class PlainTunnel {
public:
    explicit PlainTunnel(const QString& systemName)
        : port_(systemName, SerialSettings{921600, FlowControl::None, 50})
    {
        port_.open();
    }

    // Starts the web application; true once the modem acknowledged it.
    bool startApplication()
    {
        // readUntil returns an empty array once its deadline passes, so a non-zero size means
        // "OK\r\n" was read in time.
        port_.write("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n");
        return readUntil([](const QByteArray& in) { return in.contains("OK\r\n"); }).size();
    }

    QByteArray exchange(const QStringList& head, const QByteArray& body)
    {
        // Purging drops any bytes left from the previous answer before the new request goes out.
        port_.purge();
        // The head ends with an empty string, so the join ends in "\r\n" and the added "\r\n"
        // makes the blank line that closes the head.
        port_.write("at^zel_http\r\n" + head.join(QStringLiteral("\r\n")).toLatin1() + "\r\n" +
                    body);
        const QByteArray echo = "at^zel_http:\r\n";
        QByteArray answer = readUntil([&echo](const QByteArray& in) {
            // The head end is searched in everything read so far, echo included; nothing counts as
            // complete until a blank line has arrived.
            const qsizetype headEnd = in.indexOf("\r\n\r\n");
            if (headEnd < 0) return false;
            const QByteArray lower = in.left(headEnd).toLower();
            const qsizetype length = lower.indexOf("content-length:");
            // Without a Content-Length the answer ends at the first "</html>".
            if (length < 0) return in.contains("</html>");
            const qsizetype lineEnd = lower.indexOf("\r\n", length);
            // 15 is the length of "content-length:". For "content-length: 24" the slice is " 24",
            // which trims to 24, and the answer is complete once 24 bytes follow the blank line.
            const qsizetype size =
                lower.mid(length + 15, lineEnd - length - 15).trimmed().toLongLong();
            return in.size() - headEnd - 4 >= size;
        });
        // An answer that does not start with the echo yields an empty array, which the client
        // reports as no answer.
        return answer.startsWith(echo) ? answer.mid(echo.size()) : QByteArray();
    }

private:
    template <typename Complete>
    QByteArray readUntil(Complete complete)
    {
        QByteArray in;
        // A real ten-second deadline; when it expires, whatever was read so far is dropped and an
        // empty array is returned.
        const QDeadlineTimer deadline(10000);
        while (!complete(in)) {
            if (deadline.hasExpired()) return {};
            in += port_.read(64 * 1024);
        }
        return in;
    }

    QtSerialChannel port_;
};

// Members are destroyed in reverse order, so the tunnel closes its port before the simulator it
// talks to goes away.
class WebTransferSimulatorTest : public testing::Test {
protected:
    void start()
    {
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.28")}));
        QString webPort;
        // If several ports are listed as Modem, the last one wins.
        for (const ListedPort& port : readPortsFile(modem.portsFile()))
            if (port.kind == ListedPortKind::Modem) webPort = port.systemName;
        tunnel = std::make_unique<PlainTunnel>(webPort);
        ASSERT_TRUE(tunnel->startApplication());
    }
    ProxyExchange exchange()
    {
        return [this](const QStringList& head, const QByteArray& body) {
            return tunnel->exchange(head, body);
        };
    }
    bool writeLocalFile(const QByteArray& bytes) const
    {
        QFile file(fileName);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }

    QByteArray localFile() const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    const QString containerPassword = ProgramDefaults().containerPassword;
    SimulatedModem modem;
    std::unique_ptr<PlainTunnel> tunnel;
    QString fileName = modem.scratch(QStringLiteral("local.dat"));
    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session{host, clock};
};

TEST_F(WebTransferSimulatorTest, DownloadWithAndWithoutPassword)
{
    const QByteArray open = settingsWithPassword(QString(), QStringLiteral("open.example"));
    ASSERT_TRUE(modem.store(open));
    start();
    ASSERT_TRUE(tryDownloadWithWebIface(session, fileName, exchange(), containerPassword));
    EXPECT_EQ(localFile(), open);
    EXPECT_TRUE(host.prompts.isEmpty());

    // This password has a space, "&" and "%", so the escaped query must decode correctly in the
    // simulator. The wrong guess and then the right one give exactly two prompts.
    const QByteArray guarded = settingsWithPassword(QStringLiteral("p w&%"), QString());
    ASSERT_TRUE(modem.store(guarded));
    host.answers = {QStringLiteral("wrong"), QStringLiteral("p w&%")};
    ASSERT_TRUE(tryDownloadWithWebIface(session, fileName, exchange(), containerPassword));
    EXPECT_EQ(localFile(), guarded);
    EXPECT_EQ(host.prompts.size(), 2);
}

TEST_F(WebTransferSimulatorTest, UploadWithPasswordReplacesTheStoredSettings)
{
    ASSERT_TRUE(modem.store(settingsWithPassword(QStringLiteral("secret"), QString())));
    start();
    const QByteArray next = settingsWithPassword(QString(), QStringLiteral("next.example"));
    ASSERT_TRUE(writeLocalFile(next));
    host.answers = {QStringLiteral("secret")};
    ASSERT_TRUE(tryUploadWithWebIface(session, fileName, exchange(), containerPassword));
    EXPECT_EQ(modem.storedSettings(), next);
    EXPECT_EQ(host.prompts.size(), 1);
    tunnel.reset();  // the modem restarts now
}

TEST_F(WebTransferSimulatorTest, UploadWithoutPasswordAndARefusedContainer)
{
    ASSERT_TRUE(modem.store(settingsWithPassword(QString(), QString())));
    start();
    const QByteArray next = settingsWithPassword(QString(), QStringLiteral("next.example"));
    ASSERT_TRUE(writeLocalFile(next));
    // A container the modem cannot open is refused with its explanation.
    try {
        // This container is built with a password the modem does not use, and the modem's
        // explanation comes back as the LinkError message.
        tryUploadWithWebIface(session, fileName, exchange(), QStringLiteral("other password"));
        ADD_FAILURE() << "accepted";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Configuration file is damaged"));
    }
    ASSERT_TRUE(tryUploadWithWebIface(session, fileName, exchange(), containerPassword));
    EXPECT_EQ(modem.storedSettings(), next);
    // The stored settings have no device password, so no prompt is shown.
    EXPECT_TRUE(host.prompts.isEmpty());
    tunnel.reset();
}

}  // namespace
}  // namespace telmara
