#include <gtest/gtest.h>

#include "ModemSimFixture.h"

namespace telmara {
namespace {

using WebPort = ModemSimFixture;

TEST_F(WebPort, ProbePageAndTunnelOnceTheServletRuns)
{
    ModemDevice& modem = device();
    EXPECT_TRUE(modem.webInput("at^zel_html_get\r\n").endsWith("</html>"));

    const QByteArray request = "at^zel_http\r\nGET / HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";
    EXPECT_EQ(modem.webInput(request), "\r\nERROR\r\n");
    EXPECT_EQ(modem.webInput("AT^SJAM=1,\"a:/other.jad\",\"\"\r\n"), "\r\nERROR\r\n");
    EXPECT_EQ(modem.webInput("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n"), "\r\nOK\r\n");

    const QByteArray answer = modem.webInput(request);
    ASSERT_TRUE(answer.startsWith("at^zel_http:\r\nHTTP/1.1 200 OK\r\n")) << answer.constData();
    const qsizetype headEnd = answer.indexOf("\r\n\r\n");
    const QByteArray body = answer.mid(headEnd + 4);
    EXPECT_TRUE(
        answer.left(headEnd).contains("Content-Length: " + QByteArray::number(body.size())));
    EXPECT_TRUE(body.contains("KA50-ZEL"));
}

TEST_F(WebPort, RequestBodyIsTakenByItsLengthEvenInPieces)
{
    ModemDevice& modem = device();
    modem.webInput("AT^SJAM=1,\"a:/servlet.jad\",\"\"\r\n");
    // The body holds what would otherwise read as commands; the command after it is served.
    EXPECT_EQ(modem.webInput("at^zel_http\r\nPOST /x HTTP/1.1\r\ncontent-length: 20\r\n"), "");
    EXPECT_EQ(modem.webInput("\r\nat^zel_html_get\r\n"), "");
    EXPECT_TRUE(modem.webInput("AT\r\nAT\r\n").startsWith("at^zel_http:\r\nHTTP/1.1 200 OK"));
    EXPECT_EQ(modem.webInput("AT\r\n"), "\r\nOK\r\n");
    EXPECT_EQ(modem.webInput("at^zel_http\r\nPOST / HTTP/1.1\r\nContent-Length: x\r\n\r\nAT\r"),
              "\r\nERROR\r\n\r\nOK\r\n");
}

}  // namespace
}  // namespace telmara
