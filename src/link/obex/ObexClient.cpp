#include "ObexClient.h"

#include <QFile>

#include <algorithm>

#include "link/LinkError.h"
#include "link/obex/AnswerReads.h"
#include "link/obex/ObexPackets.h"

namespace telmara {

namespace {

const QString kDeleteFailed = QStringLiteral(
    "Could not delete old settings file in the modem. Please restart modem and software and "
    "try again.");
const QString kStoreFailed = QStringLiteral(
    "Could not store settings file in the modem. Please restart modem and software and try "
    "again.");
const QString kTooMuchData =
    QStringLiteral("The modem sent more data than a settings file can hold.");

constexpr qsizetype kCommandAnswerSize = 1000;
constexpr qsizetype kPutAnswerSize = 2000;
constexpr int kDeleteAttempts = 10;
constexpr int kChunkAttempts = 10;

// The answers to listing and GET requests: continue answers carry content, anything else
// ends the transfer.
class ContinueAnswers {
public:
    ContinueAnswers(ModemSession& session, SerialChannel& port) : session_(session), port_(port) {}

    // Reads the answer to the request just sent. False when it ended the transfer; its own
    // bytes are then dropped. `body` is filled only from a continue answer that arrived whole.
    bool next(ObexBody& body)
    {
        body = {};
        const QByteArray code = take(1);
        if (code.size() != 1) return false;
        if (static_cast<unsigned char>(code[0]) != kObexContinue) {
            discardRest();
            return false;
        }
        const QByteArray length = take(2);
        if (length.size() != 2) return true;
        const int announced =
            static_cast<unsigned char>(length[0]) << 8 | static_cast<unsigned char>(length[1]);
        if (announced <= 3) return true;
        const QByteArray payload = take(announced - 3);
        if (payload.size() < announced - 3) {
            // The module cut its answer short; the user learns of it and the transfer goes on.
            session_.host().showMessage(QStringLiteral("was waiting: %1 but received:%2")
                                            .arg(announced - 3)
                                            .arg(payload.size()));
            return true;
        }
        body = obexBodyOfContinue(payload);
        return true;
    }

private:
    QByteArray take(qsizetype count)
    {
        QByteArray bytes = port_.read(count);
        received_ += bytes.size();
        if (received_ > kObexMaxReceived) throw LinkError(kTooMuchData);
        return bytes;
    }

    // Drops what is left of an answer, up to a limit: a module that never stops sending
    // must not hold the task forever. Once the bytes stop for a moment after the answer's
    // announced length, nothing more is coming.
    void discardRest()
    {
        const QByteArray length = port_.read(2);
        qint64 dropped = length.size();
        if (length.size() == 2) {
            const int announced = static_cast<unsigned char>(length[0]) << 8 |
                                  static_cast<unsigned char>(length[1]);
            if (announced > 3) dropped += port_.read(announced - 3).size();
            const int timeout = port_.readTimeout();
            port_.setReadTimeout(kAnswerQuietGapMs);
            while (dropped < kObexMaxDiscarded && !port_.read(1).isEmpty()) ++dropped;
            port_.setReadTimeout(timeout);
            return;
        }
        for (; dropped < kObexMaxDiscarded; ++dropped)
            if (port_.read(1).isEmpty()) return;
    }

