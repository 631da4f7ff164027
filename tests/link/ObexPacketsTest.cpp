/*
 * Checks the OBEX packet builders byte for byte, along with the parsers for continue answers,
 * acknowledgements and folder listings. Request builders are compared with whole hex packets whose
 * two-byte lengths count the three-byte packet header. Put packets are built for a first, a middle
 * and a last chunk, and impossible sizes must throw. Parameterised suites feed obexBodyOfContinue
 * and FileSizeFromListing input that is cut, foreign or malformed. They show that only bytes that
 * arrived, and only elements before any breakage, are taken.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "link/obex/ObexAnswers.h"
#include "link/obex/ObexPackets.h"

namespace telmara {
namespace {

const QString kRemote = QStringLiteral("settings.dat");
// A 15-character time text of the same shape that obexTimeText is checked to produce.
const QByteArray kTime = "20261214T093005";
// 01, length 27, then "settings.dat" in UTF-16 big-endian.
const QByteArray kNameHeader =
    QByteArray::fromHex("01001B00730065007400740069006E00670073002E006400610074");

QByteArray filled(qsizetype size, char c)
{
    return QByteArray(size, c);
}

TEST(ObexPackets, FixedRequestsAreByteExact)
{
    // The connect packet is 26 bytes long, matching its length field 001A.
    EXPECT_EQ(obexConnectPacket(), QByteArray::fromHex("80001A10004006460013"
                                                       "6B01CB31410611D49A770050DA3F471F"));
    EXPECT_EQ(obexDisconnectPacket(), QByteArray::fromHex("810003"));
    // Type header 42 0018 is 3 + 21 characters of the type string, and 001B = 3 + 24.
    EXPECT_EQ(obexListingRequest(true),
              QByteArray::fromHex("83001B420018") + "x-obex/folder-listing");
    // Follow-up listing requests carry no headers.
    EXPECT_EQ(obexListingRequest(false), QByteArray::fromHex("830003"));
}

TEST(ObexPackets, NamedRequestsCarryTheNameInUtf16BigEndian)
{
    // Twelve UTF-16 code units make 24 bytes, plus the 3-byte header, with no terminator.
    ASSERT_EQ(kNameHeader.size(), 27);
    EXPECT_EQ(obexNameHeader(kRemote), kNameHeader);
    // 0x1E = 30 = 3 + 27. Only the first get request names the file.
    EXPECT_EQ(obexGetRequest(kRemote, true), QByteArray::fromHex("83001E") + kNameHeader);
    EXPECT_EQ(obexGetRequest(kRemote, false), QByteArray::fromHex("830003"));
    // A delete is a final put, opcode 0x82, with a name and no body.
    EXPECT_EQ(obexDeleteRequest(kRemote), QByteArray::fromHex("82001E") + kNameHeader);
    // Characters beyond Latin-1 keep both bytes of their code unit.
    EXPECT_EQ(obexNameHeader(QStringLiteral("\u20ACx")), QByteArray::fromHex("01000720AC0078"));
}

TEST(ObexPackets, SmallFileTravelsInOneFinalPacketWithAllHeaders)
{
    const QByteArray chunk = filled(100, 'a');
    // Name, then length 64 (100), then time header 0012 = 3 + 15, then end-of-body 0067 = 3 + 100.
    const QByteArray expected = QByteArray::fromHex("82009C") + kNameHeader +
                                QByteArray::fromHex("C300000064") + QByteArray::fromHex("440012") +
                                kTime + QByteArray::fromHex("490067") + chunk;
    EXPECT_EQ(obexPutPacket(kRemote, 100, kTime, 100, chunk), expected);
    // 0x9C = 156 = 3 + 27 + 5 + 18 + 103.
    EXPECT_EQ(expected.size(), 0x9C);
}

TEST(ObexPackets, LargerFileStartsWithHeadersAndEndsWithEndOfBody)
{
    const QByteArray first = filled(512, 'a');
    const QByteArray second = filled(512, 'b');
    // With 512 of 1024 bytes sent through this chunk, it is the first chunk. It carries name,
    // length and time plus a plain body header 48: 0x0238 = 53 + 515.
    EXPECT_EQ(obexPutPacket(kRemote, 1024, kTime, 512, first),
              QByteArray::fromHex("020238") + kNameHeader + QByteArray::fromHex("C300000400") +
                  QByteArray::fromHex("440012") + kTime + QByteArray::fromHex("480203") + first);
    // At 1024 of 1024 it is the last chunk and carries only the end-of-body header 49.
    EXPECT_EQ(obexPutPacket(kRemote, 1024, kTime, 1024, second),
              QByteArray::fromHex("820206490203") + second);
    // A packet in the middle carries only its body.
    EXPECT_EQ(obexPutPacket(kRemote, 2000, kTime, 1024, second),
              QByteArray::fromHex("020206480203") + second);
}

TEST(ObexPackets, ImpossiblePacketsAreRefused)
{
    // A 513-byte chunk is refused, while 512-byte chunks are built above.
    EXPECT_THROW(obexPutPacket(kRemote, 600, kTime, 513, filled(513, 'a')), std::invalid_argument);
    EXPECT_THROW(obexPutPacket(kRemote, kObexMaxFileSize + 1, kTime, 1, "a"),
                 std::invalid_argument);
    // A time text of four characters instead of fifteen.
    EXPECT_THROW(obexPutPacket(kRemote, 1, "2026", 1, "a"), std::invalid_argument);
    // 40000 code units need 80003 bytes, more than a two-byte length field can hold.
    EXPECT_THROW(obexNameHeader(QString(40000, u'x')), std::length_error);
}

TEST(ObexPackets, TimeTextIsDateLetterTAndTime)
{
    const QByteArray text = obexTimeText();
    ASSERT_EQ(text.size(), 15);
    // Index 8 divides the eight date digits from the six time digits.
    EXPECT_EQ(text[8], 'T');
    for (int i = 0; i < 15; ++i) {
        if (i != 8) {
            EXPECT_TRUE(text[i] >= '0' && text[i] <= '9') << text.constData();
        }
    }
}

// One continue-answer payload, holding headers without the packet header, and what
// obexBodyOfContinue must find in it.
struct BodyCase {
    const char* name;
    QByteArray payload;
    bool present;
    // The body header's own length field, counting its three bytes, even when it claims more than
    // arrived.
    quint16 declared;
    QByteArray content;
};

class ObexBodies : public testing::TestWithParam<BodyCase> {};

// The bytes are given straight to obexBodyOfContinue, and each of its three results is compared
// separately.
TEST_P(ObexBodies, ContentIsTakenOnlyFromBytesThatArrived)
{
    const ObexBody body = obexBodyOfContinue(GetParam().payload);
    EXPECT_EQ(body.present, GetParam().present);
    EXPECT_EQ(body.declaredSize, GetParam().declared);
    EXPECT_EQ(body.content, GetParam().content);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ObexBodies,
    testing::Values(
        BodyCase{"LengthThenBody", QByteArray::fromHex("C300000002480005") + "ab", true, 5, "ab"},
        BodyCase{"BodyOnly", QByteArray::fromHex("480006") + "xyz", true, 6, "xyz"},
        BodyCase{"EmptyBody", QByteArray::fromHex("480003"), true, 3, ""},
        BodyCase{"BodyLongerThanArrived", QByteArray::fromHex("4800FF") + "ab", true, 255, "ab"},
        BodyCase{"LengthFieldCut", QByteArray::fromHex("4800"), true, 0, ""},
        BodyCase{"LengthHeaderCut", QByteArray::fromHex("C30000"), false, 0, ""},
        BodyCase{"OtherHeader", QByteArray::fromHex("490005") + "ab", false, 0, ""},
        BodyCase{"Nothing", QByteArray(), false, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Only a bare three-byte answer counts; the checks below vary one detail at a time.
TEST(ObexAcknowledgements, OnlyExactEmptyAnswersCount)
{
    const QByteArray success = QByteArray::fromHex("A00003");
    const QByteArray more = QByteArray::fromHex("900003");
    EXPECT_TRUE(isObexPutAcknowledgement(success));
    // A continue answer acknowledges a put chunk but not a delete.
    EXPECT_TRUE(isObexPutAcknowledgement(more));
    EXPECT_TRUE(isObexDeleteAcknowledgement(success));
    EXPECT_FALSE(isObexDeleteAcknowledgement(more));
    for (const QByteArray& answer :
         {QByteArray::fromHex("A0000300"), QByteArray::fromHex("A000"),
          QByteArray::fromHex("C40003"), QByteArray::fromHex("A00004"), QByteArray()}) {
        EXPECT_FALSE(isObexPutAcknowledgement(answer)) << answer.toHex().constData();
        EXPECT_FALSE(isObexDeleteAcknowledgement(answer)) << answer.toHex().constData();
    }
}

// A listing and the size expected from it, where 0 means no usable size.
struct ListingCase {
    const char* name;
    QByteArray listing;
    qint64 size;
};

class ListingSizes : public testing::TestWithParam<ListingCase> {};

TEST_P(ListingSizes, FirstExactMatchGivesTheSize)
{
    EXPECT_EQ(FileSizeFromListing(GetParam().listing, kRemote), GetParam().size);
}

const QByteArray kHead =
    "<?xml version=\"1.0\"?>\n"
    "<!DOCTYPE folder-listing SYSTEM \"obex-folder-listing.dtd\">\n";

// A well-formed listing, reused as the prefix of the trailing-byte cases.
const QByteArray kWellFormed =
    kHead +
    "<folder-listing version=\"1.0\"><file name=\"settings.dat\" size=\"1234\"/>"
    "</folder-listing>";

// Only the first file element whose name matches exactly, case included, counts. A folder element,
// or a size that is missing, non-numeric, negative or overflowing, gives 0. In nested markup the
// first match in document order wins.
INSTANTIATE_TEST_SUITE_P(
    Listings, ListingSizes,
    testing::Values(
        ListingCase{"Match",
                    kHead + "<folder-listing version=\"1.0\"><file name=\"a.jar\" "
                            "size=\"9\"/><file name=\"settings.dat\" size=\"1234\"/>"
                            "</folder-listing>",
                    1234},
        ListingCase{"NestedFirstWins",
                    "<r><d><file name=\"settings.dat\" size=\"7\"/></d>"
                    "<file name=\"settings.dat\" size=\"8\"/></r>",
                    7},
        ListingCase{"OtherCase", "<r><file name=\"Settings.dat\" size=\"5\"/></r>", 0},
        ListingCase{"NoMatch", "<r><file name=\"settings.da\" size=\"5\"/></r>", 0},
        ListingCase{"MatchingFolderIsNoFile", "<r><folder name=\"settings.dat\" size=\"5\"/></r>",
                    0},
        ListingCase{"SizeMissing", "<r><file name=\"settings.dat\"/></r>", 0},
        ListingCase{"SizeNotANumber", "<r><file name=\"settings.dat\" size=\"12k\"/></r>", 0},
        ListingCase{"SizeNegative", "<r><file name=\"settings.dat\" size=\"-4\"/></r>", 0},
        ListingCase{"SizeOverflows",
                    "<r><file name=\"settings.dat\" size=\"99999999999999999999\"/></r>", 0},
        // Whatever follows the matching element does not take its size back.
        ListingCase{"TrailingNul", kWellFormed + QByteArray(1, '\0'), 1234},
        ListingCase{"TrailingNuls", kWellFormed + QByteArray(4, '\0'), 1234},
        ListingCase{"TrailingGarbage", kWellFormed + "\x90\x00\x03\xff<", 1234},
        ListingCase{"TrailingSecondRoot", kWellFormed + "<folder-listing/>", 1234},
        ListingCase{"CutAfterMatch", "<r><file name=\"settings.dat\" size=\"5\"/><file na", 5},
        ListingCase{"Truncated", "<r><file name=\"settings.dat\" size=\"5\"/>", 5},
        // A listing broken before the element describes nothing.
        ListingCase{"CutInsideMatch", "<r><file name=\"settings.dat\" size=\"5\"", 0},
        ListingCase{"NulBeforeMatch",
                    QByteArray("<r>\0<file name=\"settings.dat\" size=\"5\"/></r>", 44), 0},
        ListingCase{"BrokenBeforeMatch", "<r><a></b><file name=\"settings.dat\" size=\"5\"/></r>",
                    0},
        ListingCase{"Garbage", "\x90\x01<file", 0}, ListingCase{"Empty", "", 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace telmara
