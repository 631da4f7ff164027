#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "../link/RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/testing/VirtualClock.h"
#include "settings/Container.h"
#include "webbridge/PasswordEncoding.h"
#include "webbridge/WebTransferClient.h"

namespace telmara {
namespace {

const QString kContainerPassword = QStringLiteral("container secret");
const QByteArray kSettings = QByteArrayLiteral("settings document \x01\x02\xff");
const QString kReadFirst =
    QStringLiteral("Reading the modem configuration ...\r\nEnter the current device password");
const QString kReadAgain = QStringLiteral(
    "Reading the modem configuration ...\r\nIncorrect password. Enter the current device "
    "password");
const QString kPasswordError = QStringLiteral(
    "To read/write the configuration, you must specify the correct device "
    "password");
const QString kNoSettings =
    QStringLiteral("The modem does not have the current settings. (Or a read error)");

const QByteArray kDownloadPage = "HTTP/1.1 200 OK\r\n\r\n<html><a href=\"x\">Download</a></html>";
const QByteArray kPasswordPage =
    "HTTP/1.1 200 OK\r\n\r\n<html><form><input type=\"password\" name=\"password\"></form></html>";
const QByteArray kIncorrectPage = "HTTP/1.1 200 OK\r\n\r\n<html>Incorrect password</html>";
const QByteArray kUploadPage = "HTTP/1.1 200 OK\r\n\r\n<html><form>Upload</form></html>";

QByteArray fileAnswer(const QByteArray& container)
{
    return "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"settings.kcf\"\r\n"
           "Content-Length: " +
           QByteArray::number(container.size()) + "\r\n\r\n" + container;
}

QStringList expectedHead(const QString& requestLine, const QStringList& content)
{
    QStringList head{requestLine, QStringLiteral("Host: 127.0.0.1:8181"),
                     QStringLiteral("User-Agent: zel modem configurator"),
                     QStringLiteral("Accept: */*"),
                     QStringLiteral("Accept-Language: en-US,en;q=0.5")};
    return head << content << QString();
}

// The modem's side of the tunnel: answers from a script, every request kept.
class WebTransferClientTest : public testing::Test {
protected:
    struct Request {
        QStringList head;
        QByteArray body;
    };

