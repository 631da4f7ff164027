/*
 * These tests cover WaitForAnswer, which reads from a serial channel until the bytes received end
 * with one of the given patterns. A VirtualClock drives a ScriptedSerialChannel, so scripted byte
 * pieces arrive at exact times relative to the read timeout. The parameterised cases cover split
 * replies, pauses longer than the timeout, overlapping patterns, tolerant mode (which drops '~'
 * and keeps the bytes on timeout) and strict mode (which gives an empty reply on failure). Two
 * more tests check the cap of four read timeouts and compare advanceSearch, byte by byte, with
 * QByteArray::endsWith on random input.
 */
#include <gtest/gtest.h>

#include <random>

#include "link/WaitForAnswer.h"
#include "link/testing/ScriptedSerialChannel.h"

namespace telmara {
namespace {

// Read timeout in virtual milliseconds. The gaps of 150 and 250 in the cases fall on either side
// of it.
constexpr int kReadTimeout = 200;

struct WaitCase {
    const char* name;
    QList<ScriptedPiece> pieces;  // fed from the start of the wait
    QList<QByteArray> patterns;
    // In the cases, tolerant mode removes '~' from the reply and keeps the bytes read even when no
    // pattern arrives; strict mode does neither.
    bool tolerant;
    bool found;
    QByteArray reply;
};

class WaitForAnswerCases : public testing::TestWithParam<WaitCase> {};

TEST_P(WaitForAnswerCases, EndsAsTheModemAnswers)
{
    const WaitCase& c = GetParam();
    VirtualClock clock;
    ScriptedSerialChannel port(clock);
    port.open();
    port.setReadTimeout(kReadTimeout);
    int at = 0;
    // Delays add up: each piece's delayMs counts from the previous piece, so {0,…},{150,…} feeds
    // at 0 and at 150.
    for (const ScriptedPiece& piece : c.pieces) {
        at += piece.delayMs;
        port.feed(piece.bytes, at);
    }
    // reply starts as "stale" so every case proves that WaitForAnswer overwrites it, even when the
    // wait fails.
    QByteArray reply = "stale";
    EXPECT_EQ(WaitForAnswer(port, c.patterns, reply, c.tolerant, clock), c.found);
    EXPECT_EQ(reply, c.reply);
}

const QList<QByteArray> kOk{"OK\r\n"};
const QList<QByteArray> kStarted{"zelmodem terminated", "Program started"};

// The reply stops right at the end of the first match, so trailing bytes such as "more", "rest",
// "aaby" and the final "\r\n" are not in it. In "xaabaabaaby" the first match ends after seven
// bytes. "\r\r\n" and "OOK" need a matcher that does not throw away a partial match on a mismatch.
INSTANTIATE_TEST_SUITE_P(
    Replies, WaitForAnswerCases,
    testing::Values(
        WaitCase{"TwoPiecesWithinTimeout",
                 {{0, "\r\nO"}, {150, "K\r\nmore"}},
                 kOk,
                 false,
                 true,
                 "\r\nOK\r\n"},
        WaitCase{"PauseLongerThanTimeout", {{0, "\r\nO"}, {250, "K\r\n"}}, kOk, false, false, ""},
        WaitCase{"CrCrLfEndsAtThirdByte", {{0, "\r\r\nrest"}}, {"\r\n"}, false, true, "\r\r\n"},
        WaitCase{"DoubledLetterBeforeK", {{0, "OOK\r\n"}}, kOk, false, true, "OOK\r\n"},
        WaitCase{
            "SelfOverlappingPattern", {{0, "xaabaabaaby"}}, {"aabaab"}, false, true, "xaabaab"},
        WaitCase{"EitherPatternEnds",
                 {{0, "boot\r\nProgram started\r\n"}},
                 kStarted,
                 true,
                 true,
                 "boot\r\nProgram started"},
        WaitCase{"TolerantDropsTilde",
                 {{0, "~lo~g\r\nPro~gram~ started~"}},
                 kStarted,
                 true,
                 true,
                 "log\r\nProgram started"},
        WaitCase{
            "TolerantTimeoutKeepsLog", {{0, "half a l~og"}}, kStarted, true, false, "half a log"},
        WaitCase{"StrictTimeoutGivesEmpty", {{0, "\r\nERROR\r\n"}}, kOk, false, false, ""},
        WaitCase{"StrictTildeIsData", {{0, "~OK\r\n"}}, kOk, false, true, "~OK\r\n"},
        WaitCase{"EmptyPatternNeverMatches", {{0, "abc"}}, {""}, true, false, "abc"},
        WaitCase{"NothingAtAll", {}, kOk, true, false, ""}),
    [](const testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// A port that trickles bytes forever: the wait gives up on the first byte after 4 x T.
TEST(WaitForAnswer, GivesUpAfterFourReadTimeouts)
{
    for (const bool tolerant : {false, true}) {
        SCOPED_TRACE(tolerant);
        VirtualClock clock;
        ScriptedSerialChannel port(clock);
        port.open();
        port.setReadTimeout(kReadTimeout);
        // Bytes arrive every 100 ms, from 100 to 2000, alternating 'x' and '~', so no gap reaches
        // the 200 ms timeout. The clock stands at 900 when the wait gives up. The tolerant reply
        // holds only the x bytes fed at 100, 300, 500 and 700.
        for (int i = 1; i <= 20; ++i) port.feed(i % 2 ? "x" : "~", i * 100);
        QByteArray reply;
        EXPECT_FALSE(WaitForAnswer(port, kOk, reply, tolerant, clock));
        EXPECT_EQ(clock.now(), 900);
        EXPECT_EQ(reply, tolerant ? QByteArray("xxxx") : QByteArray());
    }
}

// The matcher against the definition: done exactly when the bytes so far end with a pattern.
TEST(WaitForAnswer, MatcherAgreesWithEndsWith)
{
    // A fixed seed keeps the 2000 random rounds the same on every run.
    std::mt19937 random(7);
    const auto text = [&random](int length) {
        QByteArray bytes;
        // random() % 3 draws only 'a', 'b' and '\r', never '\n'. The small alphabet produces many
        // partial and overlapping matches.
        for (int i = 0; i < length; ++i) bytes.append("ab\r\n"[random() % 3]);
        return bytes;
    };
    for (int round = 0; round < 2000; ++round) {
        const QByteArray pattern = text(1 + static_cast<int>(random() % 6));
        const QByteArray input = text(static_cast<int>(random() % 30));
        // The context holds the pattern and its length; its third field starts at 0.
        TsearchContext context{pattern, pattern.size(), 0};
        QByteArray seen;
        for (const char byte : input) {
            seen.append(byte);
            const bool done = advanceSearch(context, byte);
            ASSERT_EQ(done, seen.endsWith(pattern))
                << pattern.toStdString() << " in " << seen.toStdString();
            // The comparison runs only up to the first match, after which the loop leaves the
            // input.
            if (done) break;
        }
    }
}

}  // namespace
}  // namespace telmara
