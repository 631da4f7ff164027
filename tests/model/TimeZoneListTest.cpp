/*
 * Checks the time-zone support. This covers decoding the binary rule of a zone, parsing an INI
 * list of zones, loading that list from a file, looking a zone up by standard name or by rule, and
 * turning a rule into TSystemSettings fields. The hand-written hex rules match the europeRule and
 * moscowRule builders, so parsed rules can be compared with struct values. The last group loads
 * data/timezones.ini once per suite and checks the properties the lookups depend on.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <string>

#include "model/SettingsRecords.h"
#include "model/StandardTimeZoneName.h"
#include "model/TimeZoneList.h"

using namespace telmara;

namespace {

// W. Europe: Bias -60, DaylightBias -60, back on the last Sunday of October at 03:00,
// forward on the last Sunday of March at 02:00. Written out by hand, little-endian.
constexpr char kEuropeHex[] =
    "C4FFFFFF00000000C4FFFFFF"           // Bias, StandardBias, DaylightBias
    "00000A00000005000300000000000000"   // StandardDate
    "00000300000005000200000000000000";  // DaylightDate
// Moscow: Bias -180, no daylight saving.
constexpr char kMoscowHex[] =
    "4CFFFFFF0000000000000000"
    "00000000000000000000000000000000"
    "00000000000000000000000000000000";

// The date fields are wYear, wMonth, wDayOfWeek, wDay, wHour, wMinute, wSecond and wMilliseconds.
// Here wDay 5 with day of week 0 means the last Sunday of the month.
TimeZoneRule europeRule()
{
    TimeZoneRule rule;
    rule.Bias = -60;
    rule.DaylightBias = -60;
    rule.StandardDate = {0, 10, 0, 5, 3, 0, 0, 0};
    rule.DaylightDate = {0, 3, 0, 5, 2, 0, 0, 0};
    return rule;
}

// All other fields keep their defaults; zero dates mean no daylight saving.
TimeZoneRule moscowRule()
{
    TimeZoneRule rule;
    rule.Bias = -180;
    return rule;
}

// Builds the NameDispN, NameStdN and DataN lines for zone i, each ending in a newline.
QByteArray zoneLines(int i, const QByteArray& display, const QByteArray& standard,
                     const QByteArray& data)
{
    const QByteArray n = QByteArray::number(i);
    return "NameDisp" + n + "=" + display + "\nNameStd" + n + "=" + standard + "\nData" + n + "=" +
           data + "\n";
}

const QByteArray kCleanFile =
    "[General]\n" + zoneLines(0, "(UTC+01:00) Berlin", "W. Europe Standard Time", kEuropeHex) +
    zoneLines(1, "(UTC+03:00) Moscow", "Russian Standard Time", kMoscowHex);

// Compares the lists element by element, so a failure shows the index of the zone that differs.
void expectSameList(const TimeZoneList& actual, const TimeZoneList& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].displayName, expected[i].displayName) << i;
        EXPECT_EQ(actual[i].standardName, expected[i].standardName) << i;
        EXPECT_EQ(actual[i].rule, expected[i].rule) << i;
    }
}

}  // namespace

// The layout in the hex comments adds up to 12 + 16 + 16 = 44 bytes, so 43 bytes are too few and
// give no rule. The round trip shows toBytes writes the same layout back.
TEST(TimeZoneRuleBytes, DecodesLittleEndianFieldsAndEncodesBack)
{
    const QByteArray bytes = QByteArray::fromHex(kEuropeHex);
    const std::optional<TimeZoneRule> rule = TimeZoneRule::fromBytes(bytes);
    ASSERT_TRUE(rule);
    EXPECT_EQ(*rule, europeRule());
    EXPECT_EQ(rule->toBytes(), bytes);
    EXPECT_FALSE(TimeZoneRule::fromBytes(bytes.first(43)));
}

TEST(ParseTimeZonesIni, ReadsZonesInOrder)
{
    expectSameList(parseTimeZonesIni(kCleanFile),
                   {{"(UTC+01:00) Berlin", "W. Europe Standard Time", europeRule()},
                    {"(UTC+03:00) Moscow", "Russian Standard Time", moscowRule()}});
}

// The parser skips a BOM, comment lines, blank lines and other sections. It trims section names,
// keys and values, compares them in any case, drops surrounding quotes, reads lower-case hex and
// CRLF line ends, and keeps the first of two equal keys. A later section ends [General], so
// NameDisp2 is not read.
TEST(ParseTimeZonesIni, ToleratesWindowsAndHandWrittenForms)
{
    QByteArray messy =
        "\xEF\xBB\xBF; list for the modem clock\r\n"
        "[Other]\r\n"
        "NameDisp0=not this one\r\n"
        "\r\n"
        "[ general ]\r\n"
        "  namedisp0 = (UTC+01:00) Berlin  \r\n"
        "NAMESTD0=\"W. Europe Standard Time\"\r\n"
        "Data0 =";
    messy += QByteArray(kEuropeHex).toLower() + "\r\n";
    messy += "NameDisp1=(UTC+03:00) Moscow\r\nNameStd1=Russian Standard Time\r\n";
    messy += "NameDisp1=a repeated key does not replace the first\r\n";
    messy += "Data1=" + QByteArray(kMoscowHex) + "\r\n[Later]\r\nNameDisp2=ignored";
    expectSameList(parseTimeZonesIni(messy), parseTimeZonesIni(kCleanFile));
}

TEST(ParseTimeZonesIni, DecodesUtf8Names)
{
    const QByteArray file =
        "[General]\n" + zoneLines(0, "(UTC+03:00) \xD0\x9C\xD0\xBE\xD1\x81\xD0\xBA\xD0\xB2\xD0\xB0",
                                  "Russian Standard Time", kMoscowHex);
    const TimeZoneList list = parseTimeZonesIni(file);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].displayName, QStringLiteral("(UTC+03:00) Москва"));
}

// Numbering must be contiguous: without NameDisp1, reading stops, and zone 2 is never seen.
TEST(ParseTimeZonesIni, StopsAtFirstMissingDisplayName)
{
    const QByteArray file = "[General]\n" + zoneLines(0, "zero", "Zero", kMoscowHex) +
                            zoneLines(2, "two", "Two", kMoscowHex);
    const TimeZoneList list = parseTimeZonesIni(file);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].displayName, QStringLiteral("zero"));
}

TEST(ParseTimeZonesIni, MissingStandardNameGivesEmptyName)
{
    const QByteArray file = "[General]\nNameDisp0=zero\nData0=" + QByteArray(kMoscowHex) + "\n";
    const TimeZoneList list = parseTimeZonesIni(file);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_TRUE(list[0].standardName.isEmpty());
}

// Each input gives an empty list: no bytes, only a BOM, keys outside any section, an unclosed
// header, or lines that have no key or no value.
TEST(ParseTimeZonesIni, EmptyOrForeignTextGivesEmptyList)
{
    for (const QByteArray& text :
         {QByteArray(), QByteArray("\xEF\xBB\xBF"), QByteArray("NameDisp0=x\nData0=00"),
          QByteArray("[General"), QByteArray("[General]\n=\n==\nNameDisp0\n")}) {
        EXPECT_TRUE(parseTimeZonesIni(text).empty()) << text.constData();
    }
}

// A zone with damaged rule data is left out; the zones after it are still read.
struct DamagedData {
    const char* label;
    const char* data;  // null: no Data line at all
};

class DamagedZoneData : public testing::TestWithParam<DamagedData> {};

// Zone 1 has its name lines, but its data is missing or damaged. The list then holds zones 0 and
// 2, and zone 2 still has its correct rule.
TEST_P(DamagedZoneData, SkipsOnlyThatZone)
{
    QByteArray file =
        "[General]\n" + zoneLines(0, "zero", "Zero", kMoscowHex) + "NameDisp1=one\nNameStd1=One\n";
    if (GetParam().data) file += "Data1=" + QByteArray(GetParam().data) + "\n";
    file += zoneLines(2, "two", "Two", kEuropeHex);
    const TimeZoneList list = parseTimeZonesIni(file);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].standardName, QStringLiteral("Zero"));
    EXPECT_EQ(list[1].standardName, QStringLiteral("Two"));
    EXPECT_EQ(list[1].rule, europeRule());
}

INSTANTIATE_TEST_SUITE_P(
    ParseTimeZonesIni, DamagedZoneData,
    testing::Values(DamagedData{"Missing", nullptr}, DamagedData{"Empty", ""},
                    DamagedData{"ShortBy1Byte",
                                "4CFFFFFF000000000000000000000000000000000000"
                                "000000000000000000000000000000000000000000"},
                    DamagedData{"OddDigitCount",
                                "4CFFFFFF000000000000000000000000000000000000"
                                "0000000000000000000000000000000000000000000"},
                    DamagedData{"NotAHexDigit",
                                "4CFFFFFF000000000000000000000000000000000000"
                                "0000000000000000000000000000000000000000000G"},
                    DamagedData{"BlankInside",
                                "4CFFFFFF 00000000000000000000000000000000000"
                                "00000 0000000000000000000000000000000000000000"}),
    [](const auto& info) { return std::string(info.param.label); });

// Bytes after the first 44 are ignored.
TEST(ParseTimeZonesIni, IgnoresBytesPastTheRule)
{
    const QByteArray file =
        "[General]\n" + zoneLines(0, "zero", "Zero", QByteArray(kMoscowHex) + "0102030405");
    const TimeZoneList list = parseTimeZonesIni(file);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].rule, moscowRule());
}

// A missing file and an empty file both give an empty list; the written file gives its two zones.
TEST(LoadTimeZonesFile, MissingOrEmptyFileGivesEmptyList)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_TRUE(loadTimeZonesFile(dir.filePath(QStringLiteral("none.ini"))).empty());

    QFile empty(dir.filePath(QStringLiteral("empty.ini")));
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    EXPECT_TRUE(loadTimeZonesFile(empty.fileName()).empty());

    QFile good(dir.filePath(QStringLiteral("timezones.ini")));
    ASSERT_TRUE(good.open(QIODevice::WriteOnly));
    good.write(kCleanFile);
    good.close();
    EXPECT_EQ(loadTimeZonesFile(good.fileName()).size(), 2u);
}

namespace {

// Riyadh and Moscow share one rule, so a lookup by rule must return the first of them, at index 0.
// Samara differs only in Bias. The universal zone with a default rule is last, at index 4.
TimeZoneList lookupList()
{
    TimeZoneRule otherRule = moscowRule();
    otherRule.Bias = -240;
    return {{"(UTC+03:00) Riyadh", "Arab Standard Time", moscowRule()},
            {"(UTC+03:00) Moscow", "Russian Standard Time", moscowRule()},
            {"(UTC+04:00) Samara", "Russia Time Zone 3", otherRule},
            {"(UTC+01:00) Berlin", "W. Europe Standard Time", europeRule()},
            {"(UTC) Coordinated Universal Time", "Coordinated Universal Time", TimeZoneRule{}}};
}

struct LookupCase {
    const char* name;
    bool strict;
    int expected;
};

}  // namespace

// A strict lookup needs the whole standard name. A loose lookup accepts a contained substring and
// returns the first match. Both compare letter case, and an empty name or an empty list gives -1.
class FindTimeZoneInComboboxCases : public testing::TestWithParam<LookupCase> {};

TEST_P(FindTimeZoneInComboboxCases, FindsFirstMatch)
{
    const LookupCase& c = GetParam();
    EXPECT_EQ(FindTimeZoneInCombobox(QString::fromUtf8(c.name), lookupList(), c.strict),
              c.expected);
    EXPECT_EQ(FindTimeZoneInCombobox(QString::fromUtf8(c.name), {}, c.strict), -1);
}

INSTANTIATE_TEST_SUITE_P(
    TimeZoneLookup, FindTimeZoneInComboboxCases,
    testing::Values(LookupCase{"Russian Standard Time", true, 1},
                    LookupCase{"Russian Standard Time", false, 1},
                    LookupCase{"Standard Time", true, -1}, LookupCase{"Standard Time", false, 0},
                    LookupCase{"Russia", false, 1},  // first of two that contain it
                    LookupCase{"Russia", true, -1},
                    LookupCase{"russian standard time", true, -1},  // letter case counts
                    LookupCase{"russian", false, -1}, LookupCase{"Universal", false, 4},
                    LookupCase{"", false, -1}, LookupCase{"", true, -1}),
    [](const auto& info) {
        // Standard names contain spaces, so each generated test name is built from the strictness
        // and the parameter index.
        std::string name =
            std::string(info.param.strict ? "Strict_" : "Loose_") + std::to_string(info.index);
        return name;
    });

TEST(FindDefaultTimeZoneIndex, FirstZoneWithTheSameRule)
{
    EXPECT_EQ(FindDefaultTimeZoneIndex(lookupList(), moscowRule()), 0);
    EXPECT_EQ(FindDefaultTimeZoneIndex(lookupList(), europeRule()), 3);
}

// A change to any single field gives no exact match, so the lookup falls back to the Coordinated
// Universal Time entry.
TEST(FindDefaultTimeZoneIndex, EveryFieldOfTheRuleCounts)
{
    const TimeZoneRule base = europeRule();
    std::vector<TimeZoneRule> nearMisses(6, base);
    nearMisses[0].StandardBias = 1;
    nearMisses[1].DaylightBias = -30;
    nearMisses[2].StandardDate.wYear = 2024;
    nearMisses[3].StandardDate.wDay = 4;
    nearMisses[4].DaylightDate.wMinute = 30;
    nearMisses[5].DaylightDate.wMilliseconds = 1;
    for (const TimeZoneRule& rule : nearMisses)
        EXPECT_EQ(FindDefaultTimeZoneIndex(lookupList(), rule), 4);  // Universal Time
}

// With no equal rule and no universal entry, the result is -1; an empty list gives -1 too.
TEST(FindDefaultTimeZoneIndex, NoMatchAndNoUniversalTimeGivesMinusOne)
{
    TimeZoneList list = lookupList();
    list.pop_back();
    TimeZoneRule unknown;
    unknown.Bias = 345;
    EXPECT_EQ(FindDefaultTimeZoneIndex(list, unknown), -1);
    EXPECT_EQ(FindDefaultTimeZoneIndex({}, unknown), -1);
}

// The raw offset is -Bias minutes in milliseconds: a Bias of -180 gives 180 × 60000 = 10800000.
// With no daylight saving, both months are -1.
TEST(TimeZoneFields, ZoneWithoutDaylightSaving)
{
    TSystemSettings s;
    fillTimeZoneFields(s, moscowRule());
    EXPECT_EQ(s.TimeZoneRawOffset, 10800000);
    EXPECT_EQ(s.TimeZoneStartMonth, -1);
    EXPECT_EQ(s.TimeZoneEndMonth, -1);
    EXPECT_EQ(s.TimeZoneStartTime, 0);
    EXPECT_EQ(s.TimeZoneDstSavings, 0);  // the writer, not the record, substitutes 3600000
}

// Months become zero-based, so March is 2 and October is 9. Week 5 becomes day -1, meaning the
// last. Sunday (0) becomes 1. The 02:00 change gives 7200000 ms and 03:00 gives 10800000. The
// savings are -DaylightBias × 60000 = 3600000.
TEST(TimeZoneFields, ZoneWithDaylightSaving)
{
    TSystemSettings s;
    fillTimeZoneFields(s, europeRule());
    EXPECT_EQ(s.TimeZoneRawOffset, 3600000);
    EXPECT_EQ(s.TimeZoneStartMonth, 2);
    EXPECT_EQ(s.TimeZoneStartDay, -1);
    EXPECT_EQ(s.TimeZoneStartDayOfWeek, 1);
    EXPECT_EQ(s.TimeZoneStartTime, 7200000);
    EXPECT_EQ(s.TimeZoneEndMonth, 9);
    EXPECT_EQ(s.TimeZoneEndDay, -1);
    EXPECT_EQ(s.TimeZoneEndDayOfWeek, 1);
    EXPECT_EQ(s.TimeZoneEndTime, 10800000);
    EXPECT_EQ(s.TimeZoneDstSavings, 3600000);
}

// A Bias of 300 gives -18000000. Saturday (6) becomes 7. Week 2 stays 2. 23:59:59 gives 86399000.
// The end at 01:30 gives 5400000. A DaylightBias of -30 gives 1800000.
TEST(TimeZoneFields, WeekNumberDayOfWeekAndSecondsPassThrough)
{
    TimeZoneRule rule;
    rule.Bias = 300;
    rule.DaylightBias = -30;
    rule.DaylightDate = {0, 3, 6, 2, 23, 59, 59, 999};  // second Saturday, milliseconds dropped
    rule.StandardDate = {0, 11, 0, 1, 1, 30, 0, 0};
    TSystemSettings s;
    fillTimeZoneFields(s, rule);
    EXPECT_EQ(s.TimeZoneRawOffset, -18000000);
    EXPECT_EQ(s.TimeZoneStartDay, 2);
    EXPECT_EQ(s.TimeZoneStartDayOfWeek, 7);
    EXPECT_EQ(s.TimeZoneStartTime, 86399000);
    EXPECT_EQ(s.TimeZoneEndMonth, 10);
    EXPECT_EQ(s.TimeZoneEndDay, 1);
    EXPECT_EQ(s.TimeZoneEndTime, 5400000);
    EXPECT_EQ(s.TimeZoneDstSavings, 1800000);
}

// A strict match on the selected standard name decides the rule. Otherwise the computer's rule is
// used, and the selected name is kept as it was.
TEST(TimeZoneFields, SelectedZoneWinsOverTheComputersZone)
{
    TSystemSettings s;
    s.TimeZoneSelectedStandard = QStringLiteral("W. Europe Standard Time");
    EXPECT_TRUE(applyTimeZoneFields(s, lookupList(), moscowRule()));
    EXPECT_EQ(s.TimeZoneRawOffset, 3600000);

    s.TimeZoneSelectedStandard = QStringLiteral("W. Europe");  // no strict match
    EXPECT_TRUE(applyTimeZoneFields(s, lookupList(), moscowRule()));
    EXPECT_EQ(s.TimeZoneRawOffset, 10800000);
    EXPECT_EQ(s.TimeZoneSelectedStandard, QStringLiteral("W. Europe"));
}

// When neither the selected name nor the rule finds a zone, the call returns false and leaves
// every field as it was.
TEST(TimeZoneFields, NoZoneAtAllKeepsTheFields)
{
    TSystemSettings s;
    s.TimeZoneSelectedStandard = QStringLiteral("Nowhere");
    fillTimeZoneFields(s, europeRule());
    const TSystemSettings before = s;
    TimeZoneRule unknown;
    unknown.Bias = 345;
    TimeZoneList noUniversal = lookupList();
    noUniversal.pop_back();
    EXPECT_FALSE(applyTimeZoneFields(s, noUniversal, unknown));
    EXPECT_FALSE(applyTimeZoneFields(s, {}, unknown));
    EXPECT_EQ(s.TimeZoneRawOffset, before.TimeZoneRawOffset);
    EXPECT_EQ(s.TimeZoneStartMonth, before.TimeZoneStartMonth);
    EXPECT_EQ(s.TimeZoneEndTime, before.TimeZoneEndTime);
    EXPECT_EQ(s.TimeZoneDstSavings, before.TimeZoneDstSavings);
}

// The list that ships beside the program.
class ShippedTimeZones : public testing::Test {
protected:
    // Loads the shipped list once for the whole suite, from the path given by TELMARA_SOURCE_DIR.
    static void SetUpTestSuite()
    {
        list_ = loadTimeZonesFile(QStringLiteral(TELMARA_SOURCE_DIR "/data/timezones.ini"));
    }
    static TimeZoneList list_;
};
TimeZoneList ShippedTimeZones::list_;

// The list must hold more than 100 zones, and Moscow has to be found strictly and carry a rule
// with no daylight saving.
TEST_F(ShippedTimeZones, HasMoscowTimeWithoutDaylightSaving)
{
    ASSERT_GT(list_.size(), 100u);
    const int moscow = FindTimeZoneInCombobox(QStringLiteral("Russian Standard Time"), list_, true);
    ASSERT_GE(moscow, 0);
    EXPECT_EQ(list_[static_cast<std::size_t>(moscow)].rule, moscowRule());
}

// An unknown rule falls back to Coordinated Universal Time, whose rule is the default one.
TEST_F(ShippedTimeZones, UniversalTimeIsTheFallback)
{
    TimeZoneRule unknown;
    unknown.Bias = 345;
    const int index = FindDefaultTimeZoneIndex(list_, unknown);
    ASSERT_GE(index, 0);
    EXPECT_EQ(list_[static_cast<std::size_t>(index)].standardName,
              QStringLiteral("Coordinated Universal Time"));
    EXPECT_EQ(list_[static_cast<std::size_t>(index)].rule, TimeZoneRule{});
}

// Strict lookups need unique names, and the configuration keeps at most 32 characters.
TEST_F(ShippedTimeZones, StandardNamesAreUniqueAndFitTheField)
{
    // A strict lookup returning index i means no earlier entry has the same name.
    for (std::size_t i = 0; i < list_.size(); ++i) {
        const QString& name = list_[i].standardName;
        EXPECT_LE(name.size(), 32) << name.toStdString();
        EXPECT_EQ(FindTimeZoneInCombobox(name, list_, true), static_cast<int>(i))
            << name.toStdString();
    }
}

// The name that currentStandardTimeZoneName gives on this machine must be found strictly in the
// shipped list.
TEST_F(ShippedTimeZones, NewConfigurationNameIsInTheList)
{
    EXPECT_GE(FindTimeZoneInCombobox(currentStandardTimeZoneName(), list_, true), 0)
        << currentStandardTimeZoneName().toStdString();
}