    ProxyExchange exchange()
    {
        return [this](const QStringList& head, const QByteArray& body) {
            requests.append({head, body});
            return answers.isEmpty() ? QByteArray() : answers.takeFirst();
        };
    }
    QString requestLine(qsizetype index) const
    {
        return index < requests.size() ? requests[index].head.value(0) : QString();
    }
    QByteArray fileContent() const
    {
        QFile file(fileName);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    bool download()
    {
        return tryDownloadWithWebIface(session, fileName, exchange(), kContainerPassword);
    }
    bool upload()
    {
        return tryUploadWithWebIface(session, fileName, exchange(), kContainerPassword);
    }
    QString downloadError()
    {
        try {
            download();
        } catch (const LinkError& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }
    void writeFile(const QByteArray& content)
    {
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("settings.dat"));
    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session{host, clock};
    QList<QByteArray> answers;
    QList<Request> requests;
};

TEST_F(WebTransferClientTest, DownloadWithoutPasswordFetchesThePlainPathOnce)
{
    answers = {kDownloadPage, fileAnswer(buildContainer(kSettings, kContainerPassword))};
    ASSERT_TRUE(download());
    EXPECT_EQ(fileContent(), kSettings);
    ASSERT_EQ(requests.size(), 2);
    const QStringList head =
        expectedHead(QStringLiteral("GET /general?action=download_config HTTP/1.1"),
                     {QStringLiteral("Content-type: text/html")});
    EXPECT_EQ(requests[0].head, head);
    EXPECT_EQ(requests[1].head, head);
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_TRUE(host.prompts.isEmpty());
}

struct EncodingCase {
    QString password;
    QByteArray encoded;
};

TEST(PasswordEncodingTest, EscapesWhatWouldBreakTheQuery)
{
    const QList<EncodingCase> cases{
        {QStringLiteral("a b&c%d"), "a%20b%26c%25d"},
        {QStringLiteral("Az09-.$!*'(),"), "Az09-.$!*'(),"},
        {QStringLiteral("\"#+/:;<=>?@"), "%22%23%2B%2F%3A%3B%3C%3D%3E%3F%40"},
        {QStringLiteral("[\\]^_`{|}~"), "%5B%5C%5D%5E%5F%60%7B%7C%7D%7E"},
        {QString::fromLatin1("\x7f\x1f\t\xe9\xff"), "%7F%1F%09%E9%FF"},
        {QString::fromUtf8("\u0416"), "%3F"},  // beyond Latin-1
        {QString(), ""},
    };
    for (const EncodingCase& c : cases)
        EXPECT_EQ(encodePassword(c.password), c.encoded) << c.encoded.constData();
}

TEST_F(WebTransferClientTest, WrongPasswordsPromptAgainUntilTheRightOne)
{
    answers = {kPasswordPage, kIncorrectPage, kIncorrectPage, kIncorrectPage,
               fileAnswer(buildContainer(kSettings, kContainerPassword))};
    host.answers = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("t h&ree"),
                    QStringLiteral("right")};
    ASSERT_TRUE(download());
    EXPECT_EQ(fileContent(), kSettings);
    EXPECT_EQ(host.prompts, (QList<QString>{kReadFirst, kReadAgain, kReadAgain, kReadAgain}));
    EXPECT_EQ(host.labels,
              QList<QString>(4, QStringLiteral("Reading the modem configuration ...")));
    EXPECT_EQ(host.animations, QList<bool>(4, true));
    ASSERT_EQ(requests.size(), 5);
    EXPECT_EQ(requestLine(3),
              QStringLiteral("GET /general?action=download_config&password=t%20h%26ree HTTP/1.1"));
    EXPECT_EQ(requestLine(4),
              QStringLiteral("GET /general?action=download_config&password=right HTTP/1.1"));
}

TEST_F(WebTransferClientTest, CancellingThePromptEndsQuietlyOnlyTheFirstTime)
{
    answers = {kPasswordPage};
    EXPECT_FALSE(download());
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(host.prompts, QList<QString>{kReadFirst});

    requests.clear();
    answers = {kPasswordPage, kIncorrectPage};
    host.answers = {QStringLiteral("wrong"), std::nullopt};
    EXPECT_EQ(downloadError(), kPasswordError);
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(WebTransferClientTest, DownloadWithoutAUsableContainerFailsAndKeepsTheFile)
{
    writeFile("previous");
    const QByteArray bogus = "not a zip archive at all";
    const QList<std::pair<QByteArray, QString>> cases{
        {"HTTP/1.1 200 OK\r\n\r\n<html>No configuration stored</html>", kNoSettings},
        {"HTTP/1.1 200 OK\r\nContent-Disposition: filename=\"settings.kcf\"\r\n\r\n", kNoSettings},
        {fileAnswer(buildContainer(kSettings, QStringLiteral("other password"))), QString()},
        {fileAnswer(bogus), QString()},
    };
    for (const auto& [answer, message] : cases) {
        answers = {kDownloadPage, answer};
        const QString error = downloadError();
        if (message.isNull())  // the container reader's own words
            EXPECT_FALSE(error.isEmpty() || error == kNoSettings || error == "<no error>")
                << error.toStdString();
        else
            EXPECT_EQ(error, message);
        EXPECT_EQ(fileContent(), "previous");
    }
}

TEST_F(WebTransferClientTest, PagesOfferingNothingEndWithoutAnError)
{
    for (const QByteArray& page : {QByteArray(), QByteArray("HTTP/1.1 404 Not found\r\n\r\n")}) {
        requests.clear();
        answers = {page};
        EXPECT_FALSE(download());
        answers = {page};
        EXPECT_FALSE(upload());
        EXPECT_EQ(requests.size(), 2);
    }
    EXPECT_TRUE(host.prompts.isEmpty());
}

TEST_F(WebTransferClientTest, UploadPostsTheContainerWithThePassword)
{
    writeFile(kSettings);
    answers = {kPasswordPage, kIncorrectPage,
               "HTTP/1.1 200 OK\r\n\r\n<html>Saved, the modem restarts in 1 minutes</html>"};
    host.answers = {QStringLiteral("bad"), QStringLiteral("p@ss")};
    ASSERT_TRUE(upload());
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].head,
              expectedHead(QStringLiteral("GET /general/upload_configuration/ HTTP/1.1"),
                           {QStringLiteral("Content-type: text/html")}));
    const QByteArray container = requests[2].body;
    EXPECT_EQ(requests[2].head,
              expectedHead(QStringLiteral("POST /general/upload_configuration/?password=p%40ss "
                                          "HTTP/1.1"),
                           {QStringLiteral("Content-type: application/octet-stream"),
                            QStringLiteral("Content-length: %1").arg(container.size())}));
    EXPECT_EQ(readContainer(container, kContainerPassword), kSettings);
    EXPECT_EQ(host.prompts.value(0),
              QStringLiteral("Writing configuration to the modem ..\r\nEnter the current device "
                             "password"));
}

TEST_F(WebTransferClientTest, UploadAnswerDecidesTheOutcome)
{
    writeFile(kSettings);
    struct Case {
        QByteArray body;
        std::optional<bool> result;  // nothing: the error below
        QString error;
    };
    const QList<Case> cases{
        {"<html>Done, restarts in 1 minutes</html>", true, {}},
        {"<html><div class=\"key\">Configuration file is damaged</div></html>", std::nullopt,
         QStringLiteral("Configuration file is damaged")},
        {"<html><div class=\"key\"></div><div class=\"key\">later</div></html>", false, {}},
        {"<html>Something else</html>", false, {}},
    };
    for (const Case& c : cases) {
        requests.clear();
        answers = {kUploadPage, "HTTP/1.1 200 OK\r\n\r\n" + c.body};
        try {
            const bool result = upload();
            EXPECT_EQ(std::optional<bool>(result), c.result) << c.body.constData();
        } catch (const LinkError& error) {
            EXPECT_FALSE(c.result.has_value());
            EXPECT_EQ(error.message(), c.error);
        }
        ASSERT_EQ(requests.size(), 2);
        EXPECT_EQ(requestLine(1), QStringLiteral("POST /general/upload_configuration/ HTTP/1.1"));
    }
    EXPECT_TRUE(host.prompts.isEmpty());
}

}  // namespace
}  // namespace telmara
