/*
 * Writes one document holding edge values of each field type through the chosen encoding
 * (short-form binary, long-form binary or XML), reads it back with the matching reader and checks
 * every value. writeAndReopen checks the header version, reads the header fields and returns a
 * reader placed at the first block. The test must then open, read and close elements in the order
 * writeBody wrote them. Floats are compared by bit pattern, so signed zeros and denormals must
 * survive. Where XML finds fields by name rather than by position, human() selects the expected
 * value.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>

#include "settings/encoding/BinaryDocumentReader.h"
#include "settings/encoding/BinaryDocumentWriter.h"
#include "settings/encoding/XmlDocumentReader.h"
#include "settings/encoding/XmlDocumentWriter.h"

using namespace telmara;

namespace {

enum class Encoding { ShortBinary, LongBinary, Xml };

// Gives each parameter a readable suffix in the generated test names; the return after the switch
// covers values outside the enumeration.
std::string encodingName(const testing::TestParamInfo<Encoding>& info)
{
    switch (info.param) {
        case Encoding::ShortBinary:
            return "ShortBinary";
        case Encoding::LongBinary:
            return "LongBinary";
        case Encoding::Xml:
            return "Xml";
    }
    return "?";
}

template <typename T>
using Limits = std::numeric_limits<T>;

// Empty text, XML special characters, whitespace an attribute could lose (line breaks, a tab, runs
// of spaces, a trailing space), multi-byte UTF-8 including a surrogate pair, and a 3000-character
// text.
const QString kTexts[] = {
    QString(),
    QStringLiteral("plain"),
    QStringLiteral("<&>\"' quoted"),
    QStringLiteral("line\nbreak\r\ttab  two spaces "),
    QString::fromUtf8("Zähler € \xF0\x9F\x98\x80 Привет"),
    QString(3000, QLatin1Char('x')),
};
// Signed zero, the largest value, the smallest denormal and infinity; each must come back with the
// same bit pattern.
const float kFloats[] = {0.0f,
                         -0.0f,
                         0.1f,
                         -3.5e-12f,
                         Limits<float>::max(),
                         Limits<float>::denorm_min(),
                         Limits<float>::infinity()};
// 0.1 and 1/3 have no short decimal form, so an XML round trip must keep enough digits to restore
// every bit.
const double kDoubles[] = {0.0,
                           -0.0,
                           0.1,
                           1.0 / 3,
                           45291.53125,
                           Limits<double>::lowest(),
                           Limits<double>::denorm_min(),
                           -Limits<double>::infinity()};

// One block per field type, with nested elements and fields after the children.
void writeBody(DocumentWriter& out)
{
    // Block 1 repeats field names, which the two reader styles answer differently.
    out.openElement("Block");
    out.writeUInt8("BlockType", 1);
    for (std::uint8_t v : {0, 1, 255}) out.writeUInt8("u8", v);
    for (std::uint16_t v : {0, 258, 65535}) out.writeUInt16("u16", v);
    out.closeElement();

    out.openElement("Block");
    out.writeUInt8("BlockType", 2);
    for (std::int32_t v : {0, -1, Limits<std::int32_t>::min(), Limits<std::int32_t>::max()}) {
        out.openElement("Int");
        out.writeInt32("v", v);
        out.closeElement();
    }
    for (std::int64_t v :
         {std::int64_t{-2}, Limits<std::int64_t>::min(), Limits<std::int64_t>::max()}) {
        out.openElement("Long");
        out.writeInt64("v", v);
        out.closeElement();
    }
    // A field after the child elements checks that reading goes on in the parent once the children
    // close.
    out.writeBool("after", true);
    out.closeElement();

    out.openElement("Block");
    out.writeUInt8("BlockType", 3);
    for (float v : kFloats) {
        out.openElement("F");
        out.writeFloat32("v", v);
        out.closeElement();
    }
    for (double v : kDoubles) {
        out.openElement("D");
        out.writeFloat64("v", v);
        out.closeElement();
    }
    // NaN has its own element because the test checks only that a NaN comes back, not its bits.
    out.openElement("NaN");
    out.writeFloat32("f", Limits<float>::quiet_NaN());
    out.writeFloat64("d", Limits<double>::quiet_NaN());
    out.closeElement();
    out.closeElement();

    out.openElement("Block");
    out.writeUInt8("BlockType", 4);
    for (const QString& text : kTexts) {
        out.openElement("T");
        out.writeText("v", text);
        out.closeElement();
    }
    out.closeElement();
}

class EncodingRoundTrip : public testing::TestWithParam<Encoding> {
protected:
    static constexpr double kDateTime = 45291.75;

    // Version 3 is odd and so selects the long form; 2 is even and short, and XML uses it too.
    std::uint16_t version() const { return GetParam() == Encoding::LongBinary ? 3 : 2; }

    // Writes the document and returns a reader placed after the header.
    std::unique_ptr<DocumentReader> writeAndReopen()
    {
        // XML has no checkHeader step; only the version from headerVersion() is compared.
        if (GetParam() == Encoding::Xml) {
            XmlDocumentWriter out;
            out.writeHeader(version(), kDateTime);
            writeBody(out);
            auto in = std::make_unique<XmlDocumentReader>(out.finish());
            EXPECT_EQ(in->headerVersion(), version());
            readHeader(*in);
            return in;
        }
        BinaryDocumentWriter out(GetParam() == Encoding::LongBinary);
        out.writeHeader(version(), kDateTime);
        writeBody(out);
        const QByteArray file = out.finish();
        // checkHeader checks the version and the checksum and returns the version; the header
        // fields are then read through a new reader from the start of the file.
        EXPECT_EQ(BinaryDocumentReader::checkHeader(file), version());
        auto in = std::make_unique<BinaryDocumentReader>(file);
        readHeader(*in);
        return in;
    }

    void readHeader(DocumentReader& in)
    {
        EXPECT_EQ(in.readUInt16("VersionPC"), version());
        EXPECT_EQ(in.readUInt16("VersionModem"), version());
        // Read only to move past it; its value is not compared, and in XML the attribute is
        // absent.
        in.readUInt16("crc");
        EXPECT_EQ(in.readFloat64("DateTime"), kDateTime);
    }
};

TEST_P(EncodingRoundTrip, EveryFieldTypeReadsBackExactly)
{
    auto in = writeAndReopen();

    ASSERT_TRUE(in->hasMoreBlocks());
    in->openElement();
    EXPECT_EQ(in->readUInt8("BlockType"), 1);
    // XML finds fields by name, so repeated names read the first; binary reads by position.
    for (std::uint8_t v : {0, 1, 255}) {
        // XML answers each "u8" read with the first attribute, 0, while binary reads the three
        // values in turn; the default 7 would show a missing field.
        EXPECT_EQ(in->readUInt8("u8", 7), in->human() ? 0 : v);
    }
    for (std::uint16_t v : {0, 258, 65535}) {
        EXPECT_EQ(in->readUInt16("u16", 7), in->human() ? 0 : v);
    }
    in->closeElement();

    in->openElement();
    EXPECT_EQ(in->readUInt8("BlockType"), 2);
    // Only XML counts the 4 Int children here; the binary document holds no count field, so a
    // readCount would consume the next element's bytes.
    if (in->human()) {
        EXPECT_EQ(in->readCount("n", {"Int"}), 4);
    }
    for (std::int32_t v : {0, -1, Limits<std::int32_t>::min(), Limits<std::int32_t>::max()}) {
        in->openElement();
        EXPECT_EQ(in->readInt32("v", 7), v);
        in->closeElement();
    }
    for (std::int64_t v :
         {std::int64_t{-2}, Limits<std::int64_t>::min(), Limits<std::int64_t>::max()}) {
        in->openElement();
        EXPECT_EQ(in->readInt64("v", 7), v);
        in->closeElement();
    }
    EXPECT_TRUE(in->readBool("after"));
    // A field no writer wrote reads as its default: the binary block has no bytes left, and XML
    // has no such attribute.
    EXPECT_EQ(in->readInt32("newer field", 5), 5);
    in->closeElement();

    in->openElement();
    EXPECT_EQ(in->readUInt8("BlockType"), 3);
    for (float v : kFloats) {
        in->openElement();
        // bit_cast tells -0.0 from 0.0, which == would take as equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(in->readFloat32("v", 7)),
                  std::bit_cast<std::uint32_t>(v))
            << v;
        in->closeElement();
    }
    for (double v : kDoubles) {
        in->openElement();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(in->readFloat64("v", 7)),
                  std::bit_cast<std::uint64_t>(v))
            << v;
        in->closeElement();
    }
    in->openElement();
    EXPECT_TRUE(std::isnan(in->readFloat32("f")));
    EXPECT_TRUE(std::isnan(in->readFloat64("d")));
    in->closeElement();
    in->closeElement();

    in->openElement();
    EXPECT_EQ(in->readUInt8("BlockType"), 4);
    for (const QString& text : kTexts) {
        in->openElement();
        EXPECT_EQ(in->readText("v", QStringLiteral("default")), text);
        in->closeElement();
    }
    in->closeElement();
    // All four blocks have been read, so nothing may remain.
    EXPECT_FALSE(in->hasMoreBlocks());
}

INSTANTIATE_TEST_SUITE_P(AllEncodings, EncodingRoundTrip,
                         testing::Values(Encoding::ShortBinary, Encoding::LongBinary,
                                         Encoding::Xml),
                         encodingName);

}  // namespace
