/*
 * Exercises the modem firmware update dialog against a small web host on the loopback. The dialog
 * asks that host for a descriptor file named after the modem model and the major part of the
 * current version, then shows either the version read from the reply or the socket's error text.
 * Tests wait for the asynchronous request by spinning the event loop until a label leaves its
 * waiting text. Also covered are the PIN field's masking and digit filtering, the download's
 * time-out and its cancellation when the dialog closes, the refusal of other modem models, and the
 * parsing of the descriptor's version line.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>

#include "model/ModelError.h"
#include "ui/firmware/FileGetter.h"
#include "firmware/FirmwareDescriptor.h"
#include "ui/firmware/PinEdit.h"
#include "ui/firmware/TfrmUpdateFw.h"

namespace telmara {
namespace {

// The available-version label reads this until the lookup finishes, so tests wait for the label to
// differ from it.
const QString kWaiting = QStringLiteral("Available version: ... I connect to the server ...");

// Polls `done` between 10 ms rounds of event processing and 2 ms sleeps, returning false once more
// than limitMs has passed. `done` is checked before the clock, so a condition that is already true
// returns true at once. With a condition that never holds it is a plain wait, as in the 300 ms
// pause below.
bool spinUntil(const std::function<bool()>& done, int limitMs = 10000)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > limitMs) return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

// A missing label yields "<no name>" rather than a null dereference, so a failing comparison shows
// the widget's name.
QString labelText(const QWidget& dialog, const char* name)
{
    const auto* label = dialog.findChild<QLabel*>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

QString editText(const QWidget& dialog, const char* name)
{
    const auto* edit = dialog.findChild<QLineEdit*>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// A web host on the loopback that answers every request with `reply` and then closes, the
// way the firmware host does; it keeps the request heads it got.
class DescriptorHost {
public:
    // The handler is connected before listen(), so no early connection goes unseen; listening on
    // the loopback without a port lets the system pick a free one, read back through port().
    explicit DescriptorHost(QByteArray reply) : reply_(std::move(reply))
    {
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { accept(); });
        EXPECT_TRUE(server_.listen(QHostAddress::LocalHost));
    }
    quint16 port() const { return server_.serverPort(); }
    const QList<QByteArray>& requests() const { return requests_; }

private:
    void accept()
    {
        // Drains every pending connection, since one newConnection signal can stand for several.
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // Each socket gets its own buffer, shared with its handler so it lives as long as the
            // connection; reads arrive in pieces and accumulate here.
            auto head = std::make_shared<QByteArray>();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                *head += socket->readAll();
                // Only a complete request head, ended by an empty line, is recorded and answered;
                // nothing after it is read.
                if (!head->contains("\r\n\r\n")) return;
                requests_.append(*head);
                socket->write(reply_);
                // Closing after the reply mimics the firmware host; disconnectFromHost lets the
                // written reply go out before the connection closes.
                socket->disconnectFromHost();
            });
            // Each socket deletes itself once the connection is gone.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    QTcpServer server_;
    QByteArray reply_;
    QList<QByteArray> requests_;
};

// Sample GPRS settings handed to the dialog and compared against its edit fields.
struct Gprs {
    QString apn = QStringLiteral("internet.demo");
    QString login = QStringLiteral("gprs-user");
    QString password = QStringLiteral("gprs-secret");
    QString dns = QStringLiteral("10.0.0.53");
};

std::unique_ptr<TfrmUpdateFw> openDialog(TModemModel model, const QString& version,
                                         quint16 port)
{
    const Gprs g;
    return std::make_unique<TfrmUpdateFw>(nullptr, model, version, g.apn, g.login, g.password,
                                          g.dns, QStringLiteral("127.0.0.1"), port);
}

TEST(FirmwareUpdate, ShowsThePublishedVersionAndTheGprsSettings)
{
    DescriptorHost host(
        "HTTP/1.1 200 OK\r\nContent-Type: text/vnd.sun.j2me.app-descriptor\r\n\r\n"
        "MIDlet-Name: ZelModem\r\nMIDlet-Version:   2.0.1\r\nMIDlet-Vendor: Demo\r\n");
    // Current version "1.1.20" has major part 1, so the request below names v1.jad; the extra
    // spaces after the reply's colon are dropped from the shown version.
    const auto dialog = openDialog(TModemModel::TModem_KA50_ZEL, QStringLiteral("1.1.20"),
                                   host.port());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Modem FW update"));
    EXPECT_EQ(dialog->size(), QSize(398, 353));
    EXPECT_EQ(labelText(*dialog, "lblCurrentVersion"), QStringLiteral("Current version:1.1.20"));
    const Gprs g;
    EXPECT_EQ(editText(*dialog, "edtApn"), g.apn);
    EXPECT_EQ(editText(*dialog, "edtLogin"), g.login);
    EXPECT_EQ(editText(*dialog, "edtPassword"), g.password);
    EXPECT_EQ(editText(*dialog, "edtDns"), g.dns);

    ASSERT_TRUE(spinUntil([&] { return labelText(*dialog, "lblAvailableVersion") != kWaiting; }));
    EXPECT_EQ(labelText(*dialog, "lblAvailableVersion"), QStringLiteral("Available version:2.0.1"));
    // Exactly one request, carrying only the Host and Connection: close headers.
    ASSERT_EQ(host.requests().size(), 1);
    EXPECT_EQ(host.requests()[0],
              "GET /j/ka50-zel/v1.jad HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

TEST(FirmwareUpdate, RequestsTheDescriptorOfEachModelsMajorVersion)
{
    // The major part is the text before the first dot: "1.4.2" gives v1, "12.0" gives v12, and
    // ".9" gives an empty major and so "v.jad".
    const struct {
        TModemModel model;
        const char* version;
        const char* requestLine;
    } cases[] = {
        {TModemModel::TModem_PX1_ZEL, "1.4.2", "GET /j/px1-zel/v1.jad HTTP/1.1\r\n"},
        {TModemModel::TModem_PX2_ZEL, "12.0", "GET /j/px2-zel/v12.jad HTTP/1.1\r\n"},
        {TModemModel::TModem_KA50_ZEL, ".9", "GET /j/ka50-zel/v.jad HTTP/1.1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // An error page carries no version: the label shows nothing after its colon.
        DescriptorHost host("HTTP/1.1 404 Not Found\r\n\r\n<html>No such file</html>");
        const auto dialog = openDialog(c.model, QString::fromLatin1(c.version), host.port());
        ASSERT_TRUE(spinUntil([&] { return !host.requests().isEmpty(); }));
        EXPECT_TRUE(host.requests()[0].startsWith(c.requestLine)) << host.requests()[0].data();
        ASSERT_TRUE(
            spinUntil([&] { return labelText(*dialog, "lblAvailableVersion") != kWaiting; }));
        EXPECT_EQ(labelText(*dialog, "lblAvailableVersion"), QStringLiteral("Available version:"));
    }
}

TEST(FirmwareUpdate, ARefusedConnectionShowsTheSystemsText)
{
    // A server listens briefly to obtain a free port and is destroyed at the end of the block, so
    // nothing listens there when the dialog connects.
    quint16 closedPort = 0;
    {
        QTcpServer probe;
        ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
        closedPort = probe.serverPort();
    }
    const auto dialog = openDialog(TModemModel::TModem_PX1_ZEL, QStringLiteral("1.4.2"),
                                   closedPort);
    ASSERT_TRUE(spinUntil([&] { return labelText(*dialog, "lblAvailableVersion") != kWaiting; }));
    // The label shows "Error:" followed by the socket's own error text.
    EXPECT_EQ(labelText(*dialog, "lblAvailableVersion"),
              QStringLiteral("Available version:Error:Connection refused"));
}

TEST(FirmwareUpdate, AnUnidentifiedVersionAsksNothingAndFillsNothing)
{
    // Whatever this host would answer, the version "Error" means no lookup is made.
    DescriptorHost host("MIDlet-Version: 9.9.9\r\n");
    const auto dialog = openDialog(TModemModel::TModem_KA50_ZEL, QStringLiteral("Error"),
                                   host.port());
    // Long enough for a request to the loopback to arrive if one had been made.
    spinUntil([] { return false; }, 300);
    // Neither a request nor the GPRS settings reach the dialog: all four edits stay empty even
    // though openDialog passed them.
    EXPECT_TRUE(host.requests().isEmpty());
    EXPECT_EQ(labelText(*dialog, "lblCurrentVersion"), QStringLiteral("Current version:"));
    EXPECT_EQ(labelText(*dialog, "lblAvailableVersion"), kWaiting);
    for (const char* name : {"edtApn", "edtLogin", "edtPassword", "edtDns"})
        EXPECT_TRUE(editText(*dialog, name).isEmpty()) << name;
}

void press(QWidget* widget, int key, const QString& text,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    // The event goes straight to the widget through sendEvent and is handled before the call
    // returns; no key release follows.
    QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(widget, &event);
}

// Types `keys` into `widget`; "\b" is the backspace key.
void type(QWidget* widget, const QString& keys)
{
    // Key codes come from the upper-case character because Qt's letter keys use those codes;
    // digits, spaces and dashes map to themselves.
    for (const QChar c : keys) {
        if (c == QLatin1Char('\b'))
            press(widget, Qt::Key_Backspace, QString());
        else
            press(widget, c.toUpper().unicode(), QString(c));
    }
}

TEST(FirmwareUpdate, PinFieldShowsItsBlanksAndHidesTheDigits)
{
    // Port 9 is never contacted, since the version "Error" makes no request.
    const auto dialog = openDialog(TModemModel::TModem_KA50_ZEL, QStringLiteral("Error"), 9);
    auto* pin = dialog->findChild<PinEdit*>(QStringLiteral("edtPin"));
    ASSERT_NE(pin, nullptr);
    // The style's password character is what a hidden digit looks like; it must not be a digit
    // itself, or hidden marks could not be told apart from the "0" blanks.
    const QChar hidden(
        pin->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, pin));
    ASSERT_FALSE(hidden.isDigit());
    // What the field shows for the digits it holds: one hidden mark each, then the blanks.
    const auto shown = [hidden](int digits) {
        // Four positions in all: shown(1) is one hidden mark followed by "000", and shown(4) is
        // four marks.
        return QString(digits, hidden) + QString(4 - digits, QLatin1Char('0'));
    };

    const struct {
        const char* keys;
        const char* pin;
    } cases[] = {
        // clang-format off
        {"", ""},
        {"12", "12"},
        {"1a2-3 ", "123"},   // only digits are taken
        {"123456", "1234"},  // four at most
        {"123\b", "12"},
        {"1\b\b", ""},
        // clang-format on
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case starts from an empty PIN.
        pin->setPin({});
        type(pin, QString::fromLatin1(c.keys));
        const QString expected = QString::fromLatin1(c.pin);
        EXPECT_EQ(pin->pin(), expected);
        EXPECT_EQ(pin->displayText(), shown(static_cast<int>(expected.size())));
        // The cursor sits just after the last digit held.
        EXPECT_EQ(pin->cursorPosition(), expected.size());
    }

    // The keyboard's paste takes the digits; copying gives nothing away.
    pin->setPin(QStringLiteral("77"));
    // The selection makes the paste replace "77" rather than add to it; of the pasted digits
    // 98765, only the first four are kept.
    pin->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("98 7-6 5"));
    press(pin, Qt::Key_V, QString(), Qt::ControlModifier);
    EXPECT_EQ(pin->pin(), QStringLiteral("9876"));
    pin->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("unchanged"));
    // Copy and cut leave the clipboard as it was set and the PIN as it was pasted.
    press(pin, Qt::Key_C, QString(), Qt::ControlModifier);
    press(pin, Qt::Key_X, QString(), Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("unchanged"));
    EXPECT_EQ(pin->pin(), QStringLiteral("9876"));
}

TEST(FirmwareUpdate, ClosingTheDialogDropsADownloadStillUnderWay)
{
    // A host that accepts and never answers keeps the download open.
    QTcpServer silent;
    // The server accepts connections, but the test never writes to them.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto dialog = openDialog(TModemModel::TModem_KA50_ZEL, QStringLiteral("1.0"),
                             silent.serverPort());
    ASSERT_TRUE(spinUntil([&] { return silent.hasPendingConnections(); }));
    QTcpSocket* serverSide = silent.nextPendingConnection();
    // Bytes on the server side mean the dialog's request is under way before the dialog is
    // destroyed.
    ASSERT_TRUE(spinUntil([&] { return serverSide->bytesAvailable() > 0; }));
    dialog.reset();
    // Destroying the dialog must close its connection; serverSide, owned by `silent`, sees it
    // leave the connected state.
    EXPECT_TRUE(spinUntil([&] { return serverSide->state() != QTcpSocket::ConnectedState; }));
}

TEST(FirmwareUpdate, AHostThatNeverAnswersEndsInTheTimeOutText)
{
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    QObject owner;
    // Set by the callback; empty until the getter reports.
    std::optional<TFileGetter::Result> result;
    // A 200 ms time-out against a host that never answers; `owner` is the QObject handed to the
    // getter.
    TFileGetter::start(
        QStringLiteral("127.0.0.1"), QStringLiteral("j/ka50-zel/v1.jad"), silent.serverPort(),
        &owner, [&result](const TFileGetter::Result& r) { result = r; },
        std::chrono::milliseconds(200));
    ASSERT_TRUE(spinUntil([&] { return result.has_value(); }));
    EXPECT_EQ(result->error, QStringLiteral("Socket operation timed out"));
    EXPECT_TRUE(result->text.isEmpty());
}

TEST(FirmwareUpdate, OtherModelsAreRefused)
{
    for (const TModemModel model : {TModemModel::TNone, TModemModel::TDatasource_HRB,
                                    TModemModel::TGH_R_ZEL}) {
        // Constructing the dialog for any of these models must throw UserError; the unique_ptr is
        // discarded if one is ever made.
        try {
            openDialog(model, QStringLiteral("1.0"), 1);
            ADD_FAILURE() << "model " << int(model) << " opened";
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Unsupported model"));
        }
        // Without a version there is nothing to look up, so nothing to refuse.
        EXPECT_EQ(firmwareDescriptorPath(model, QStringLiteral("Error")), std::nullopt);
    }
}

TEST(FirmwareDescriptor, ReadsTheVersionLine)
{
    // midletVersion reads line by line; only a line whose name is exactly MIDlet-Version, not a
    // longer name, yields a value, and anything else gives an empty string.
    const struct {
        const char* download;
        const char* version;
    } cases[] = {
        {"HTTP/1.1 200 OK\r\nServer: x\r\n\r\nMIDlet-Version:   2.0.1\r\n", "2.0.1"},
        {"midlet-version:3.1\n", "3.1"},                     // any case, bare LF
        {"A: 1\rMIDlet-Version: 4.0 \t\rB: 2", "4.0"},       // bare CR, padding
        {"MIDlet-Version: 1:2\r\n", "1:2"},                  // only the first colon splits
        {"MIDlet-Version: 5\r\nMIDlet-Version: 6\r\n", "5"},  // the first line wins
        {"MIDlet-Version-Old: 7\r\nMIDlet-Name: Zel\r\n", ""},
        {"MIDlet-Version 8\r\n", ""},  // no colon, no name
        {"MIDlet-Version:", ""},
        {"", ""},
    };
    // On failure the whole download text is printed with the case.
    for (const auto& c : cases)
        EXPECT_EQ(midletVersion(QByteArrayView(c.download)), QString::fromLatin1(c.version))
            << c.download;
}

}  // namespace
}  // namespace telmara
