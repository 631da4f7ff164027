// Which modem answers leave a keep-alive connection usable for the next request.

#include <gtest/gtest.h>

#include <QByteArray>

#include "webbridge/HttpAnswerFraming.h"

namespace telmara {
namespace {

// One raw modem answer, and whether answerKeepsConnectionUsable should report that the client
// connection can take another request after it.
struct FramingCase {
    const char* answer;
    bool keeps;
};

class HttpAnswerFramingTest : public testing::TestWithParam<FramingCase> {};

TEST_P(HttpAnswerFramingTest, KeepsTheConnectionOnlyWhenTheAnswerHasAnEnd)
{
    // The answer text is streamed into the failure message so that a failing case shows which
    // answer it was.
    EXPECT_EQ(answerKeepsConnectionUsable(QByteArray(GetParam().answer)), GetParam().keeps)
        << GetParam().answer;
}

// These answers keep the connection: ones with a Content-Length that matches the body, including a
// lower-case name with no space and a length of 0, and a 304 with no length. These do not: a body
// with no length, Connection close in any letter case or inside a list, a negative length, a
// length of 5 over the 2 bytes "ok", chunked coding next to a length, HTTP/1.0, a head with no
// blank line, and an empty answer.
INSTANTIATE_TEST_SUITE_P(
    Answers, HttpAnswerFramingTest,
    testing::Values(FramingCase{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok", true},
                    FramingCase{"HTTP/1.1 200 OK\r\ncontent-length:0\r\n\r\n", true},
                    FramingCase{"HTTP/1.1 304 Not Modified\r\nETag: x\r\n\r\n", true},
                    FramingCase{"HTTP/1.1 200 OK\r\nContent-Type: text/html\r\n\r\n</html>", false},
                    FramingCase{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: Close\r\n\r\nok",
                                false},
                    FramingCase{"HTTP/1.1 200 OK\r\nConnection: keep-alive, close\r\n"
                                "Content-Length: 2\r\n\r\nok",
                                false},
                    FramingCase{"HTTP/1.1 200 OK\r\nContent-Length: -1\r\n\r\n", false},
                    FramingCase{"HTTP/1.1 200 OK\r\nContent-Length: 5\r\n\r\nok", false},
                    FramingCase{"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n"
                                "Content-Length: 2\r\n\r\nok",
                                false},
                    FramingCase{"HTTP/1.0 200 OK\r\nContent-Length: 2\r\n\r\nok", false},
                    FramingCase{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n", false},
                    FramingCase{"", false}));

}  // namespace
}  // namespace telmara
