/*
 * Exercises XmlDocumentReader on hand-written XML: a cursor per open element that opens children
 * in document order, counts of consecutive matching children or numbered attributes, lookup of
 * alternative names, attribute search by name, and strict parsing of numbers from attribute text.
 * Missing or unparsable attributes give the caller's default instead of an error; only malformed
 * XML throws, as a UserError naming the problem and a byte position. Opening past the last child
 * gives phantom elements that answer with defaults and still need their own close.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "model/ModelError.h"
#include "settings/encoding/XmlDocumentReader.h"

using namespace telmara;

namespace {

// Comments are not elements, so only the two Block elements are blocks. In the second block
// AbonentIx2 is missing and AbonentIx02 does not stand for index 2.
const char kDocument[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- saved by hand -->
<Settings VersionPC="4" VersionModem="4" DateTime="45000.5">
  <!-- a comment between blocks is not a block -->
  <Block BlockType="9">
    <Abonent Name="first"/>
    <Abonent Name="second"/>
    <Other/>
    <Abonent Name="third"/>
  </Block>
  <Block BlockType="10" AbonentIx0="5" AbonentIx1="6" AbonentIx3="8" AbonentIx02="9"
         SMSSendDelay="7" IgnoreControlSMSTime="1" IgnoreControlMessageTime="2"/>
</Settings>
)";

TEST(XmlDocumentReader, OpensChildrenByPositionWithACursorPerElement)
{
    XmlDocumentReader in(kDocument);
    EXPECT_EQ(in.headerVersion(), 4);
    EXPECT_EQ(in.readFloat64("DateTime"), 45000.5);
    // Header fields are attributes of the root; there is no crc attribute, so the default comes
    // back.
    EXPECT_EQ(in.readUInt16("crc", 77), 77);
    ASSERT_TRUE(in.hasMoreBlocks());

    in.openElement();
    EXPECT_EQ(in.readUInt8("BlockType"), 9);
    EXPECT_TRUE(in.hasChildElements());
    // Counts the run of matching children from the cursor: first and second, stopping at Other.
    EXPECT_EQ(in.readCount("AbonentsNumber", {"Abonent"}), 2);
    in.openElement();
    EXPECT_EQ(in.readText("Name"), QStringLiteral("first"));
    EXPECT_FALSE(in.hasChildElements());
    in.closeElement();
    EXPECT_EQ(in.readCount("AbonentsNumber", {"Abonent"}), 1) << "counted after the cursor";
    in.openElement();
    EXPECT_EQ(in.readText("Name"), QStringLiteral("second"));
    in.closeElement();
    // With the cursor on Other, listing Other as a name lets the run go on to third: 2.
    EXPECT_EQ(in.readCount("AbonentsNumber", {"Abonent"}), 0) << "a gap ends the run";
    EXPECT_EQ(in.readCount("n", {"Abonent", "Other"}), 2);

    // Other has no children, so the next two opens make phantoms; each of the three needs a close.
    in.openElement();  // "Other", which has no children: further opens are phantoms
    in.openElement();
    in.openElement();
    EXPECT_EQ(in.readText("Name", QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(in.readCount("n", {"Abonent"}), 0);
    EXPECT_FALSE(in.hasChildElements());
    EXPECT_FALSE(in.hasAttribute("Name"));
    EXPECT_EQ(in.firstPresentName({"Name"}), "");
    in.closeElement();
    in.closeElement();
    in.closeElement();
    in.openElement();
    // The three closes undo Other and its phantoms, and this open goes on after Other.
    EXPECT_EQ(in.readText("Name"), QStringLiteral("third")) << "phantoms moved no cursor";
    in.closeElement();
    in.closeElement();

    ASSERT_TRUE(in.hasMoreBlocks());
    in.openElement();
    EXPECT_EQ(in.readUInt8("BlockType"), 10);
    in.closeElement();
    EXPECT_FALSE(in.hasMoreBlocks());

    // Past the last block an open also makes a phantom, and its close returns to the root.
    in.openElement();  // past the last block
    EXPECT_EQ(in.readUInt8("BlockType", 3), 3);
    in.closeElement();
    EXPECT_FALSE(in.hasMoreBlocks());
    EXPECT_EQ(in.readUInt16("VersionPC"), 4) << "back on the document element";
}

TEST(XmlDocumentReader, AliasesAndIndexedCounts)
{
    XmlDocumentReader in(kDocument);
    in.openElement();
    in.closeElement();
    in.openElement();
    // Counts AbonentIx0 and AbonentIx1 and stops at the missing AbonentIx2, so AbonentIx3 and
    // AbonentIx02 are not reached.
    EXPECT_EQ(in.readIndexedCount("NumberOfAbonentsInGroup", "AbonentIx"), 2);
    // Gives the first listed name that is present, or an empty name when none is; when both are
    // present the list order decides.
    EXPECT_EQ(in.firstPresentName({"MessageSendDelay", "SMSSendDelay"}), "SMSSendDelay");
    EXPECT_EQ(in.firstPresentName({"IgnoreControlMessageTime", "IgnoreControlSMSTime"}),
              "IgnoreControlMessageTime");
    EXPECT_EQ(in.firstPresentName({"DTSyncStatusSMS", "DTSyncStatusMessage"}), "");
    EXPECT_TRUE(in.hasAttribute("SMSSendDelay"));
    EXPECT_FALSE(in.hasAttribute("MessageSendDelay"));
}

TEST(XmlDocumentReader, ManyAttributesAreFoundByName)
{
    // Enough attributes, in shuffled order, to take the indexed lookup.
    QByteArray xml = "<Settings><Group";
    const int members = 300;
    for (int i = 0; i < members; ++i) {
        // 7 and 300 share no factor, so (i * 7) % 300 gives each index from 0 to 299 once, in
        // shuffled order; each value is index * 3.
        const int index = (i * 7) % members;
        xml +=
            " AbonentIx" + QByteArray::number(index) + "=\"" + QByteArray::number(index * 3) + "\"";
    }
    // AbonentIx301 is present but AbonentIx300 is not, so the count stops at 300.
    xml += " AbonentIx301=\"1\"/></Settings>";
    XmlDocumentReader in(xml);
    in.openElement();
    ASSERT_EQ(in.readIndexedCount("n", "AbonentIx"), members);
    for (int i = 0; i < members; ++i) {
        const std::string name = "AbonentIx" + std::to_string(i);
        ASSERT_EQ(in.readInt32(name, -1), i * 3) << name;
    }
    EXPECT_EQ(in.readInt32("AbonentIx300", -1), -1);
}

TEST(XmlDocumentReader, TextsThatAreNotNumbersOfTheTypeGiveTheDefault)
{
    XmlDocumentReader in(R"(<Settings a="abc" b="12abc" c="" d="300" e="-1" f="70000"
        g="1.5" h="1,5" i="9999999999" j=" 42 " k="-7" l="1e3" m="0x10"
        n="-9223372036854775808" o="1e40"/>)");
    // Only a whole decimal number that fits the field's type is taken; anything else gives the
    // default.
    EXPECT_EQ(in.readInt32("a", 11), 11);
    EXPECT_EQ(in.readInt32("b", 11), 11);
    EXPECT_EQ(in.readInt32("c", 11), 11);
    // 300 is beyond UInt8 but fits UInt16.
    EXPECT_EQ(in.readUInt8("d", 11), 11);
    EXPECT_EQ(in.readUInt16("d", 11), 300);
    EXPECT_EQ(in.readUInt16("e", 11), 11);
    EXPECT_EQ(in.readUInt16("f", 11), 11);
    EXPECT_EQ(in.readInt32("f", 11), 70000);
    EXPECT_EQ(in.readInt32("g", 11), 11);
    EXPECT_EQ(in.readFloat64("g", 11), 1.5);
    // A comma is not taken as a decimal point.
    EXPECT_EQ(in.readFloat64("h", 11), 11);
    EXPECT_EQ(in.readInt32("i", 11), 11);
    EXPECT_EQ(in.readInt64("i", 11), 9999999999);
    // Spaces around the number are trimmed.
    EXPECT_EQ(in.readUInt8("j", 11), 42);
    EXPECT_EQ(in.readInt32("k", 11), -7);
    EXPECT_EQ(in.readFloat64("l", 11), 1000.0);
    // A hex prefix is not recognised.
    EXPECT_EQ(in.readInt32("m", 11), 11);
    EXPECT_EQ(in.readInt64("n", 11), std::numeric_limits<std::int64_t>::min());
    // 1e40 is beyond float's range, so Float32 gives the default while Float64 reads it.
    EXPECT_EQ(in.readFloat32("o", 11), 11.0f);
    EXPECT_EQ(in.readFloat64("o", 11), 1e40);
    // A text that is not a bool gives the default as well.
    EXPECT_EQ(in.readBool("a", true), true);
}

TEST(XmlDocumentReader, AttributesAreFoundInAnyOrderAndTheFirstOfDuplicatesWins)
{
    // Lookups try the attribute after the last one found first; every other order, repeats,
    // absent names and names that share letters, length and ending must give the same
    // answers as a search from the first attribute.
    const char* xml = R"(<Settings><E a="1" b="2" a="3" c="4" b="5" ValsCount="6"
        VarsCount="7" MBRegLength="8" MBBitLength="9" MBRegLength="10"/></Settings>)";
    // Each sequence reads the same element in a different order: a and b repeat with the first
    // occurrence winning, x is absent, and ValsCount and VarsCount, like MBRegLength and
    // MBBitLength, share length and ending, so a search starting after the last hit must not stop
    // at a near match.
    const std::vector<std::vector<std::pair<const char*, int>>> sequences = {
        {{"a", 1}, {"b", 2}, {"a", 1}, {"c", 4}, {"b", 2}, {"ValsCount", 6}},
        {{"b", 2}, {"a", 1}, {"c", 4}, {"VarsCount", 7}, {"ValsCount", 6}},
        {{"MBBitLength", 9}, {"MBRegLength", 8}, {"c", 4}, {"b", 2}, {"a", 1}},
        {{"x", -1}, {"a", 1}, {"x", -1}, {"b", 2}, {"c", 4}, {"x", -1}, {"ValsCount", 6}},
        {{"c", 4}, {"b", 2}, {"ValsCount", 6}, {"VarsCount", 7}, {"MBRegLength", 8}},
        {{"ValsCount", 6},
         {"VarsCount", 7},
         {"MBRegLength", 8},
         {"MBBitLength", 9},
         {"MBRegLength", 8}},
    };
    for (std::size_t s = 0; s < sequences.size(); ++s) {
        // A new reader per sequence, so no search position carries over from the last sequence.
        XmlDocumentReader in(xml);
        in.openElement();
        for (const auto& [name, expected] : sequences[s])
            EXPECT_EQ(in.readInt32(name, -1), expected) << "sequence " << s << ", " << name;
        EXPECT_TRUE(in.hasAttribute("a"));
        EXPECT_EQ(in.readInt32("a", -1), 1) << "sequence " << s;
    }
}

TEST(XmlDocumentReader, IntegersAtTheLimitsOfTheirType)
{
    XmlDocumentReader in(R"(<Settings u8="255" u8over="256" u16="65535" u16over="65536"
        i32="2147483647" i32over="2147483648" i32low="-2147483648" i32under="-2147483649"
        i64="9223372036854775807" i64over="9223372036854775808"
        i64under="-9223372036854775809" huge="184467440737095516160" plus="+5"
        minus0="-0" spaced=" &#9;7&#10;" inner="5 6" lone="-" sign="- 5" lead="007"/>)");
    EXPECT_EQ(in.readUInt8("u8", 1), 255);
    EXPECT_EQ(in.readUInt8("u8over", 1), 1);
    EXPECT_EQ(in.readUInt16("u16", 1), 65535);
    EXPECT_EQ(in.readUInt16("u16over", 1), 1);
    EXPECT_EQ(in.readInt32("i32", 1), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(in.readInt32("i32over", 1), 1);
    EXPECT_EQ(in.readInt32("i32low", 1), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(in.readInt32("i32under", 1), 1);
    EXPECT_EQ(in.readInt64("i64", 1), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(in.readInt64("i64over", 1), 1);
    EXPECT_EQ(in.readInt64("i64under", 1), 1);
    EXPECT_EQ(in.readInt64("huge", 1), 1);
    // A leading plus is refused, while -0 reads as 0 for signed fields.
    EXPECT_EQ(in.readInt32("plus", 1), 1);
    EXPECT_EQ(in.readInt32("minus0", 1), 0);
    EXPECT_EQ(in.readUInt16("minus0", 1), 1) << "no sign for unsigned fields";
    // The &#9; and &#10; references become a tab and a newline, trimmed like spaces.
    EXPECT_EQ(in.readUInt8("spaced", 1), 7);
    // A space inside the number, a bare sign or a sign before a space gives the default; leading
    // zeros are accepted.
    EXPECT_EQ(in.readInt32("inner", 1), 1);
    EXPECT_EQ(in.readInt32("lone", 1), 1);
    EXPECT_EQ(in.readInt32("sign", 1), 1);
    EXPECT_EQ(in.readUInt8("lead", 1), 7);
}

TEST(XmlDocumentReader, MalformedDocumentsNameTheProblem)
{
    // Each input must throw a UserError whose message holds the parser's description and the word
    // byte from the error position.
    const std::pair<const char*, const char*> cases[] = {
        {"<Settings><Block></Settings>", "Start-end tags mismatch"},
        {"", "No document element found"},
        {"<Settings a=\"1/>", "Error parsing element attribute"},
    };
    for (const auto& [xml, description] : cases) {
        try {
            XmlDocumentReader in{QByteArray(xml)};
            ADD_FAILURE() << "accepted " << xml;
        } catch (const UserError& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(description))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String("byte"))) << e.what();
        }
    }
}

TEST(XmlDocumentReader, MissingVersionReadsAsZero)
{
    // Without a numeric VersionPC the version is 0, which checkSettingsVersion refuses as an
    // invalid file format.
    EXPECT_EQ(XmlDocumentReader("<Settings/>").headerVersion(), 0);
    EXPECT_EQ(XmlDocumentReader("<Settings VersionPC=\"x\"/>").headerVersion(), 0);
    // The root element's name is not checked; VersionPC is read from whatever the root is.
    EXPECT_EQ(XmlDocumentReader("<Other VersionPC=\"9\"/>").headerVersion(), 9);
}

}  // namespace
