// The XML form holds every text and number a configuration can carry as well-formed
// XML 1.0, and reads each back exactly; files written before keep reading as they did.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "SettingsDump.h"
#include "SettingsFixture.h"
#include "model/SettingsRecords.h"
#include "settings/SettingsDocument.h"
#include "settings/encoding/XmlDocumentReader.h"
#include "settings/encoding/XmlDocumentWriter.h"

using namespace telmara;

namespace {

// A strict XML 1.0 parser's verdict: empty when well-formed, else its complaint. Qt's
// stream reader refuses character references and characters outside XML's Char set,
// which the lenient library the document is read with accepts.
std::string xmlError(const QByteArray& xml)
{
    // Reads every token. QXmlStreamReader stops at the first error, so the message describes only
    // the first problem found.
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) reader.readNext();
    return reader.hasError() ? reader.errorString().toStdString() : std::string();
}

// Builds a string from raw UTF-16 code units, so unpaired or misordered surrogates can be placed
// exactly.
QString units(std::initializer_list<char16_t> list)
{
    QString text;
    for (char16_t c : list) text += QChar(c);
    return text;
}

// All 32 code units below 0x20, including tab, LF and CR, which XML attribute values would
// otherwise normalise to spaces, followed by 0x7F.
QString everyControlCharacter()
{
    QString text;
    for (char16_t c = 0; c < 0x20; ++c) text += QChar(c);
    return text + QChar(0x7F);
}

// The texts cover control characters, broken surrogates, noncharacters, texts that already look
// like the _xHHHH_ escape, markup characters, and whitespace at both ends.
const QString kTexts[] = {
    everyControlCharacter(),
    QStringLiteral("AT^SCFG\x1A end\x1B[0m"),
    units({u'a', 0xD800, u'b'}),  // lone high surrogate
    units({0xDC00, u'x'}),        // lone low surrogate
    units({0xDC00, 0xD800}),      // a pair in the wrong order
    units({0xD800}),              // a high surrogate at the very end
    units({0xD83D, 0xDE00, 0xFFFE, 0xFFFF, 0xFDD0}),
    QStringLiteral("_x0041_ _x00e9_ _X0041_ _x004_ _x_ __x0041__"),
    QStringLiteral("_x1234") + QChar(1),  // the escape after it must not close it
    QStringLiteral("_x") + QChar(1) + QStringLiteral("_x0001_"),
    QStringLiteral("&#01; &amp; <tag> \"quoted\" 'single'"),
    QStringLiteral("\t tab\nline\r\ncrlf  "),
    QStringLiteral("plain text_with_underscores"),
};

// Each text goes into its own element as attribute v. The strict parser must accept the whole
// document, and reading back in the same order must return each text unchanged.
TEST(XmlDocumentText, EveryTextIsWellFormedAndReadsBackExactly)
{
    XmlDocumentWriter out;
    for (const QString& text : kTexts) {
        out.openElement("T");
        out.writeText("v", text);
        out.closeElement();
    }
    const QByteArray xml = out.finish();
    ASSERT_EQ(xmlError(xml), "") << xml.toStdString();

    XmlDocumentReader in(xml);
    for (const QString& text : kTexts) {
        in.openElement();
        EXPECT_EQ(in.readText("v"), text) << text.toStdString();
        in.closeElement();
    }
}

// Only text that would read back differently is escaped. Pump_x1 and the accented letter stay
// literal, a literal _x0041_ has its leading underscore written as _x005F_ so it is not taken for
// an escape, and character 1 becomes _x0001_.
TEST(XmlDocumentText, PlainTextsAreWrittenAsTheyAre)
{
    XmlDocumentWriter out;
    out.writeText("a", QStringLiteral("Pump_x1 \u00e9"));
    out.writeText("b", QStringLiteral("_x0041_"));
    out.writeText("c", QString(QChar(1)));
    const QByteArray xml = out.finish();
    EXPECT_NE(xml.indexOf("a=\"Pump_x1 \xC3\xA9\""), -1) << xml.toStdString();
    EXPECT_NE(xml.indexOf("b=\"_x005F_x0041_\""), -1) << xml.toStdString();
    EXPECT_NE(xml.indexOf("c=\"_x0001_\""), -1) << xml.toStdString();
}

// Writes each value as attribute v of its own element, at the width matching Number, and requires
// well-formed XML with no lowercase nan or inf. It then reads back and compares bit patterns,
// which tells -0.0 from 0.0 and lets NaN equal itself.
template <typename Number>
void expectNumbersRoundTrip(std::initializer_list<Number> values)
{
    XmlDocumentWriter out;
    for (Number value : values) {
        out.openElement("N");
        if constexpr (sizeof(Number) == 4) {
            out.writeFloat32("v", value);
        } else {
            out.writeFloat64("v", value);
        }
        out.closeElement();
    }
    const QByteArray xml = out.finish();
    ASSERT_EQ(xmlError(xml), "") << xml.toStdString();
    // indexOf is case-sensitive, so the NaN and INF spellings checked further down pass this
    // check.
    for (const char* spelled : {"nan", "inf"}) {
        EXPECT_EQ(xml.indexOf(spelled), -1) << xml.toStdString();
    }

    XmlDocumentReader in(xml);
    using Bits = std::conditional_t<sizeof(Number) == 4, std::uint32_t, std::uint64_t>;
    for (Number value : values) {
        in.openElement();
        // 7 is the default returned when an attribute cannot be read (see the +-1 case below), and
        // no tested value is 7, so a failed read shows up as a mismatch.
        const Number read =
            sizeof(Number) == 4 ? Number(in.readFloat32("v", 7)) : Number(in.readFloat64("v", 7));
        EXPECT_EQ(std::bit_cast<Bits>(read), std::bit_cast<Bits>(value)) << value;
        in.closeElement();
    }
}

