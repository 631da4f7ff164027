#include <gtest/gtest.h>

#include "ModemSimFixture.h"

namespace telmara {
namespace {

using namespace obextest;

using ObexServer = ModemSimFixture;

const QString kSettings = QStringLiteral("settings.dat");
const QByteArray kSuccess = QByteArray::fromHex("A00003");
const QByteArray kContinue = QByteArray::fromHex("900003");

TEST_F(ObexServer, ConnectListGetPutDeleteDisconnectAndEscape)
{
    storeFile(kSettings, pattern(2500));
    storeFile(QStringLiteral("a&b.txt"), "x");
    enterObex();

    const QByteArray connected = at(connectRequest());
    ASSERT_GE(connected.size(), 7);
    EXPECT_EQ(connected.left(3), QByteArray::fromHex("A0001A"));
    EXPECT_TRUE(connected.endsWith(QByteArray::fromHex("4A00136B01CB31410611D49A770050DA3F471F")));

    const Fetched listing = fetch(listingRequest());
    EXPECT_EQ(listing.finalAnswer, kSuccess);
    EXPECT_TRUE(listing.content.contains("<file name=\"settings.dat\" size=\"2500\""))
        << listing.content.constData();
    EXPECT_TRUE(listing.content.contains("name=\"a&amp;b.txt\" size=\"1\""));

    // 2500 bytes come in continue answers of at most 1024 content bytes; success ends them.
    const Fetched file = fetch(getRequest(kSettings));
    EXPECT_EQ(file.content, pattern(2500));
    EXPECT_EQ(file.continueAnswers, 3);
    EXPECT_EQ(file.finalAnswer, kSuccess);

    // A client's write of 1100 bytes: 512 + 512 + 76, the last one final.
    const QByteArray upload = pattern(1100).toUpper();
    EXPECT_EQ(at(deleteRequest(kSettings)), kSuccess);
    EXPECT_EQ(storedFile(kSettings), "<missing>");
    EXPECT_EQ(at(putRequest(kSettings, 1100, upload.left(512), true, false)), kContinue);
    EXPECT_EQ(at(putRequest(kSettings, 1100, upload.mid(512, 512), false, false)), kContinue);
    EXPECT_EQ(at(putRequest(kSettings, 1100, upload.mid(1024), false, true)), kSuccess);
    EXPECT_EQ(storedFile(kSettings), upload);
    EXPECT_TRUE(fetch(listingRequest()).content.contains("name=\"settings.dat\" size=\"1100\""));

    // A one-packet file replaces the old one as a whole.
    EXPECT_EQ(at(putRequest(kSettings, 3, "new", true, true)), kSuccess);
    EXPECT_EQ(storedFile(kSettings), "new");

    EXPECT_EQ(at(disconnectRequest()), kSuccess);
    EXPECT_EQ(at("+++"), "\r\nOK\r\n");
    EXPECT_FALSE(device().atPort().inObexMode());
    EXPECT_EQ(at("AT+CGMM\r"), "\r\nKA50-ZEL\r\n\r\nOK\r\n");
}

TEST_F(ObexServer, PacketsSplitOrJoinedAnyWay)
{
    storeFile(kSettings, "abc");
    at("ATE0\r");
    // The CONNECT may follow the mode switch in the same write, and arrive byte by byte.
    QByteArray stream = "AT^SQWE=3\r\n" + connectRequest() + getRequest(kSettings) +
                        nextGetRequest() + disconnectRequest() + "+++AT\r";
    QByteArray answers;
    for (char byte : stream) answers += at(QByteArray(1, byte));
    const QByteArray expectedGet = QByteArray::fromHex("90000E") +
                                   QByteArray::fromHex("C300000003") +
                                   QByteArray::fromHex("480006") + "abc";
    EXPECT_TRUE(answers.startsWith("\r\nOK\r\n\xA0"));
    EXPECT_TRUE(answers.endsWith(expectedGet + kSuccess + kSuccess + "\r\nOK\r\n\r\nOK\r\n"))
        << answers.toHex().constData();
}

TEST_F(ObexServer, RefusesWhatItCannotServe)
{
    enterObex();
    const auto code = [this](const QByteArray& request) {
        const QByteArray answer = at(request);
        return answer.isEmpty() ? -1 : static_cast<quint8>(answer[0]);
    };
    EXPECT_EQ(code(getRequest(kSettings)), 0xC0);                        // no CONNECT yet
    EXPECT_EQ(code(QByteArray::fromHex("8000051000")), 0xC0);            // CONNECT fields cut off
    EXPECT_EQ(code(QByteArray::fromHex("80000A10004006460010")), 0xC0);  // header past the end
    EXPECT_EQ(code(QByteArray::fromHex("80000A10004006460003")), 0xD3);  // no file service
    EXPECT_EQ(code(connectRequest()), 0xA0);

    EXPECT_EQ(code(getRequest(kSettings)), 0xC4);  // no such file
    EXPECT_EQ(code(deleteRequest(kSettings)), 0xC4);
    EXPECT_EQ(code(getRequest(QStringLiteral("../state.json"))), 0xC3);
    EXPECT_EQ(code(putRequest(QStringLiteral("/etc/x"), 1, "x", true, true)), 0xC3);
    EXPECT_EQ(code(nextGetRequest()), 0xC0);                   // nothing to continue
    EXPECT_EQ(code(QByteArray::fromHex("8500050200")), 0xD1);  // no folders to change to
    // A length field below the header size loses the framing; the module starts afresh.
    EXPECT_EQ(code(QByteArray::fromHex("830001FFFF")), 0xC0);
    EXPECT_EQ(code(putRequest(kSettings, 2, "ok", true, true)), 0xA0);
    EXPECT_EQ(storedFile(kSettings), "ok");
}

TEST_F(ObexServer, EmptyFileGivesSuccessWithoutContent)
{
    storeFile(kSettings, "");
    enterObexConnected();
    const Fetched file = fetch(getRequest(kSettings));
    EXPECT_EQ(file.continueAnswers, 0);
    EXPECT_EQ(file.finalAnswer, kSuccess);
}

}  // namespace
}  // namespace telmara
