// `telmara-cli modem` against the simulated modem. Only what runs at the program's real
// timing in well under a second (or, for the port watch, a few of its one-second looks) is
// here: the read through the modem's web interface, and its pages served across a restart.

#include <QDeadlineTimer>
#include <QRegularExpression>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "CliFixture.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/FileCommands.h"
#include "settings/SettingsDocument.h"
#include "support/SimulatedModem.h"

using namespace telmara;

namespace {

class ModemCliTest : public CliTest {
protected:
    void SetUp() override
    {
        CliTest::SetUp();
        // The modem holds a configuration with a device password of its own.
        Configuration config;
        config.systemSettings()->DevicePwd = QStringLiteral("pw");
        const QString settings = path(QStringLiteral("settings.dat"));
        SaveSettingsFile(config, settings, false, false);
        QFile file(settings);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ASSERT_TRUE(modem.store(file.readAll()));
        // Firmware whose web interface offers the configuration pages.
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.28")}));
    }

    CliResult modemCli(QStringList args)
    {
        args.prepend(QStringLiteral("modem"));
        return cli(args << QStringLiteral("--ports-file") << modem.portsFile());
    }

    SimulatedModem modem;
};

TEST_F(ModemCliTest, InfoNamesTheModem)
{
    const CliResult result = modemCli({QStringLiteral("info")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("model: KA50-ZEL")));
    EXPECT_TRUE(result.out.contains(QStringLiteral("firmware: 1.1.28")));
}

TEST_F(ModemCliTest, ReadTakesTheWebInterfaceWithThePassword)
{
    const CliResult result = modemCli({QStringLiteral("read"), QStringLiteral("back.kcf"),
                                       QStringLiteral("--password"), QStringLiteral("pw")});
    ASSERT_EQ(result.exitCode, 0) << result.err.toStdString();
    const auto config = openFromFile(path(QStringLiteral("back.kcf")));
    EXPECT_EQ(config->systemSettings()->DevicePwd, QStringLiteral("pw"));
}

TEST_F(ModemCliTest, ReadWithAWrongPasswordWritesNothing)
{
    const CliResult result = modemCli({QStringLiteral("read"), QStringLiteral("back.kcf"),
                                       QStringLiteral("--password"), QStringLiteral("wrong")});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.contains(QStringLiteral("you must specify the correct device password")))
        << result.err.toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("back.kcf"))));
}

// The status line of what the local web server at `port` answers for the modem's status page.
QByteArray statusOfStartPage(quint16 port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray request = "GET / HTTP/1.1\r\nHost: 127.0.0.1:" + QByteArray::number(port) +
                                   "\r\nConnection: close\r\n\r\n";
        if (::send(fd, request.constData(), request.size(), MSG_NOSIGNAL) == request.size()) {
            // The answer ends where the server closes the connection.
            char buffer[4096];
            pollfd readable{fd, POLLIN, 0};
            while (::poll(&readable, 1, 30000) == 1) {
                const ssize_t count = ::recv(fd, buffer, sizeof buffer, 0);
                if (count <= 0) break;
                answer.append(buffer, count);
            }
        }
    }
    ::close(fd);
    return answer.left(answer.indexOf("\r\n"));
}

// The next line of `process`'s output that contains `text`; empty when none comes.
QString awaitLine(QProcess& process, const QString& text)
{
    const QDeadlineTimer deadline(30000);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            const QString line = QString::fromUtf8(process.readLine());
            if (line.contains(text)) return line;
        }
        if (!process.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) break;
    }
    ADD_FAILURE() << "telmara-cli did not say: " << text.toStdString() << "\n"
                  << process.readAllStandardError().toStdString();
    return {};
}

TEST_F(ModemCliTest, WebServesThePagesAgainWhenTheModemIsBack)
{
    QProcess web;
    web.setWorkingDirectory(path(QString()));
    web.start(QStringLiteral(TELMARA_CLI_PATH),
              {QStringLiteral("modem"), QStringLiteral("web"), QStringLiteral("--http-port"),
               QStringLiteral("0"), QStringLiteral("--ports-file"), modem.portsFile()});
    const QRegularExpressionMatch served =
        QRegularExpression(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)/"))
            .match(awaitLine(web, QStringLiteral("web pages are at")));
    ASSERT_TRUE(served.hasMatch());
    const quint16 port = served.captured(1).toUShort();
    EXPECT_EQ(statusOfStartPage(port), "HTTP/1.1 200 OK");

    // Unplugged and plugged in again, as in a restart: its ports vanish and come back, perhaps
    // under the same names, and the port handed over before is of no use any more.
    modem.stop();
    awaitLine(web, QStringLiteral("The modem is gone"));
    EXPECT_TRUE(statusOfStartPage(port).contains(" 503 "));
    ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.28")}));
    awaitLine(web, QStringLiteral("The modem is back"));
    EXPECT_EQ(statusOfStartPage(port), "HTTP/1.1 200 OK");

    web.terminate();
    ASSERT_TRUE(web.waitForFinished(10000));
    EXPECT_EQ(web.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(web.exitCode(), 0);
}

}  // namespace