TEST(XmlDocumentText, EveryNumberIsWellFormedAndReadsBackExactly)
{
    using D = std::numeric_limits<double>;
    using F = std::numeric_limits<float>;
    // Covers NaN, both infinities, signed zeros, subnormals, a value below min, the extremes,
    // epsilon, a value that needs many digits, and a large integral value.
    expectNumbersRoundTrip<double>({D::quiet_NaN(), D::infinity(), -D::infinity(), -0.0, 0.0,
                                    D::denorm_min(), -D::denorm_min(), D::min() / 3, D::max(),
                                    D::lowest(), D::epsilon(), 0.1, 1e21, -45291.53125});
    expectNumbersRoundTrip<float>(
        {F::quiet_NaN(), F::infinity(), -F::infinity(), -0.0f, F::denorm_min(), F::max(), 0.1f});

    // Both NaN signs are written as NaN, and infinities as INF with a minus sign when negative.
    // The attributes must appear in call order, separated by single spaces.
    XmlDocumentWriter out;
    out.writeFloat64("a", D::quiet_NaN());
    out.writeFloat64("b", -D::quiet_NaN());
    out.writeFloat64("c", D::infinity());
    out.writeFloat32("d", -F::infinity());
    EXPECT_NE(out.finish().indexOf("a=\"NaN\" b=\"NaN\" c=\"INF\" d=\"-INF\""), -1);
}

// The lenient reader still accepts character references, lowercase and signed spellings of NaN and
// infinity, Infinity, and a leading plus on a number. A doubled sign is refused and the given
// default 7 is returned.
TEST(XmlDocumentText, FilesWrittenTheOldWayStillRead)
{
    XmlDocumentReader in(
        R"(<Settings t="a&#01;b&#x1F;" n1="nan" n2="-nan" i1="inf" i2="-inf" i3="Infinity"
           x1="+INF" x2="+1.5" x3="+-1" x4="++1" l="-INF"/>)");
    EXPECT_EQ(in.readText("t"), QStringLiteral("a\x01"
                                               "b\x1F"));
    EXPECT_TRUE(std::isnan(in.readFloat64("n1")));
    EXPECT_TRUE(std::isnan(in.readFloat64("n2")));
    EXPECT_TRUE(std::isnan(in.readFloat32("n1")));
    EXPECT_EQ(in.readFloat64("i1"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(in.readFloat64("i2"), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(in.readFloat64("i3"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(in.readFloat64("x1"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(in.readFloat64("x2"), 1.5);
    EXPECT_EQ(in.readFloat64("x3", 7), 7);
    EXPECT_EQ(in.readFloat64("x4", 7), 7);
    EXPECT_EQ(in.readFloat32("l"), -std::numeric_limits<float>::infinity());
}

// Puts control characters, a lone surrogate, escape-like text and noncharacters into
// system-settings texts of a full configuration. The saved document must pass the strict check and
// load back with no difference.
TEST(XmlDocumentText, AConfigurationWithSuchTextsSavesAsWellFormedXmlAndLoadsBackEqual)
{
    auto original = test::richConfiguration();
    TSystemSettings& s = *original->systemSettings();
    s.MessagesPrefix = kTexts[0];
    s.NTPServer = kTexts[2];
    s.EmailPassword = kTexts[7];
    s.DevicePwd = kTexts[6];
    const SavedDocument doc = saveSettingsDocument(*original, true, false);
    ASSERT_EQ(xmlError(doc.bytes), "");

    Configuration loaded;
    loadSettingsDocument(loaded, doc.bytes, true);
    EXPECT_EQ(test::settingsDifference(loaded, *original), "");
}

// Checks the checker itself: a character reference or raw character 1, and the bytes of U+FFFE,
// are refused, while references to tab, LF and CR are accepted. This ties the failures above to
// the writer's output rather than to a checker stricter than XML 1.0.
TEST(XmlDocumentText, TheStrictCheckRefusesWhatTheOldWriterProduced)
{
    EXPECT_NE(xmlError(R"(<Settings v="a&#1;b"/>)"), "");
    EXPECT_NE(xmlError("<Settings v=\"a\x01"
                       "b\"/>"),
              "");
    EXPECT_NE(xmlError("<Settings v=\"\xEF\xBF\xBE\"/>"), "");  // U+FFFE
    EXPECT_EQ(xmlError(R"(<Settings v="a&#9;&#10;&#13;b"/>)"), "");
}

}  // namespace