    ModemSession& session_;
    SerialChannel& port_;
    qint64 received_ = 0;
};

// An answer to a PUT or delete request: up to three reads, the last one counts, unless an
// earlier one had exactly the length of an empty answer.
QByteArray readPutAnswer(SerialChannel& port)
{
    QByteArray answer = readObexAnswer(port, kPutAnswerSize);
    for (int again = 0; again < 2 && answer.size() != 3; ++again)
        answer = readObexAnswer(port, kPutAnswerSize);
    return answer;
}

void deleteRemoteFile(ModemSession& session, SerialChannel& port, const QString& remoteName)
{
    const QByteArray request = obexDeleteRequest(remoteName);
    for (int attempt = 1;; ++attempt) {
        session.send(port, request);
        const QByteArray answer = readPutAnswer(port);
        if (attempt == kDeleteAttempts) throw LinkError(kDeleteFailed);
        if (isObexDeleteAcknowledgement(answer)) return;
    }
}

void sendChunk(ModemSession& session, SerialChannel& port, const QByteArray& packet)
{
    for (int attempt = 1;; ++attempt) {
        session.send(port, packet);
        const QByteArray answer = readPutAnswer(port);
        if (attempt > kChunkAttempts) throw LinkError(kStoreFailed);
        if (isObexPutAcknowledgement(answer)) return;
    }
}

// DISCONNECT, then the escape to command mode between its guard times.
void leaveObexMode(ModemSession& session, SerialChannel& port, ObexTransfer transfer)
{
    if (transfer == ObexTransfer::Get) {
        port.read(kCommandAnswerSize);
        session.send(port, obexDisconnectPacket());
        session.setReadTimeout(port, 100);
        readObexAnswer(port, kCommandAnswerSize);
    } else {
        session.send(port, obexDisconnectPacket());
        readObexAnswer(port, kCommandAnswerSize);
    }
    session.pause(1200);
    session.send(port, "+++");
    session.pause(1100);
    if (transfer == ObexTransfer::Put) session.setReadTimeout(port, 100);
}

}  // namespace

void EnterObexMode(ModemSession& session, SerialChannel& port, ObexTransfer transfer)
{
    session.setReadTimeout(port, 300);
    session.pause(50);
    session.send(port, "ATE0\r");
    if (readCommandAnswer(port, kCommandAnswerSize).isEmpty()) {
        // A module that stays silent may be waiting for hardware handshake.
        port.close();
        port.setFlowControl(FlowControl::RtsCts);
        port.open();
        session.send(port, "ATE0\r");
        readCommandAnswer(port, kCommandAnswerSize);
    }
    session.pause(110);
    session.send(port, "AT\\Q3\r");
    readCommandAnswer(port, kCommandAnswerSize);
    session.pause(70);
    session.send(port, "AT^SQWE=100\r");
    readCommandAnswer(port, kCommandAnswerSize);
    session.pause(70);
    session.send(port, "AT^SQWE=3\r", true);
    readCommandAnswer(port, kCommandAnswerSize);
    if (transfer == ObexTransfer::Get)
        session.pause(10);
    else
        port.purge();
    session.send(port, obexConnectPacket());
    QByteArray answer = readObexAnswer(port, kCommandAnswerSize);
    for (int again = 0; again < 2 && answer.size() < 3; ++again)
        answer = readObexAnswer(port, kCommandAnswerSize);
}

QByteArray ObexGetFolderListing(ModemSession& session, SerialChannel& port)
{
    QByteArray listing;
    port.purge();
    ContinueAnswers answers(session, port);
    ObexBody body;
    for (bool first = true;; first = false) {
        session.send(port, obexListingRequest(first));
        if (!answers.next(body)) return listing;
        listing += body.content;
    }
}

bool ObexGetFile(ModemSession& session, const QString& remoteName, const QString& localName,
                 SerialChannel& port, const ProgressProc& progress)
{
    EnterObexMode(session, port, ObexTransfer::Get);
    session.pause(10);
    const qint64 expected = FileSizeFromListing(ObexGetFolderListing(session, port), remoteName);

    QFile file(localName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) throw LinkError(file.errorString());
    qint64 received = 0;
    ContinueAnswers answers(session, port);
    ObexBody body;
    for (;;) {
        session.send(port, obexGetRequest(remoteName, received == 0));
        if (!answers.next(body)) break;
        if (body.present) {
            received += body.declaredSize;
            if (file.write(body.content) != body.content.size())
                throw LinkError(file.errorString());
        }
        if (progress) progress(received, expected);
    }
    if (!file.flush()) throw LinkError(file.errorString());
    file.close();

    leaveObexMode(session, port, ObexTransfer::Get);
    return received > 0;
}

void ObexPutFile(ModemSession& session, const QString& remoteName, const QString& localName,
                 SerialChannel& port, const ProgressProc& progress)
{
    EnterObexMode(session, port, ObexTransfer::Put);
    port.purge();
    if (FileSizeFromListing(ObexGetFolderListing(session, port), remoteName) >= 1)
        deleteRemoteFile(session, port, remoteName);

    QFile file(localName);
    if (!file.open(QIODevice::ReadOnly)) throw LinkError(file.errorString());
    const qint64 fileSize = file.size();
    // The Length header cannot announce more; the module could not hold it anyway.
    if (fileSize > kObexMaxFileSize) throw LinkError(kStoreFailed);
    const QByteArray timeText = obexTimeText();
    qint64 sent = 0;
    // Reading stops at the size announced in the first packet, even if the file grows.
    while (sent < fileSize) {
        QByteArray chunk(std::min<qint64>(kObexChunkSize, fileSize - sent), Qt::Uninitialized);
        const qint64 count = file.read(chunk.data(), chunk.size());
        if (count < 0) throw LinkError(file.errorString());
        if (count == 0) break;
        chunk.truncate(count);
        sent += count;
        sendChunk(session, port, obexPutPacket(remoteName, fileSize, timeText, sent, chunk));
        if (progress) progress(sent, fileSize);
        if (count < kObexChunkSize) break;
    }
    file.close();

    if (FileSizeFromListing(ObexGetFolderListing(session, port), remoteName) != fileSize)
        throw LinkError(kStoreFailed);
    leaveObexMode(session, port, ObexTransfer::Put);
}

}  // namespace telmara
