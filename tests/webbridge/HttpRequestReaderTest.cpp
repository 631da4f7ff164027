// What a client sends on a proxy connection, read piece by piece: the requests passed on, and
// the heads refused because the modem could frame them differently from us.

#include <gtest/gtest.h>

#include "webbridge/HttpRequestReader.h"

namespace telmara {
namespace {

using S = HttpRequestReader::Status;

// The expected outcome for one input. The request fields are checked only when the status is
// Ready. A contentLength of -1 is what a request without Content-Length yields.
struct ReaderCase {
    const char* name;
    QByteArray input;
    S status;
    QString method = {}, uri = {}, protocol = {};
    qint64 contentLength = -1;
    bool closeAfter = false;
    QByteArray body = {};
};

class HttpRequestReaderTest : public ::testing::TestWithParam<ReaderCase> {};

TEST_P(HttpRequestReaderTest, ReadsTheRequestAlsoByteByByte)
{
    const ReaderCase& c = GetParam();
    // Each case runs twice. First the whole input goes in one append. Then it goes one byte per
    // append, with next() after every byte. Both runs must give the same result.
    for (const bool byteByByte : {false, true}) {
        HttpRequestReader reader;
        HttpRequest request;
        S status = S::NeedMore;
        if (byteByByte) {
            // Feeding stops at the first status other than NeedMore. In BareLineFeeds, for
            // example, Ready comes after the "b" of "abc", so the "c" is never appended.
            for (qsizetype i = 0; i < c.input.size() && status == S::NeedMore; ++i) {
                reader.append(c.input.sliced(i, 1));
                status = reader.next(request);
            }
        } else {
            reader.append(c.input);
            status = reader.next(request);
        }
        ASSERT_EQ(status, c.status) << byteByByte;
        // A rejected request still carries the protocol of its request line. The reader stays
        // Rejected even when a well-formed request follows.
        if (status == S::Rejected) {
            // The refusal answers in the request's own protocol, and nothing more is read.
            EXPECT_EQ(request.protocol, QStringLiteral("HTTP/1.1"));
            reader.append("GET / HTTP/1.1\r\n\r\n");
            EXPECT_EQ(reader.next(request), S::Rejected);
        }
        if (status != S::Ready) continue;
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.uri, c.uri);
        EXPECT_EQ(request.protocol, c.protocol);
        EXPECT_EQ(request.contentLength, c.contentLength);
        EXPECT_EQ(request.closeAfter, c.closeAfter);
        EXPECT_EQ(request.body, c.body);
        // Every Ready request's header list ends with an empty entry, even the one-line request
        // that has no protocol.
        EXPECT_TRUE(request.headers.last().isEmpty());
    }
}

// The request line shared by the cases that test body framing and header syntax.
const QByteArray kPost = "POST / HTTP/1.1\r\n";

// Ready: the protocol is everything after the URI, " x" included; HTTP/1.0, a request line without
// a protocol, and Connection close (any letter case, or in a list split by a comma and a tab) set
// closeAfter; bare line feeds work, and the body stops at its length. Failed: an empty request
// line, no URI, a protocol other than HTTP, a request line of 9000 bytes with no end, or a lone
// CR. Rejected: length conflicts or malformed lengths, transfer coding, blanks before the colon,
// folded lines, no colon or no name, a lone CR, oversized lines, 101 header lines, and a length of
// 16777217, one byte over 16 MiB.
INSTANTIATE_TEST_SUITE_P(
    Requests, HttpRequestReaderTest,
    ::testing::Values(
        ReaderCase{"ProtocolIsTheRest", "GET /a HTTP/1.1 x\r\n\r\n", S::Ready, "GET", "/a",
                   "HTTP/1.1 x"},
        ReaderCase{"Http11", "GET /a HTTP/1.1\r\nHost: h\r\n\r\n", S::Ready, "GET", "/a",
                   "HTTP/1.1"},
        ReaderCase{"Http10", "GET / HTTP/1.0\r\n\r\n", S::Ready, "GET", "/", "HTTP/1.0", -1, true},
        ReaderCase{"ConnectionClose", "GET / HTTP/1.1\r\nconnection: close\r\n\r\n", S::Ready,
                   "GET", "/", "HTTP/1.1", -1, true},
        ReaderCase{"ConnectionCloseInAList",
                   "GET / HTTP/1.1\r\nConnection: Upgrade,\tClose\r\n\r\n", S::Ready, "GET", "/",
                   "HTTP/1.1", -1, true},
        ReaderCase{"NoProtocolNoHeaders", "get /x\r\n", S::Ready, "get", "/x", "", -1, true},
        ReaderCase{"BareLineFeeds", kPost + "Content-Length: 2\n\nabc", S::Ready, "POST", "/",
                   "HTTP/1.1", 2, false, "ab"},
        ReaderCase{"LengthWithoutSpace", kPost + "content-length:4\r\n\r\nabcd", S::Ready, "POST",
                   "/", "HTTP/1.1", 4, false, "abcd"},
        ReaderCase{"LengthWithBlanksAround", kPost + "Content-Length: \t3 \r\n\r\nabc", S::Ready,
                   "POST", "/", "HTTP/1.1", 3, false, "abc"},
        ReaderCase{"BodyNotYetComplete", kPost + "Content-Length: 5\r\n\r\nab", S::NeedMore},
        // No request line: the connection ends without an answer.
        ReaderCase{"EmptyRequestLine", "\r\n", S::Failed},
        ReaderCase{"NoUri", "GET\r\n", S::Failed},
        ReaderCase{"NotHttp", "GET / FTP/1.0\r\n", S::Failed},
        ReaderCase{"RequestLineTooLong", "GET /" + QByteArray(9000, 'a'), S::Failed},
        ReaderCase{"CarriageReturnInRequestLine", "GET /a\rb HTTP/1.1\r\n\r\n", S::Failed},
        // Heads that could carry a second request past us to the modem.
        ReaderCase{"TwoLengths", kPost + "Content-Length: 3\r\nContent-Length: 30\r\n\r\n",
                   S::Rejected},
        ReaderCase{"TwoEqualLengths", kPost + "Content-Length: 3\r\nContent-length: 3\r\n\r\n",
                   S::Rejected},
        ReaderCase{"LengthAndTransferCoding",
                   kPost + "Content-Length: 3\r\nTransfer-Encoding: chunked\r\n\r\n", S::Rejected},
        ReaderCase{"TransferCodingAlone", kPost + "Transfer-Encoding: chunked\r\n\r\n",
                   S::Rejected},
        ReaderCase{"LengthNotANumber", kPost + "Content-Length: x\r\n\r\n", S::Rejected},
        ReaderCase{"LengthWithSign", kPost + "Content-Length: +3\r\n\r\n", S::Rejected},
        ReaderCase{"NegativeLength", kPost + "Content-Length: -1\r\n\r\n", S::Rejected},
        ReaderCase{"LengthList", kPost + "Content-Length: 3, 3\r\n\r\n", S::Rejected},
        ReaderCase{"LengthTwoNumbers", kPost + "Content-Length: 3 4\r\n\r\n", S::Rejected},
        ReaderCase{"EmptyLength", kPost + "Content-Length:\r\n\r\n", S::Rejected},
        ReaderCase{"LengthOverflows", kPost + "Content-Length: 99999999999999999999\r\n\r\n",
                   S::Rejected},
        ReaderCase{"SpaceBeforeColon", kPost + "Content-Length : 3\r\n\r\nabc", S::Rejected},
        ReaderCase{"TabBeforeColon", kPost + "Host\t: localhost\r\n\r\n", S::Rejected},
        ReaderCase{"FoldedLine", "GET / HTTP/1.1\r\nX-A: b\r\n c\r\n\r\n", S::Rejected},
        ReaderCase{"FoldedWithTab", "GET / HTTP/1.1\r\nX-A: b\r\n\tc\r\n\r\n", S::Rejected},
        ReaderCase{"LineWithoutColon", "GET / HTTP/1.1\r\nContent-Length 3\r\n\r\n", S::Rejected},
        ReaderCase{"EmptyName", "GET / HTTP/1.1\r\n: x\r\n\r\n", S::Rejected},
        ReaderCase{"CarriageReturnInsideLine", kPost + "X-A: b\rContent-Length: 3\r\n\r\n",
                   S::Rejected},
        ReaderCase{"HeaderLineTooLong", "GET / HTTP/1.1\r\nX: " + QByteArray(9000, 'a'),
                   S::Rejected},
        ReaderCase{"TooManyHeaderLines",
                   "GET / HTTP/1.1\r\n" + QByteArray("X: y\r\n").repeated(101), S::Rejected},
        ReaderCase{"BodyTooLarge", kPost + "Content-Length: 16777217\r\n\r\n", S::Rejected}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HttpRequestReaderPipelineTest, KeepsWhatFollowsForTheNextRequest)
{
    HttpRequestReader reader;
    reader.append("POST /1 HTTP/1.1\r\nContent-Length: 3\r\n\r\nabcGET /2 HTTP/1.1\r\n\r\n");
    HttpRequest first, second;
    // A single append holds two requests. The POST takes exactly its 3 body bytes, and the GET
    // behind them stays buffered for the next call.
    ASSERT_EQ(reader.next(first), S::Ready);
    ASSERT_EQ(reader.next(second), S::Ready);
    EXPECT_EQ(first.body, "abc");
    // The header list starts with the request line and ends with the empty entry for the blank
    // line.
    EXPECT_EQ(first.headers, (QStringList{"POST /1 HTTP/1.1", "Content-Length: 3", ""}));
    EXPECT_EQ(second.uri, "/2");
    // Once both requests are taken nothing is buffered. next() asks for more input, and
    // requestStarted() is false.
    EXPECT_EQ(reader.next(first), S::NeedMore);
    EXPECT_FALSE(reader.requestStarted());
}

TEST(HttpRequestReaderPipelineTest, TellsWhenARequestHasBegun)
{
    HttpRequestReader reader;
    HttpRequest request;
    reader.append("GET / HTTP/1.1\r\n");
    ASSERT_EQ(reader.next(request), S::NeedMore);
    // The request line is taken, nothing is pending, and still the request has begun.
    EXPECT_EQ(reader.pending(), 0);
    EXPECT_TRUE(reader.requestStarted());
    // The blank line completes the request. The leftover "G" starts another, so requestStarted()
    // remains true after Ready.
    reader.append("\r\nG");
    ASSERT_EQ(reader.next(request), S::Ready);
    EXPECT_TRUE(reader.requestStarted());
}

}  // namespace
}  // namespace telmara
