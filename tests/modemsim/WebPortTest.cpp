/*
 * Tests the simulated module's web port. This covers the probe page, the tunnel command, which
 * answers only once the servlet has been started, and the framing of request bodies by their
 * announced length. It also covers the settings download and upload pages. Those pages work on
 * settings documents and containers built with the program's own model code, and they are guarded
 * by the device password stored in the settings file. A successful upload replaces the stored file
 * and queues a restart event, while every refused upload leaves both untouched.
 */
#include <gtest/gtest.h>

#include "ModemSimFixture.h"
#include "model/Configuration.h"
#include "model/ProgramDefaults.h"
#include "model/SettingsRecords.h"
#include "settings/Container.h"
#include "settings/SettingsDocument.h"

namespace telmara {
namespace {

// This is the only start command the tunnel accepts; starting another .jad file is answered with
// ERROR.
const QByteArray kStartServlet = "AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n";

// Builds a full settings document that differs from a default Configuration only in its device
// password.
QByteArray settingsWithPassword(const QString& password)
{
    Configuration config;
    config.systemSettings()->DevicePwd = password;
    return saveSettingsDocument(config, false, false).bytes;
}

class WebPort : public ModemSimFixture {
protected:
    // One request through the tunnel with the servlet running.
    QByteArray request(const QByteArray& method, const QByteArray& target,
                       const QByteArray& body = {})
    {
        // The servlet is started before every request and the answer to the start is discarded, so
        // each request passes through a running tunnel.
        device().webInput(kStartServlet);
        QByteArray head = method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1:8181\r\n";
        // A length is always sent, even 0, so the module never waits for a body that will not
        // come.
        head += "Content-length: " + QByteArray::number(body.size()) + "\r\n";
        return device().webInput("at^zel_http\r\n" + head + "\r\n" + body);
    }
    // The body of an answer that announces its length, checked against it.
    static QByteArray bodyOf(const QByteArray& answer)
    {
        // The body is everything after the first blank line. The check that follows requires the
        // head to announce exactly that many bytes.
        const qsizetype headEnd = answer.indexOf("\r\n\r\n");
        const QByteArray body = answer.mid(headEnd + 4);
        EXPECT_TRUE(
            answer.left(headEnd).contains("Content-Length: " + QByteArray::number(body.size())));
        return body;
    }
};

TEST_F(WebPort, ProbePageAndTunnelOnceTheServletRuns)
{
    ModemDevice& modem = device();
    EXPECT_TRUE(modem.webInput("at^zel_html_get\r\n").endsWith("</html>"));

    const QByteArray request = "at^zel_http\r\nGET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    // The tunnel answers ERROR before the servlet has been started.
    EXPECT_EQ(modem.webInput(request), "ERROR\r\n");
    EXPECT_EQ(modem.webInput("AT^SJAM=1,\"a:/other.jad\",\"\"\r\n"), "\r\nERROR\r\n");
    EXPECT_EQ(modem.webInput(kStartServlet), "\r\nOK\r\n");

    // The status page is for a browser: no length, it ends with the page.
    const QByteArray answer = modem.webInput(request);
    ASSERT_TRUE(answer.startsWith("at^zel_http:\r\nHTTP/1.1 200 OK\r\n")) << answer.constData();
    EXPECT_FALSE(answer.toLower().contains("content-length"));
    EXPECT_TRUE(answer.endsWith("</html>"));
    for (const char* shown : {"KA50-ZEL", "1.1.20", "354966050112238", "Signal"})
        EXPECT_TRUE(answer.contains(shown)) << shown;
}

TEST_F(WebPort, ApplicationStartedByTheModemAnswersWithoutBeingStarted)
{
    device().powerCycle();
    // After a power cycle, applicationStarted makes the tunnel answer even though AT^SJAM was
    // never sent.
    device().applicationStarted();
    EXPECT_TRUE(device()
                    .webInput("at^zel_http\r\nGET / HTTP/1.1\r\n\r\n")
                    .startsWith("at^zel_http:\r\nHTTP/1.1 200 OK"));
}

TEST_F(WebPort, RequestBodyIsTakenByItsLengthEvenInPieces)
{
    ModemDevice& modem = device();
    modem.webInput(kStartServlet);
    // The body holds what would otherwise read as commands; the command after it is served.
    EXPECT_EQ(modem.webInput("at^zel_http\r\nPOST /x HTTP/1.1\r\ncontent-length: 20\r\n"), "");
    EXPECT_EQ(modem.webInput("\r\nat^zel_html_get\r\n"), "");
    EXPECT_TRUE(modem.webInput("AT\r\nAT\r\n").startsWith("at^zel_http:\r\nHTTP/1.1 404"));
    EXPECT_EQ(modem.webInput("AT\r\n"), "\r\nOK\r\n");
    // A length that is not a number is refused with ERROR, and the "AT" after it is still served.
    EXPECT_EQ(modem.webInput("at^zel_http\r\nPOST / HTTP/1.1\r\nContent-Length: x\r\n\r\nAT\r"),
              "\r\nERROR\r\n\r\nOK\r\n");
}

TEST_F(WebPort, DownloadAsksForTheStoredDevicePassword)
{
    // The downloaded container is read back with the program's default container password, not
    // with the device password.
    const QString containerPassword = ProgramDefaults().containerPassword;
    const QByteArray plain = "/general?action=download_config";

    // Without a device password, the download is served at once as a settings.kcf attachment.
    const QByteArray open = settingsWithPassword(QString());
    storeFile(QStringLiteral("settings.dat"), open);
    QByteArray answer = request("GET", plain);
    EXPECT_TRUE(answer.contains("filename=\"settings.kcf\"")) << answer.constData();
    EXPECT_TRUE(answer.toLower().contains("download"));
    EXPECT_EQ(readContainer(bodyOf(answer), containerPassword), open);

    const QByteArray stored = settingsWithPassword(QStringLiteral("a b&%"));
    storeFile(QStringLiteral("settings.dat"), stored);
    answer = request("GET", plain);
    EXPECT_TRUE(answer.contains("name=\"password\"")) << answer.constData();
    EXPECT_FALSE(answer.contains(".kcf"));
    // "a%20b" decodes to "a b", only the start of the stored "a b&%", so it is refused. The full
    // form encodes & as %26 and % as %25.
    EXPECT_TRUE(request("GET", plain + "&password=a%20b").contains("Incorrect password"));
    answer = request("GET", plain + "&password=a%20b%26%25");
    EXPECT_EQ(readContainer(bodyOf(answer), containerPassword), stored);
}

// A missing or wrong password and a damaged container all leave the stored file unchanged and
// queue no power event. Only a valid container with the right password replaces the file and
// queues a restart.
TEST_F(WebPort, UploadStoresAValidContainerAndRestarts)
{
    const QByteArray path = "/general/upload_configuration/";
    const QByteArray previous = settingsWithPassword(QStringLiteral("secret"));
    storeFile(QStringLiteral("settings.dat"), previous);
    EXPECT_TRUE(request("GET", path).contains("name=\"password\""));

    const QByteArray next = settingsWithPassword(QString());
    const QByteArray container = buildContainer(next, ProgramDefaults().containerPassword);
    EXPECT_TRUE(request("POST", path, container).contains("Incorrect password"));
    EXPECT_TRUE(request("POST", path + "?password=wrong", container).contains("Incorrect"));
    EXPECT_TRUE(request("POST", path + "?password=secret", "not a container")
                    .contains("<div class=\"key\">Configuration file is damaged</div>"));
    EXPECT_EQ(storedFile(QStringLiteral("settings.dat")), previous);
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::None);

    EXPECT_TRUE(request("POST", path + "?password=secret", container).contains("minutes"));
    EXPECT_EQ(storedFile(QStringLiteral("settings.dat")), next);
    EXPECT_EQ(device().takePowerEvent(), PowerEvent::Restart);

    // Now without a password: the page offers the upload and takes it as it is.
    device().powerCycle();
    const QByteArray page = request("GET", path);
    EXPECT_TRUE(page.contains("Upload"));
    EXPECT_FALSE(page.contains("\"password\""));
    EXPECT_TRUE(request("POST", path, container).contains("minutes"));
}

}  // namespace
}  // namespace telmara
