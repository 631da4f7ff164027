#include "TimeZoneRules.h"

#include <QDateTime>
#include <optional>

namespace telmara {

namespace {

// One change of daylight saving within the year.
struct DaylightChange {
    QDateTime atUtc;
    int offsetBefore = 0;  // seconds east of UTC
    int offsetAfter = 0;
};

TimeZoneSystemTime recurringDate(const DaylightChange& change)
{
    // The wall clock still shows the old offset at the moment of the change.
    const QDateTime wallClock = change.atUtc.addSecs(change.offsetBefore);
    const QDate date = wallClock.date();
    const QTime time = wallClock.time();
    TimeZoneSystemTime result;
    result.wMonth = static_cast<std::uint16_t>(date.month());
    result.wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);
    const bool lastInMonth = date.day() + 7 > date.daysInMonth();
    result.wDay = static_cast<std::uint16_t>(lastInMonth ? 5 : (date.day() - 1) / 7 + 1);
    result.wHour = static_cast<std::uint16_t>(time.hour());
    result.wMinute = static_cast<std::uint16_t>(time.minute());
    result.wSecond = static_cast<std::uint16_t>(time.second());
    return result;
}

}  // namespace

TimeZoneRule ruleForZone(const QTimeZone& zone, int year)
{
    TimeZoneRule rule;
    if (!zone.isValid()) return rule;
    const QDateTime from(QDate(year, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime to = QDateTime(QDate(year + 1, 1, 1), QTime(0, 0), Qt::UTC).addMSecs(-1);

    // The first change into daylight time and the last one out of it: in the south the
    // year ends in daylight time, and zones that pause saving (Ramadan) still get the
    // season's outer dates.
    std::optional<DaylightChange> start;
    std::optional<DaylightChange> end;
    if (zone.hasTransitions()) {
        for (const QTimeZone::OffsetData& t : zone.transitions(from, to)) {
            const QTimeZone::OffsetData before = zone.offsetData(t.atUtc.addMSecs(-1));
            // A new standard offset without a change of saving is not a daylight rule.
            if (before.daylightTimeOffset == t.daylightTimeOffset) continue;
            const DaylightChange change{t.atUtc, before.offsetFromUtc, t.offsetFromUtc};
            if (change.offsetAfter > change.offsetBefore) {
                if (!start) start = change;
            } else if (change.offsetAfter < change.offsetBefore) {
                end = change;
            }
        }
    }
    if (!start || !end || start->offsetAfter <= end->offsetAfter) {
        rule.Bias = -zone.offsetFromUtc(to) / 60;
        return rule;
    }
    rule.Bias = -end->offsetAfter / 60;
    rule.DaylightBias = -(start->offsetAfter - end->offsetAfter) / 60;
    rule.DaylightDate = recurringDate(*start);
    rule.StandardDate = recurringDate(*end);
    return rule;
}

TimeZoneRule currentTimeZoneRule()
{
    return ruleForZone(QTimeZone::systemTimeZone(), QDate::currentDate().year());
}

}  // namespace telmara
