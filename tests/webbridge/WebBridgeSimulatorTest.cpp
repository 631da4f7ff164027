// The bridge as the program uses it: a connect task hands the modem's web port to the tunnel,
// a browser's request reaches the modem's pages through the local server, and the read and
// write tasks take the web path when the firmware offers it.

#include <gtest/gtest.h>

#include <QFile>
#include <QTcpSocket>

#include "../link/RecordingLinkHost.h"
#include "HeadlessBrowser.h"
#include "link/LinkClock.h"
#include "link/tasks/ModemTools.h"
#include "model/Configuration.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"
#include "support/SimulatedModem.h"
#include "webbridge/WebBridge.h"

namespace telmara {
namespace {

class WebBridgeWithSimulator : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(bridge.start()) << bridge.errorString().toStdString();
        // Firmware with the web interface and its configuration pages.
        ASSERT_TRUE(modem.start({QStringLiteral("--firmware"), QStringLiteral("1.1.28")}));
    }

    JobResult run(const TaskRequest& request, QList<std::optional<QString>> answers = {})
    {
        host = RecordingLinkHost();
        host.answers = std::move(answers);
        SteadyLinkClock clock;
        ModemSession session(host, clock, SimulatedModem::timing());
        ModemToolsSetup setup = systemModemSetup(modem.portsFile(), {}, ProgramDefaults{});
        setup.webPortSink = &bridge.tunnel();
        setup.web = &bridge.transfer();
        runTask(session, request, makeModemTools(session, setup));
        return session.jobResult;
    }

    // What a browser gets for `path`.
    QByteArray browse(const QByteArray& path)
    {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), bridge.port());
        if (!socket.waitForConnected(5000)) return {};
        socket.write("GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1:" +
                     QByteArray::number(bridge.port()) + "\r\n\r\n");
        QByteArray answer;
        while (socket.waitForReadyRead(20000)) answer += socket.readAll();
        return answer + socket.readAll();
    }

    SimulatedModem modem;
    WebBridge bridge{ProgramDefaults{}, 0, SimulatedModem::timing()};
    RecordingLinkHost host;
};

TEST_F(WebBridgeWithSimulator, ConnectHandsTheWebPortToTheProxy)
{
    EXPECT_TRUE(browse("/").contains("Error: No response"));
    ASSERT_EQ(run({}), JobResult::Ok);
    EXPECT_TRUE(bridge.hasCPort());
    const QByteArray page = browse("/");
    EXPECT_TRUE(page.startsWith("HTTP/1.1 200")) << page.left(200).constData();
    EXPECT_TRUE(page.contains("KA50-ZEL"));
}

// Pixels drawn in the colours a browser gives text and unvisited links.
struct Ink {
    int text = 0;
    int links = 0;
};

Ink inkOf(const QImage& image)
{
    Ink ink;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 100 && c.green() < 100 && c.blue() > 180) ++ink.links;
            else if (qGray(c.rgb()) < 100) ++ink.text;
        }
    }
    return ink;
}

TEST_F(WebBridgeWithSimulator, ABrowserShowsTheStatusPageThroughTheProxy)
{
    test::HeadlessBrowser browser;
    ASSERT_FALSE(browser.program().isEmpty()) << browser.lastError().toStdString();
    ASSERT_EQ(run({}), JobResult::Ok);
    const QString address = QStringLiteral("http://127.0.0.1:%1/").arg(bridge.port());

    const QByteArray dom = browser.dumpDom(address);
    EXPECT_TRUE(dom.contains("<h1>Device status</h1>")) << browser.lastError().toStdString();
    EXPECT_TRUE(dom.contains("KA50-ZEL"));

    const QImage shot = browser.screenshot(address);
    ASSERT_FALSE(shot.isNull()) << browser.lastError().toStdString();
    // The heading and the table are text, the two transfer commands links; the proxy's own
    // "Error: No response" page would have no links.
    const Ink ink = inkOf(shot);
    EXPECT_GT(ink.text, 500);
    EXPECT_GT(ink.links, 100);
}

TEST_F(WebBridgeWithSimulator, WriteAndReadTakeTheWebPath)
{
    ASSERT_EQ(run({}), JobResult::Ok);
    Configuration config;
    config.systemSettings()->DevicePwd = QStringLiteral("pw");
    TaskRequest write;
    write.task = TTsk::tskWriteSettings;
    write.settingsFileName = modem.scratch(QStringLiteral("outgoing.dat"));
    write.writingSettingsVersion = SaveSettingsFile(config, write.settingsFileName, false, false);
    EXPECT_EQ(run(write), JobResult::Ok) << host.errors.value(0).toStdString();
    EXPECT_TRUE(host.labels.contains(QStringLiteral("Waiting for the modem to restart...")));
    QFile outgoing(write.settingsFileName);
    ASSERT_TRUE(outgoing.open(QIODevice::ReadOnly));
    EXPECT_EQ(modem.storedSettings(), outgoing.readAll());

    TaskRequest read;
    read.task = TTsk::tskReadSettings;
    read.settingsFileName = modem.scratch(QStringLiteral("received.dat"));
    EXPECT_EQ(run(read, {QStringLiteral("PW"), QStringLiteral("pw")}), JobResult::Ok)
        << host.errors.value(0).toStdString();
    EXPECT_EQ(host.prompts.size(), 2);
    QFile received(read.settingsFileName);
    ASSERT_TRUE(received.open(QIODevice::ReadOnly));
    EXPECT_EQ(received.readAll(), modem.storedSettings());
}

}  // namespace
}  // namespace telmara
