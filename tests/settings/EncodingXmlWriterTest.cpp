/*
 * Checks the XML form of the settings writer. Attributes gather on their element's start tag in
 * the order they were written, even when written after a child element closed. A childless element
 * closes itself, and each level indents by two spaces. Floating-point fields use the shortest
 * digits that read back to the same value.
 */
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <limits>

#include "settings/encoding/XmlDocumentWriter.h"

using namespace telmara;

namespace {

TEST(XmlDocumentWriter, WritesIndentedElementsWithAttributesInCallOrder)
{
    XmlDocumentWriter out;
    // The single version given fills both VersionPC and VersionModem on the root element.
    out.writeHeader(2, 45000.25);
    out.openElement("Block");
    out.writeUInt8("BlockType", 15);
    // Only &, < and the double quote are escaped; > and the apostrophe stay as written, and
    // non-ASCII letters stay as UTF-8.
    out.writeText("Name", QStringLiteral("a<b & \"c\" > 'd' Zähler"));
    out.openElement("Item");
    out.writeInt32("X", -5);
    out.writeFloat32("F", 0.1f);
    // True is written as 1.
    out.writeBool("On", true);
    out.closeElement();
    out.writeInt64("Big", std::numeric_limits<std::int64_t>::min());
    out.writeUInt16("Max", 65535);
    out.writeFloat64("D", 2.5);
    out.closeElement();
    out.openElement("Block");
    out.writeText("Empty", QString());
    out.closeElement();

    EXPECT_EQ(out.finish().toStdString(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<Settings VersionPC=\"2\" VersionModem=\"2\" DateTime=\"45000.25\">\n"
              "  <Block BlockType=\"15\" Name=\"a&lt;b &amp; &quot;c&quot; > 'd' Zähler\""
              " Big=\"-9223372036854775808\" Max=\"65535\" D=\"2.5\">\n"
              "    <Item X=\"-5\" F=\"0.1\" On=\"1\" />\n"
              "  </Block>\n"
              "  <Block Empty=\"\" />\n"
              "</Settings>\n");
}

TEST(XmlDocumentWriter, FloatsUseTheShortestFormThatReadsBackExactly)
{
    // Negative zero keeps its sign, whole numbers get no fraction, and 1e21 switches to exponent
    // form.
    const std::pair<double, const char*> doubles[] = {
        {0.1, "0.1"},    {1.0 / 3, "0.3333333333333333"}, {-0.0, "-0"}, {100.0, "100"},
        {1e21, "1e+21"}, {45291.53125, "45291.53125"},
    };
    for (const auto& [value, text] : doubles) {
        XmlDocumentWriter out;
        out.writeFloat64("v", value);
        const std::string xml = out.finish().toStdString();
        EXPECT_NE(xml.find(std::string("v=\"") + text + "\""), std::string::npos) << xml;
    }
    XmlDocumentWriter out;
    out.writeFloat32("v", 3.14159f);  // not the digits of the double nearest to it
    EXPECT_NE(out.finish().indexOf("v=\"3.14159\""), -1);
}

}  // namespace
