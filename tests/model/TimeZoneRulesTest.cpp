#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "model/StandardTimeZoneName.h"
#include "model/TimeZoneRules.h"

using namespace telmara;

namespace {

struct RuleCase {
    const char* zone;
    int year;
    std::int32_t bias;
    std::int32_t daylightBias;
    TimeZoneSystemTime standardDate;
    TimeZoneSystemTime daylightDate;
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.zone << " " << c.year;
}

std::string zoneTestName(const char* zone)
{
    std::string name(zone);
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
    return name;
}

}  // namespace

class RuleForZone : public testing::TestWithParam<RuleCase> {};

TEST_P(RuleForZone, MatchesTheWindowsRule)
{
    const RuleCase& c = GetParam();
    const QTimeZone zone(c.zone);
    ASSERT_TRUE(zone.isValid());
    const TimeZoneRule rule = ruleForZone(zone, c.year);
    EXPECT_EQ(rule.Bias, c.bias);
    EXPECT_EQ(rule.StandardBias, 0);
    EXPECT_EQ(rule.DaylightBias, c.daylightBias);
    EXPECT_EQ(rule.StandardDate, c.standardDate);
    EXPECT_EQ(rule.DaylightDate, c.daylightDate);
}

INSTANTIATE_TEST_SUITE_P(
    TimeZoneRules, RuleForZone,
    testing::Values(
        // Last Sundays of March and October; the wall clock shows 02:00 and 03:00.
        RuleCase{
            "Europe/Berlin", 2024, -60, -60, {0, 10, 0, 5, 3, 0, 0, 0}, {0, 3, 0, 5, 2, 0, 0, 0}},
        RuleCase{"Europe/Moscow", 2024, -180, 0, {}, {}},
        // Southern hemisphere: saving ends in April and starts in October.
        RuleCase{"Australia/Sydney",
                 2024,
                 -600,
                 -60,
                 {0, 4, 0, 1, 3, 0, 0, 0},
                 {0, 10, 0, 1, 2, 0, 0, 0}},
        RuleCase{"Etc/UTC", 2024, 0, 0, {}, {}}, RuleCase{"UTC", 2024, 0, 0, {}, {}},
        // Second Sunday of March, first Sunday of November.
        RuleCase{"America/New_York",
                 2024,
                 300,
                 -60,
                 {0, 11, 0, 1, 2, 0, 0, 0},
                 {0, 3, 0, 2, 2, 0, 0, 0}},
        // The tz database calls Irish winter time "daylight" time with a negative saving;
        // Windows, like every other zone, has summer as daylight time.
        RuleCase{
            "Europe/Dublin", 2024, 0, -60, {0, 10, 0, 5, 2, 0, 0, 0}, {0, 3, 0, 5, 1, 0, 0, 0}},
        // Half-hour offset without saving.
        RuleCase{"Asia/Kolkata", 2024, -330, 0, {}, {}},
        // Moscow moved to permanent +04 in March 2011: no daylight rule, the year-end offset.
        RuleCase{"Europe/Moscow", 2011, -240, 0, {}, {}}),
    [](const auto& info) {
        return zoneTestName(info.param.zone) + "_" + std::to_string(info.param.year);
    });

TEST(RuleForZoneEdges, InvalidZoneGivesUtcRule)
{
    EXPECT_EQ(ruleForZone(QTimeZone("No/Such_Zone"), 2024), TimeZoneRule{});
}

TEST(RuleForZoneEdges, ThirdSundaysAndChangesAtMidnight)
{
    // Brazil's old rule (2017): saving started on the third Sunday of October (the 15th)
    // and ended on the third Sunday of February (the 19th).
    const TimeZoneRule rule = ruleForZone(QTimeZone("America/Sao_Paulo"), 2017);
    EXPECT_EQ(rule.DaylightDate.wMonth, 10);
    EXPECT_EQ(rule.DaylightDate.wDay, 3);
    EXPECT_EQ(rule.StandardDate.wMonth, 2);
    EXPECT_EQ(rule.StandardDate.wDay, 3);
    EXPECT_EQ(rule.StandardDate.wHour, 0);  // midnight of daylight time
}

class StandardTimeZoneNames : public testing::TestWithParam<std::pair<const char*, const char*>> {};

TEST_P(StandardTimeZoneNames, UsesTheWindowsNaming)
{
    const QTimeZone zone(GetParam().first);
    ASSERT_TRUE(zone.isValid());
    EXPECT_EQ(standardTimeZoneName(zone, 2024), QString::fromLatin1(GetParam().second));
}

INSTANTIATE_TEST_SUITE_P(TimeZoneRules, StandardTimeZoneNames,
                         testing::Values(std::pair{"Europe/Moscow", "Russian Standard Time"},
                                         std::pair{"Etc/UTC", "Coordinated Universal Time"},
                                         std::pair{"UTC", "Coordinated Universal Time"},
                                         // Renamed zones that Qt knows only by their old names.
                                         std::pair{"Europe/Kyiv", "FLE Standard Time"},
                                         std::pair{"Asia/Kolkata", "India Standard Time"},
                                         std::pair{"America/Nuuk", "Greenland Standard Time"}));

TEST(WindowsTimeZones, CatalogueIsSortedWestToEastAndHasTheAliasOnlyZones)
{
    const std::vector<WindowsTimeZone> zones = windowsTimeZones(2024);
    EXPECT_TRUE(std::is_sorted(zones.begin(), zones.end(), [](const auto& a, const auto& b) {
        return a.rule.Bias > b.rule.Bias ||
               (a.rule.Bias == b.rule.Bias && a.standardName < b.standardName);
    }));
    for (const char* name : {"Coordinated Universal Time", "India Standard Time",
                             "Russian Standard Time", "AUS Eastern Standard Time"}) {
        EXPECT_TRUE(std::any_of(zones.begin(), zones.end(), [&](const WindowsTimeZone& z) {
            return z.standardName == QLatin1String(name);
        })) << name;
    }
}
