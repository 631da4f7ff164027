/*
 * Tests the web-interface transfer steps, tryDownloadWithWebIface and tryUploadWithWebIface, and
 * the password encoding they use. The fixture's exchange() replays scripted HTTP answers in order
 * and records every request head and body. The ModemSession sits on a RecordingLinkHost, whose
 * answers feed the password prompts and whose prompts, labels and animations are recorded. Each
 * test then checks the request lines sent, the local file, the prompts shown and the LinkError
 * message thrown. One test runs the whole read-settings task through a WebTunnel on a silent
 * ScriptedSerialChannel, so the tunnel's empty answer reaches the task's error report.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <optional>

#include "../link/RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/testing/ScriptedSerialChannel.h"
#include "link/testing/VirtualClock.h"
#include "settings/Container.h"
#include "webbridge/PasswordEncoding.h"
#include "webbridge/WebTransferClient.h"
#include "webbridge/WebTunnel.h"

namespace telmara {
namespace {

// Every container the tests build is built with this password, and the same password is passed to
// the transfer. A container built with any other password fails in the reader, as the
// unusable-container test shows.
const QString kContainerPassword = QStringLiteral("container secret");
const QByteArray kSettings = QByteArrayLiteral("settings document \x01\x02\xff");
// Expected text of the first password prompt on a download; kReadAgain is the text of every prompt
// after the modem answered "Incorrect password".
const QString kReadFirst =
    QStringLiteral("Reading the modem configuration ...\r\nEnter the current device password");
const QString kReadAgain = QStringLiteral(
    "Reading the modem configuration ...\r\nIncorrect password. Enter the current device "
    "password");
// The error expected when a prompt that follows a refused password is cancelled; cancelling the
// very first prompt ends without an error.
const QString kPasswordError = QStringLiteral(
    "To read/write the configuration, you must specify the correct device "
    "password");
// Thrown whenever the exchange returns an empty answer, at any request of either direction.
const QString kNoAnswer = QStringLiteral("The modem did not answer through its web interface.");
const QString kNoSettings =
    QStringLiteral("The modem does not have the current settings. (Or a read error)");

// Scripted pages. The test outcomes show their effect: a Download link leads to a second request
// without a password, the password form leads to a prompt, the incorrect page to another prompt,
// and the upload form to the POST.
const QByteArray kDownloadPage = "HTTP/1.1 200 OK\r\n\r\n<html><a href=\"x\">Download</a></html>";
const QByteArray kPasswordPage =
    "HTTP/1.1 200 OK\r\n\r\n<html><form><input type=\"password\" name=\"password\"></form></html>";
const QByteArray kIncorrectPage = "HTTP/1.1 200 OK\r\n\r\n<html>Incorrect password</html>";
const QByteArray kUploadPage = "HTTP/1.1 200 OK\r\n\r\n<html><form>Upload</form></html>";

// Wraps a container as an attachment answer whose Content-Length equals the container size; for a
// 24-byte container the header reads "Content-Length: 24".
QByteArray fileAnswer(const QByteArray& container)
{
    return "HTTP/1.1 200 OK\r\nContent-Disposition: attachment; filename=\"settings.kcf\"\r\n"
           "Content-Length: " +
           QByteArray::number(container.size()) + "\r\n\r\n" + container;
}

// The head the client must send: request line, four fixed headers, the request's own content
// headers, then an empty string that closes the head with a blank line.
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

    // The returned lambda captures this fixture, so requests and answers change under it as the
    // test runs. Answers are consumed from the front, and once they run out each further request
    // gets an empty array, which the client reports as kNoAnswer.
    ProxyExchange exchange()
    {
        return [this](const QStringList& head, const QByteArray& body) {
            requests.append({head, body});
            return answers.isEmpty() ? QByteArray() : answers.takeFirst();
        };
    }
    // An index past the recorded requests yields an empty string, so a short request list fails
    // the comparison instead of reading out of range.
    QString requestLine(qsizetype index) const
    {
        return index < requests.size() ? requests[index].head.value(0) : QString();
    }
    QByteArray fileContent() const
    {
        // "<missing>" keeps a file that was never written distinct from one written empty.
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
    // Discards download()'s boolean result; only a thrown LinkError counts, and its absence is
    // reported as "<no error>".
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
        // ASSERT_TRUE needs a void function, which is why this helper returns nothing.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Members initialise in declaration order: dir must exist before fileName calls filePath, and
    // clock and host before session takes references to them.
    QTemporaryDir dir;
    QString fileName = dir.filePath(QStringLiteral("settings.dat"));
    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session{host, clock};
    QList<QByteArray> answers;
    QList<Request> requests;
};

// With a Download link on the first page, both requests use the same plain path: the first fetches
// the page, the second the file. No prompt is shown.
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
    // A GET carries no body.
    EXPECT_TRUE(requests[1].body.isEmpty());
    EXPECT_TRUE(host.prompts.isEmpty());
}

struct EncodingCase {
    QString password;
    QByteArray encoded;
};

// Letters, digits and the marks in the second case pass unchanged; the other ASCII marks and
// controls become uppercase %XX. A Latin-1 character beyond ASCII goes as its single byte, so é
// (0xE9) becomes %E9. A character beyond Latin-1 turns into "?" and thus %3F, and an empty
// password gives an empty result.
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

// The web interface takes the password in its single-byte form, which holds Latin-1 only: any
// other character would arrive as "?" and the modem would always refuse it. Such a password
// is refused before anything carries it to the modem, for both directions; Latin-1 beyond
// ASCII still goes (escaped).
TEST_F(WebTransferClientTest, PasswordTheInterfaceCannotTakeIsRefusedBeforeSending)
{
    // Written first so the upload has a file to send, and so the check after the loop proves no
    // refused transfer touched it.
    writeFile(kSettings);
    struct Case {
        QString password;
        QString outside;  // named in the message
    };
    const QList<Case> cases{
        {QStringLiteral("pr\u0436\u0436t"), QStringLiteral("\u0436")},
        {QStringLiteral("100\u20ac"), QStringLiteral("\u20ac")},
        {QStringLiteral("a\U0001F600b\u00e9"), QStringLiteral("\U0001F600")},
    };
    for (const Case& c : cases) {
        for (const bool isUpload : {false, true}) {
            SCOPED_TRACE(c.password.toStdString() + (isUpload ? " upload" : " download"));
            requests.clear();
            // Only the password page is scripted. A second request would be answered empty and
            // fail with kNoAnswer, so the exact message also shows that nothing more was asked.
            answers = {kPasswordPage};
            host.answers = {c.password};
            QString error = QStringLiteral("<no error>");
            try {
                isUpload ? upload() : download();
            } catch (const LinkError& e) {
                error = e.message();
            }
            EXPECT_EQ(error, QStringLiteral("The device password contains characters the modem's "
                                            "web interface cannot take: %1. Nothing was "
                                            "transferred.")
                                 .arg(c.outside));
            // Only the page that asked for the password was fetched.
            ASSERT_EQ(requests.size(), 1);
            // The one request sent is the page request; no password has gone out in its query.
            EXPECT_FALSE(requestLine(0).contains(QStringLiteral("password")));
        }
    }
    EXPECT_EQ(fileContent(), kSettings);

    // A password of Latin-1 characters goes, escaped where needed.
    requests.clear();
    // "café" is accepted and sent in the second request as caf%E9.
    answers = {kPasswordPage, fileAnswer(buildContainer(kSettings, kContainerPassword))};
    host.answers = {QStringLiteral("caf\u00e9")};
    ASSERT_TRUE(download());
    EXPECT_EQ(requestLine(1),
              QStringLiteral("GET /general?action=download_config&password=caf%E9 HTTP/1.1"));
}

TEST(PasswordEncodingTest, NamesEachCharacterOutsideLatin1Once)
{
    // Latin-1 characters, controls included, give an empty result. Others are listed once each in
    // first-seen order, and the emoji, a surrogate pair in QString, counts as one character.
    EXPECT_EQ(charactersOutsidePasswordEncoding(QStringLiteral("ab\u00ff~ \t")), QString());
    EXPECT_EQ(
        charactersOutsidePasswordEncoding(QStringLiteral("\u0436x\u20ac\u0436\U0001F600\u20ac")),
        QStringLiteral("\u0436\u20ac\U0001F600"));
}

TEST_F(WebTransferClientTest, WrongPasswordsPromptAgainUntilTheRightOne)
{
    // One password page and three refusals need four passwords, giving five requests: the page,
    // then one per password tried.
    answers = {kPasswordPage, kIncorrectPage, kIncorrectPage, kIncorrectPage,
               fileAnswer(buildContainer(kSettings, kContainerPassword))};
    host.answers = {QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("t h&ree"),
                    QStringLiteral("right")};
    ASSERT_TRUE(download());
    EXPECT_EQ(fileContent(), kSettings);
    // The first prompt uses kReadFirst and each prompt after a refusal uses kReadAgain; every
    // prompt sets the same label with animation on.
    EXPECT_EQ(host.prompts, (QList<QString>{kReadFirst, kReadAgain, kReadAgain, kReadAgain}));
    EXPECT_EQ(host.labels,
              QList<QString>(4, QStringLiteral("Reading the modem configuration ...")));
    EXPECT_EQ(host.animations, QList<bool>(4, true));
    ASSERT_EQ(requests.size(), 5);
    // The third password "t h&ree" travels with its space and ampersand escaped.
    EXPECT_EQ(requestLine(3),
              QStringLiteral("GET /general?action=download_config&password=t%20h%26ree HTTP/1.1"));
    EXPECT_EQ(requestLine(4),
              QStringLiteral("GET /general?action=download_config&password=right HTTP/1.1"));
}

TEST_F(WebTransferClientTest, CancellingThePromptEndsQuietlyOnlyTheFirstTime)
{
    // No host answer is scripted here: the download returns false after one request and one
    // recorded prompt, and throws nothing.
    answers = {kPasswordPage};
    EXPECT_FALSE(download());
    EXPECT_EQ(requests.size(), 1);
    EXPECT_EQ(host.prompts, QList<QString>{kReadFirst});

    requests.clear();
    answers = {kPasswordPage, kIncorrectPage};
    // std::nullopt cancels the second prompt, which follows a refusal; this time the cancel throws
    // kPasswordError.
    host.answers = {QStringLiteral("wrong"), std::nullopt};
    EXPECT_EQ(downloadError(), kPasswordError);
    EXPECT_EQ(requests.size(), 2);
}

TEST_F(WebTransferClientTest, DownloadWithoutAUsableContainerFailsAndKeepsTheFile)
{
    writeFile("previous");
    const QByteArray bogus = "not a zip archive at all";
    // The first two answers deliver no file and give kNoSettings; the second has a filename but
    // neither the attachment disposition nor a body. The last two deliver a file the reader cannot
    // open, and a null message marks that the reader's own error text is expected.
    const QList<std::pair<QByteArray, QString>> cases{
        {"HTTP/1.1 200 OK\r\n\r\n<html>No configuration stored</html>", kNoSettings},
        {"HTTP/1.1 200 OK\r\nContent-Disposition: filename=\"settings.kcf\"\r\n\r\n", kNoSettings},
        {fileAnswer(buildContainer(kSettings, QStringLiteral("other password"))), QString()},
        {fileAnswer(bogus), QString()},
    };
    for (const auto& [answer, message] : cases) {
        answers = {kDownloadPage, answer};
        const QString error = downloadError();
        // isNull separates QString() from an empty message, so a case that expects the reader's
        // error cannot match an empty one.
        if (message.isNull())  // the container reader's own words
            EXPECT_FALSE(error.isEmpty() || error == kNoSettings || error == "<no error>")
                << error.toStdString();
        else
            EXPECT_EQ(error, message);
        // After every failure the earlier local file is still there.
        EXPECT_EQ(fileContent(), "previous");
    }
}

TEST_F(WebTransferClientTest, PagesOfferingNothingEndWithoutAnError)
{
    // A 404 on the download page, and a page with no upload form, both end false without a prompt.
    // requests is not cleared between them, so 2 means one request each.
    answers = {"HTTP/1.1 404 Not found\r\n\r\n"};
    EXPECT_FALSE(download());
    answers = {"HTTP/1.1 200 OK\r\n\r\n<html>Status</html>"};
    EXPECT_FALSE(upload());
    EXPECT_EQ(requests.size(), 2);
    EXPECT_TRUE(host.prompts.isEmpty());
}

// Every request the modem leaves unanswered (the tunnel gives nothing) ends the transfer with
// that message: at the first page, after the password, and after the upload itself.
TEST_F(WebTransferClientTest, ModemThatDoesNotAnswerIsReportedAsSuch)
{
    writeFile(kSettings);
    struct Case {
        const char* name;
        bool upload;
        // Each expected request count is the scripted answers plus the one request left
        // unanswered.
        QList<QByteArray> answers;  // the rest go unanswered
        qsizetype requests;
    };
    const QList<Case> cases{
        {"download page", false, {}, 1},
        {"download with password", false, {kPasswordPage}, 2},
        {"upload page", true, {}, 1},
        {"upload itself", true, {kUploadPage}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        requests.clear();
        answers = c.answers;
        // One password so the password-page case reaches its second request before the answers run
        // out.
        host.answers = {QStringLiteral("pw")};
        QString error = QStringLiteral("<no error>");
        try {
            c.upload ? upload() : download();
        } catch (const LinkError& e) {
            error = e.message();
        }
        EXPECT_EQ(error, kNoAnswer);
        EXPECT_EQ(requests.size(), c.requests);
    }
    EXPECT_EQ(fileContent(), kSettings);
}

// The tunnel on a port where the modem stays silent: the read task says the modem did not
// answer rather than ending as if the page had offered nothing.
TEST(WebTransferOverSilentPort, ReadTaskSaysTheModemDidNotAnswer)
{
    VirtualClock clock;
    WebTunnel tunnel(clock, LinkTiming{});
    auto channel = std::make_unique<ScriptedSerialChannel>(clock);
    // The reference is taken before ownership moves into the tunnel, after which channel is empty.
    ScriptedSerialChannel& port = *channel;
    tunnel.setCPort(std::move(channel));
    // The transfer gets the tunnel's exchange, a check on whether the tunnel has a port, and the
    // container password.
    WebInterfaceTransfer transfer(
        tunnel.exchange(), [&] { return tunnel.hasCPort(); }, kContainerPassword);

    RecordingLinkHost host;
    ModemSession session(host, clock);
    TaskTools tools;
    // The port search is made to succeed so the task goes on to the web transfer.
    tools.findPorts = [] { return true; };
    tools.web = &transfer;
    session.setIdentification(TModemModel::TModem_KA50_ZEL, QStringLiteral("1.1.28"), {});
    QTemporaryDir dir;
    runReadSettingsTask(session, dir.filePath(QStringLiteral("settings.dat")), tools);

    // The tunnel did frame and write the download request, yet the port scripted nothing in reply.
    EXPECT_TRUE(port.written().startsWith("at^zel_http\r\nGET /general?action=download_config"));
    // The task reports kNoAnswer, prefixed with "Error:", as its only error, and the job result is
    // not Ok.
    EXPECT_EQ(host.errors, QList<QString>{QStringLiteral("Error:") + kNoAnswer});
    EXPECT_NE(session.jobResult, JobResult::Ok);
}

TEST_F(WebTransferClientTest, UploadPostsTheContainerWithThePassword)
{
    writeFile(kSettings);
    // Password form, then one refusal, then the page announcing the restart, which counts as
    // success.
    answers = {kPasswordPage, kIncorrectPage,
               "HTTP/1.1 200 OK\r\n\r\n<html>Saved, the modem restarts in 1 minutes</html>"};
    host.answers = {QStringLiteral("bad"), QStringLiteral("p@ss")};
    ASSERT_TRUE(upload());
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].head,
              expectedHead(QStringLiteral("GET /general/upload_configuration/ HTTP/1.1"),
                           {QStringLiteral("Content-type: text/html")}));
    const QByteArray container = requests[2].body;
    // The POST carries the second password in its query, with "@" escaped as %40. Its
    // Content-length matches the body actually sent, and that body decrypts with
    // kContainerPassword back to the original settings.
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

// The upload form has no password field, so the POST goes without a query and no prompt is shown.
// A restart notice gives true. A non-empty first "key" div is thrown as the error. An empty first
// key div, or any other page, gives false.
TEST_F(WebTransferClientTest, UploadAnswerDecidesTheOutcome)
{
    writeFile(kSettings);
    struct Case {
        QByteArray body;
        // Empty when the upload is expected to throw the error text given in the third field.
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
