/*
 * Drives the OBEX file client against a scripted serial port on a virtual clock. Each test queues
 * the writes it expects, each with its answer, then runs ObexGetFile, ObexPutFile, EnterObexMode
 * or ObexGetFolderListing. It then checks the bytes written, the local file, the progress reports
 * and the host messages. A whole transfer is scripted in a fixed order: AT setup and OBEX connect,
 * a folder listing, the get or put exchanges, then disconnect and the "+++" escape. Helpers build
 * answer packets byte by byte, and a channel that never stops answering checks that runaway
 * answers are cut off.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "RecordingLinkHost.h"
#include "link/LinkError.h"
#include "link/obex/ObexClient.h"
#include "link/obex/ObexPackets.h"
#include "link/testing/ScriptedSerialChannel.h"

namespace telmara {
namespace {

using Progress = QList<std::pair<qint64, qint64>>;

const QString kRemote = QStringLiteral("settings.dat");
const QByteArray kOk = "\r\nOK\r\n";
// Each of these three-byte answers is a response code followed by a two-byte packet length of 3,
// which is a packet with no headers.
const QByteArray kSuccess = QByteArray::fromHex("A00003");
const QByteArray kRefused = QByteArray::fromHex("D00003");
const QByteArray kNotFound = QByteArray::fromHex("C40003");
// Twenty-six bytes in all: the seven given bytes plus 19 filler bytes, matching the length field
// 001A.
const QByteArray kConnected = QByteArray::fromHex("A0001A10004006") + QByteArray(19, '\x4A');
const QString kDeleteFailed = QStringLiteral(
    "Could not delete old settings file in the modem. Please restart modem and software and "
    "try again.");
const QString kStoreFailed = QStringLiteral(
    "Could not store settings file in the modem. Please restart modem and software and try "
    "again.");

// Two bytes, high byte first, as the length fields are written here; 1500 gives 05 DC.
QByteArray uint16(qsizetype value)
{
    return QByteArray(1, char(value >> 8)) + char(value & 0xFF);
}

// A continue answer whose body holds `content`, announcing the file size first if asked.
QByteArray continueAnswer(const QByteArray& content, qint64 fileSize = -1)
{
    QByteArray headers;
    // The length header carries four size bytes, and the upper two are always zero, so only sizes
    // below 65536 can be announced this way.
    if (fileSize >= 0) headers += QByteArray::fromHex("C3") + uint16(0) + uint16(fileSize);
    // The body header length counts its own three bytes: 20 bytes of content give 48 00 17.
    headers += '\x48' + uint16(content.size() + 3) + content;
    // The packet length also counts the opcode and itself. A packet holding only that 23-byte body
    // gives 23 + 3 = 26, written 90 00 1A.
    return '\x90' + uint16(headers.size() + 3) + headers;
}

// A negative size leaves out the file element, which models a store without the settings file.
QByteArray listingOf(qint64 size)
{
    QByteArray xml = "<?xml version=\"1.0\"?><folder-listing version=\"1.0\">";
    if (size >= 0) xml += "<file name=\"settings.dat\" size=\"" + QByteArray::number(size) + "\"/>";
    return xml + "</folder-listing>";
}

QByteArray pattern(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    // Adding i / 251 shifts the step-7 sequence every 251 bytes, so the bytes do not simply repeat
    // with a period of 256.
    for (qsizetype i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 251);
    return bytes;
}

// The module as a script on a virtual clock: the tests add the answers of each exchange.
class ObexClientTest : public testing::Test {
protected:
    ObexClientTest() { port.open(); }

    void answerObexEntry()
    {
        // Each setup command is answered OK in this order, and then the connect packet gets the
        // connected answer.
        for (const char* command : {"ATE0\r", "AT\\Q3\r", "AT^SQWE=100\r", "AT^SQWE=3\r"})
            port.expect(command, kOk);
        port.expect(obexConnectPacket(), kConnected);
    }
    // A listing in two continue answers, then the final success.
    void answerListing(qint64 size)
    {
        const QByteArray xml = listingOf(size);
        // The first request carries the type header. Its answer holds the opening 20 listing bytes
        // and announces the full listing size.
        port.expect(obexListingRequest(true), continueAnswer(xml.left(20), xml.size()));
        // Follow-up requests are the bare form. The second answer holds the rest of the listing,
        // and the third request is answered with success.
        port.expect(obexListingRequest(false), continueAnswer(xml.mid(20)));
        port.expect(obexListingRequest(false), kSuccess);
    }
    void answerLeaving()
    {
        // Disconnect first, then the escape sequence back to command mode.
        port.expect(obexDisconnectPacket(), kSuccess);
        port.expect("+++", kOk);
    }

    QString local(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QByteArray writeLocal(const char* name, const QByteArray& content)
    {
        QFile file(local(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return content;
    }
    static QByteArray readLocal(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Filters the recorded writes by their first byte. 0x82 marks final put packets and also
    // delete requests; 0x02 marks non-final put packets.
    QList<QByteArray> writesStartingWith(char opcode) const
    {
        QList<QByteArray> found;
        for (const QByteArray& write : port.writes())
            if (!write.isEmpty() && write[0] == opcode) found.append(write);
        return found;
    }
    ProgressProc recorder()
    {
        return [this](qint64 done, qint64 total) { progress.append({done, total}); };
    }
    // Returns the LinkError message, or an empty string when the put finishes without throwing.
    QString putExpectingError(const char* name)
    {
        try {
            ObexPutFile(session, kRemote, local(name), port, recorder());
        } catch (const LinkError& error) {
            return error.message();
        }
        return {};
    }

    // The session and the port share this one virtual clock.
    VirtualClock clock;
    RecordingLinkHost host;
    ModemSession session{host, clock};
    ScriptedSerialChannel port{clock};
    QTemporaryDir dir;
    Progress progress;
};

TEST_F(ObexClientTest, GetReadsTheFileAndReturnsToCommandMode)
{
    const QByteArray content = pattern(1500);
    answerObexEntry();
    answerListing(content.size());
    // The first get answer announces 1500 bytes and carries the first 1000 of them.
    port.expect(obexGetRequest(kRemote, true), continueAnswer(content.left(1000), 1500));
    port.expect(obexGetRequest(kRemote, false), continueAnswer(content.mid(1000)));
    port.expect(obexGetRequest(kRemote, false), kSuccess);
    answerLeaving();
    // The longer old content must be fully replaced by what is read.
    writeLocal("in.dat", "old content that must go");

    EXPECT_TRUE(ObexGetFile(session, kRemote, local("in.dat"), port, recorder()));
    EXPECT_EQ(readLocal(local("in.dat")), content);
    // The progress counts body headers with their three header bytes.
    EXPECT_EQ(progress, (Progress{{1003, 1500}, {1506, 1500}}));
    EXPECT_EQ(port.writes(),
              (QList<QByteArray>{"ATE0\r", "AT\\Q3\r", "AT^SQWE=100\r", "AT^SQWE=3\r",
                                 obexConnectPacket(), obexListingRequest(true),
                                 obexListingRequest(false), obexListingRequest(false),
                                 obexGetRequest(kRemote, true), obexGetRequest(kRemote, false),
                                 obexGetRequest(kRemote, false), obexDisconnectPacket(), "+++"}));
    EXPECT_EQ(port.readTimeout(), 100);
    EXPECT_EQ(host.messages, QList<QString>{});
    // Every scripted rule has been used.
    EXPECT_EQ(port.pendingRules(), 0);
}

TEST_F(ObexClientTest, GetOfAMissingFileLeavesAnEmptyLocalFile)
{
    answerObexEntry();
    answerListing(-1);
    // A not-found answer to the first get ends the read, but the client still disconnects and
    // escapes.
    port.expect(obexGetRequest(kRemote, true), kNotFound);
    answerLeaving();
    writeLocal("in.dat", "old");

    EXPECT_FALSE(ObexGetFile(session, kRemote, local("in.dat"), port, {}));
    EXPECT_TRUE(QFile::exists(local("in.dat")));
    // The old local file is truncated, not kept and not removed.
    EXPECT_EQ(readLocal(local("in.dat")), QByteArray());
    EXPECT_EQ(port.writes().last(), "+++");
}

TEST_F(ObexClientTest, ShortContinueAnswerIsReportedAndTheTransferGoesOn)
{
    const QByteArray content = pattern(600);
    answerObexEntry();
    answerListing(600);
    // Announces 1032 bytes after its header, delivers 4.
    port.expect(obexGetRequest(kRemote, true), QByteArray::fromHex("90040BC3000002"));
    // Nothing was taken, so the name is asked for again.
    port.expect(obexGetRequest(kRemote, true), continueAnswer(content, 600));
    port.expect(obexGetRequest(kRemote, false), kSuccess);
    answerLeaving();

    EXPECT_TRUE(ObexGetFile(session, kRemote, local("in.dat"), port, recorder()));
    // The message text is matched exactly, including the missing space after the colon.
    EXPECT_EQ(host.messages, QList<QString>{QStringLiteral("was waiting: 1032 but received:4")});
    EXPECT_EQ(readLocal(local("in.dat")), content);
    EXPECT_EQ(progress.size(), 2);
}

TEST_F(ObexClientTest, SilentModuleIsReopenedWithHardwareHandshake)
{
    // The port starts without handshake, so the silent first ATE0 must make the client switch to
    // RTS/CTS and try again.
    port.setFlowControl(FlowControl::None);
    port.expect("ATE0\r", "");
    port.expect("ATE0\r", kOk);
    port.expect("AT^SQWE=3\r", kOk);
    port.expect(obexConnectPacket(), kConnected);
    EnterObexMode(session, port, ObexTransfer::Get);
    EXPECT_EQ(port.flowControl(), FlowControl::RtsCts);
    EXPECT_TRUE(port.isOpen());
    // The retried ATE0 comes before AT\Q3, so the switch happens before the rest of the setup.
    EXPECT_EQ(port.writes().mid(0, 3), (QList<QByteArray>{"ATE0\r", "ATE0\r", "AT\\Q3\r"}));
    EXPECT_EQ(port.pendingRules(), 0);
}

TEST_F(ObexClientTest, SmallFileIsStoredInOnePacketWithoutDeleting)
{
    const QByteArray content = writeLocal("out.dat", pattern(100));
    answerObexEntry();
    // The listing has no file, so no delete is sent before the put.
    answerListing(-1);
    // The put is matched by the last eight bytes of the file.
    port.expect(QByteArray(content.right(8)), kSuccess);
    // The second listing confirms the stored size of 100.
    answerListing(100);
    answerLeaving();

    ObexPutFile(session, kRemote, local("out.dat"), port, recorder());
    const QList<QByteArray> puts = writesStartingWith('\x82');
    ASSERT_EQ(puts.size(), 1);
    // 82 009C is a 156-byte final packet: 3 header bytes + 27 name + 5 length + 18 time + 103
    // body.
    EXPECT_TRUE(puts[0].startsWith(QByteArray::fromHex("82009C") + obexNameHeader(kRemote) +
                                   QByteArray::fromHex("C300000064440012")));
    EXPECT_TRUE(puts[0].endsWith(QByteArray::fromHex("490067") + content));
    EXPECT_EQ(writesStartingWith('\x02'), QList<QByteArray>{});
    EXPECT_EQ(progress, (Progress{{100, 100}}));
    EXPECT_EQ(port.writes().last(), "+++");
    EXPECT_EQ(port.readTimeout(), 100);
    EXPECT_EQ(port.pendingRules(), 0);
}

TEST_F(ObexClientTest, OldFileIsDeletedAndTwoFullChunksMakeTwoPackets)
{
    const QByteArray content = writeLocal("out.dat", pattern(1024));
    answerObexEntry();
    // A listed size of 5000 means an old file exists, so it is deleted first.
    answerListing(5000);
    port.expect(obexDeleteRequest(kRemote), kSuccess);
    // This rule is keyed on the last eight bytes of the first 512-byte chunk; the next rule is
    // keyed on those of the second chunk.
    port.expect(content.mid(504, 8), kSuccess);
    port.expect(content.right(8), kSuccess);
    answerListing(1024);
    answerLeaving();

    ObexPutFile(session, kRemote, local("out.dat"), port, recorder());
    const QList<QByteArray> finals = writesStartingWith('\x82');
    const QList<QByteArray> more = writesStartingWith('\x02');
    ASSERT_EQ(finals.size(), 2);
    // The delete request shares opcode 0x82 with final puts, so it is the first of the "final"
    // writes.
    EXPECT_EQ(finals[0], QByteArray::fromHex("82001E") + obexNameHeader(kRemote));
    // The last packet holds only the end-of-body header: 0x0206 = 518 = 3 + 515.
    EXPECT_EQ(finals[1], QByteArray::fromHex("820206490203") + content.mid(512));
    ASSERT_EQ(more.size(), 1);
    // The first chunk goes in a non-final packet with every header: 0x0238 = 568 = 3 + 27 + 5 + 18
    // + 515.
    EXPECT_TRUE(more[0].startsWith(QByteArray::fromHex("020238") + obexNameHeader(kRemote)));
    EXPECT_TRUE(more[0].endsWith(QByteArray::fromHex("480203") + content.left(512)));
    EXPECT_EQ(progress, (Progress{{512, 1024}, {1024, 1024}}));
}

TEST_F(ObexClientTest, AnswerWithAnExtraByteIsNoAcknowledgement)
{
    const QByteArray content = writeLocal("out.dat", pattern(10));
    answerObexEntry();
    answerListing(-1);
    // Each of the three reads of an answer gets four bytes, so the packet goes again.
    port.expect(content, {{0, QByteArray::fromHex("A0000300")},
                          {301, QByteArray::fromHex("A0000300")},
                          {301, QByteArray::fromHex("A0000300")}});
    // The resend is acknowledged with a bare continue answer, which counts as a put
    // acknowledgement.
    port.expect(content, QByteArray::fromHex("900003"));
    answerListing(10);
    answerLeaving();

    ObexPutFile(session, kRemote, local("out.dat"), port, {});
    // Two final packets: the one that was not acknowledged and its resend.
    EXPECT_EQ(writesStartingWith('\x82').size(), 2);
    EXPECT_EQ(port.pendingRules(), 0);
}

TEST_F(ObexClientTest, TenRefusedDeletesFailTheWrite)
{
    writeLocal("out.dat", "new");
    answerObexEntry();
    answerListing(7);
    // Twelve refusals are scripted but only ten deletes are sent, so the limit comes from the
    // client, not from the script.
    for (int i = 0; i < 12; ++i) port.expect(obexDeleteRequest(kRemote), kRefused);

    EXPECT_EQ(putExpectingError("out.dat"), kDeleteFailed);
    EXPECT_EQ(writesStartingWith('\x82').size(), 10);
}

TEST_F(ObexClientTest, ElevenRefusedChunksFailTheWrite)
{
    // 700 bytes make a first 512-byte chunk in a non-final packet, keyed here on its last eight
    // bytes.
    const QByteArray content = writeLocal("out.dat", pattern(700));
    answerObexEntry();
    answerListing(-1);
    for (int i = 0; i < 12; ++i) port.expect(content.mid(504, 8), kRefused);

    EXPECT_EQ(putExpectingError("out.dat"), kStoreFailed);
    // Eleven non-final sends, no final packet, and no progress reported for refused chunks.
    EXPECT_EQ(writesStartingWith('\x02').size(), 11);
    EXPECT_EQ(writesStartingWith('\x82').size(), 0);
    EXPECT_EQ(progress, Progress{});
}

TEST_F(ObexClientTest, StoredSizeDifferentFromTheLocalFileFailsTheWrite)
{
    const QByteArray content = writeLocal("out.dat", pattern(100));
    answerObexEntry();
    answerListing(-1);
    port.expect(content.right(8), kSuccess);
    // The confirming listing reports 203 instead of the local 100.
    answerListing(203);

    EXPECT_EQ(putExpectingError("out.dat"), kStoreFailed);
    // On this failure the client does not send the escape sequence.
    EXPECT_NE(port.writes().last(), "+++");
}

TEST_F(ObexClientTest, LocalFileProblemsRaiseTheSystemsError)
{
    // Opening the same missing path here gives the exact text that the client must report.
    QFile missing(local("no/such/dir/file.dat"));
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    // Entry and listing are scripted once for the put and once for the get.
    for (int i = 0; i < 2; ++i) {
        answerObexEntry();
        answerListing(-1);
    }
    EXPECT_EQ(putExpectingError("no/such/dir/file.dat"), missing.errorString());
    EXPECT_THROW(ObexGetFile(session, kRemote, local("no/such/dir/file.dat"), port, {}), LinkError);
}

// A port that answers every read from a function, for modules that never stop talking.
class EndlessChannel : public ScriptedSerialChannel {
public:
    EndlessChannel(VirtualClock& clock, std::function<QByteArray(qsizetype)> answer)
        : ScriptedSerialChannel(clock), answer_(std::move(answer))
    {
    }
    // The script is ignored. Every read is answered by the function and counted, so a test can
    // bound how many reads the client makes.
    QByteArray read(qsizetype maxBytes) override
    {
        ++reads;
        return answer_(maxBytes);
    }
    qint64 reads = 0;

private:
    std::function<QByteArray(qsizetype)> answer_;
};

TEST_F(ObexClientTest, EndlessContinueAnswersStopAtTheCap)
{
    // A one-byte read gets the continue opcode and a two-byte read gets the length FFFF. Any other
    // read gets a body header of FFFC, which is 65535 less the 3-byte packet header, filled with
    // 'x'.
    EndlessChannel endless(clock, [](qsizetype count) {
        if (count == 1) return QByteArray("\x90");
        if (count == 2) return QByteArray("\xFF\xFF");
        return QByteArray::fromHex("48FFFC") + QByteArray(count - 3, 'x');
    });
    endless.open();
    try {
        ObexGetFolderListing(session, endless);
        FAIL() << "the listing never ends";
    } catch (const LinkError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("The modem sent more data than a settings file can hold."));
    }
    // With three reads per answer, the bound allows the answers needed to pass kObexMaxReceived at
    // 65532 bytes each, plus two.
    EXPECT_LT(endless.reads, 3 * (kObexMaxReceived / 65532 + 2));
}

TEST_F(ObexClientTest, EndlessTrailingBytesStopAfterTheirLimit)
{
    // Every byte is 0xA0, so the reads never run dry.
    EndlessChannel endless(clock, [](qsizetype count) { return QByteArray(count, '\xA0'); });
    endless.open();
    EXPECT_EQ(ObexGetFolderListing(session, endless), QByteArray());
    // The bound leaves three reads for the answer and kObexMaxDiscarded reads for the bytes that
    // keep arriving after it.
    EXPECT_LE(endless.reads, 3 + kObexMaxDiscarded);
}

}  // namespace
}  // namespace telmara
