/*
 * Checks the bytes BinaryDocumentWriter produces: a 14-byte header whose checksum covers
 * everything after it, big-endian numbers with field names dropped, UTF-8 texts behind a 2-byte
 * count, and blocks led by a length that counts every later byte up to their close. Each test
 * drives a writer through open, write and close calls and compares finish() output with expected
 * hex, so any change to field order or width shows as a byte difference. The short form
 * (constructor argument false) uses 2-byte block lengths and throws ShortFormOverflow once the
 * file would pass 65534 bytes. The long form uses 4-byte lengths and writes past that size here.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

#include "settings/encoding/BinaryDocumentWriter.h"
#include "settings/encoding/Crc16.h"

using namespace telmara;

namespace {

// fromHex skips characters that are not hex digits, so expected strings can group bytes with
// spaces.
QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

// Prints bytes as spaced hex, so a failed comparison shows which byte differs.
std::string shown(const QByteArray& bytes)
{
    return bytes.toHex(' ').toStdString();
}

// Both sides go through shown(), so the spacing of an expected string never affects the result.
#define EXPECT_BYTES(actual, expectedHex) EXPECT_EQ(shown(actual), shown(hex(expectedHex)))

// The checksum sits at offsets 4 and 5 and covers the bytes from offset 6 on: the date and every
// block.
std::uint16_t crcAfterHeaderCrc(const QByteArray& file)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    return crc16Modbus({bytes + 6, static_cast<std::size_t>(file.size() - 6)});
}

TEST(BinaryDocumentWriter, HeaderIsFourteenBytesWithLittleEndianChecksum)
{
    BinaryDocumentWriter out(false);
    out.writeHeader(4, 1.5);
    QByteArray file = out.finish();
    // Two 2-byte versions, the 2-byte checksum and an 8-byte date: 14.
    ASSERT_EQ(file.size(), 14);
    EXPECT_BYTES(file.left(4), "0004 0004");
    EXPECT_BYTES(file.mid(6), "3FF8000000000000");  // 1.5 as a big-endian double
    const std::uint16_t crc = crcAfterHeaderCrc(file);
    // The checksum is stored low byte first, unlike every other number in the file.
    EXPECT_EQ(static_cast<unsigned char>(file[4]), crc & 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(file[5]), crc >> 8);

    // The checksum covers the blocks too.
    BinaryDocumentWriter withBlock(false);
    withBlock.writeHeader(4, 1.5);
    withBlock.openElement("Block");
    withBlock.writeUInt8("BlockType", 15);
    withBlock.closeElement();
    file = withBlock.finish();
    // 14 header bytes, a 2-byte block length and the 1-byte BlockType: 17.
    ASSERT_EQ(file.size(), 17);
    const std::uint16_t blockCrc = crcAfterHeaderCrc(file);
    EXPECT_NE(blockCrc, crc);
    EXPECT_EQ(static_cast<unsigned char>(file[4]) | static_cast<unsigned char>(file[5]) << 8,
              blockCrc);
}

TEST(BinaryDocumentWriter, NumbersAreBigEndianAndNamesAreNotWritten)
{
    BinaryDocumentWriter out(false);
    out.writeUInt8("a", 0xAB);
    out.writeUInt16("b", 0x1234);
    out.writeInt32("c", -2);
    out.writeInt64("d", 0x0102030405060708);
    out.writeFloat32("e", 1.0f);
    out.writeFloat64("f", -2.0);
    out.writeBool("g", true);
    out.writeText("h", QString());
    out.writeText("i", QStringLiteral("Zähler €"));
    // The empty text is only its 0000 count; "Zähler €" is 11 UTF-8 bytes (Z, two for ä, hler, a
    // space, three for €), hence 000B.
    EXPECT_BYTES(out.finish(),
                 "AB 1234 FFFFFFFE 0102030405060708 3F800000 C000000000000000 01 0000"
                 "000B 5A C3A4 686C6572 20 E282AC");
}

// Fields interleaved with nested children, as the blocks write them.
void writeNested(DocumentWriter& out)
{
    out.openElement("A");
    out.writeUInt8("x", 1);
    out.openElement("B");
    out.writeUInt16("y", 0x0203);
    out.closeElement();
    out.writeText("z", QStringLiteral("hi"));
    out.openElement("C");
    out.closeElement();
    out.closeElement();
    out.writeUInt8("after", 9);
}

TEST(BinaryDocumentWriter, BlockLengthsCountEverythingAfterTheirLengthField)
{
    BinaryDocumentWriter shortForm(false);
    writeNested(shortForm);
    // A's length 0x0B is 01 (1), B's length field and 0203 (4), the text's count and "hi" (4) and
    // C's empty length field (2); the final 09 lies outside A.
    EXPECT_BYTES(shortForm.finish(), "000B 01 0002 0203 0002 6869 0000 09");

    BinaryDocumentWriter longForm(true);
    writeNested(longForm);
    // Same bytes with 4-byte lengths for B and C: 1 + 6 + 4 + 4 = 15 = 0x0F.
    EXPECT_BYTES(longForm.finish(), "0000000F 01 00000002 0203 0002 6869 00000000 09");
}

TEST(BinaryDocumentWriter, FinishClosesOpenBlocks)
{
    BinaryDocumentWriter out(false);
    out.openElement("A");
    out.openElement("B");
    out.writeUInt8("x", 7);
    // A's length 3 covers B's length field and the 07; B's length 1 covers only the 07.
    EXPECT_BYTES(out.finish(), "0003 0001 07");
}

struct CutCase {
    int asciiBefore;
    QString tail;
    int expectedBytes;
};

TEST(BinaryDocumentWriter, LongTextIsCutAtACharacterBoundary)
{
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // a surrogate pair
    // Texts are capped at 65535 UTF-8 bytes without splitting a character: 65534 a's plus a 2-byte
    // é would need 65536, so é is dropped, while 65533 a's plus é fit exactly. The 3-byte € and
    // the 4-byte emoji follow the same rule.
    const CutCase cases[] = {
        {65535, QString(), 65535},
        {65536, QString(), 65535},
        {65534, QStringLiteral("é"), 65534},
        {65533, QStringLiteral("é"), 65535},
        {65533, QStringLiteral("€"), 65533},
        {65532, QStringLiteral("€"), 65535},
        {65532, emoji, 65532},
        {65531, emoji, 65535},
        {0, QString(70000, QChar(0x20AC)), 65535},  // 21845 whole euro signs
    };
    for (const CutCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.asciiBefore << " + " << c.tail.size());
        const QString text = QString(c.asciiBefore, QLatin1Char('a')) + c.tail;
        // The long form is used because these files pass 65534 bytes, where the short form throws.
        BinaryDocumentWriter out(true);
        out.writeText("t", text);
        out.writeUInt8("next", 0x5A);
        const QByteArray file = out.finish();
        // The 2-byte count, the stored bytes and the trailing 0x5A; the count stays 2 bytes in the
        // long form.
        ASSERT_EQ(file.size(), 2 + c.expectedBytes + 1);
        EXPECT_EQ(static_cast<unsigned char>(file[0]) << 8 | static_cast<unsigned char>(file[1]),
                  c.expectedBytes);
        const QByteArray stored = file.mid(2, c.expectedBytes);
        EXPECT_EQ(stored, text.toUtf8().left(c.expectedBytes));
        // A split character would decode to a replacement character and so re-encode differently.
        EXPECT_EQ(QString::fromUtf8(stored).toUtf8(), stored) << "cut inside a character";
        EXPECT_EQ(file.back(), 0x5A);
    }
}

TEST(BinaryDocumentWriter, LoneSurrogatesAreEncodedAsQtDoes)
{
    QString text = QStringLiteral("a");
    text.append(QChar(0xD800)).append(QLatin1Char('b')).append(QChar(0xDC00));
    BinaryDocumentWriter out(false);
    out.writeText("t", text);
    // mid(2) skips the 2-byte count.
    EXPECT_EQ(out.finish().mid(2), text.toUtf8());
}

TEST(BinaryDocumentWriter, ShortFormOverflowsOncePastTheLimit)
{
    // 14 header bytes + a block (2) + a text (2 + 65516) = 65534 bytes exactly.
    const QString fill(65516, QLatin1Char('x'));
    // Leaves the block open with the file at exactly 65534 bytes, so whatever comes next decides
    // whether the writer throws.
    auto fillToLimit = [&](BinaryDocumentWriter& out) {
        out.writeHeader(2, 0);
        out.openElement("Block");
        out.writeText("t", fill);
    };

    BinaryDocumentWriter atLimit(false);
    fillToLimit(atLimit);
    atLimit.closeElement();
    const QByteArray file = atLimit.finish();
    EXPECT_EQ(file.size(), 65534);
    // The block length FFEE = 65518: the text's 2-byte count and its 65516 bytes.
    EXPECT_BYTES(file.mid(14, 2), "FFEE");

    BinaryDocumentWriter byField(false);
    fillToLimit(byField);
    // One more byte would make the file 65535.
    EXPECT_THROW(byField.writeUInt8("x", 0), ShortFormOverflow);

    BinaryDocumentWriter byOpen(false);
    fillToLimit(byOpen);
    byOpen.closeElement();
    // A new block's length field alone would pass the limit.
    EXPECT_THROW(byOpen.openElement("Block"), ShortFormOverflow);

    BinaryDocumentWriter textAtLimit(false);
    textAtLimit.writeHeader(2, 0);
    // 14 + 2 + 65518 = 65534 is allowed; one more character makes 65535 and throws.
    textAtLimit.writeText("t", QString(65518, QLatin1Char('y')));
    EXPECT_EQ(textAtLimit.finish().size(), 65534);

    BinaryDocumentWriter byText(false);
    byText.writeHeader(2, 0);
    EXPECT_THROW(byText.writeText("t", QString(65519, QLatin1Char('y'))), ShortFormOverflow);

    BinaryDocumentWriter longForm(true);
    fillToLimit(longForm);
    longForm.writeUInt8("x", 0);
    longForm.closeElement();
    // The 4-byte block length adds 2 bytes, and the extra byte does not throw: 65534 + 2 + 1.
    EXPECT_EQ(longForm.finish().size(), 65534 + 2 + 1);
}

}  // namespace
