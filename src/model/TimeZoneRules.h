#pragma once
// Windows-style recurring time-zone rules derived from the system's tz database, the form in
// which the time-zone list stores zones and in which the computer's own zone is compared.

#include <QTimeZone>

#include "TimeZoneList.h"

namespace telmara {

// The rule of `zone` as it runs in `year`: Bias is minus the standard offset in minutes,
// DaylightBias minus the daylight-saving amount, StandardBias 0; the two dates are recurring
// (year 0, week 1..4 or 5 = last, day of week 0 = Sunday) at the local wall-clock time just
// before each change. A zone without daylight saving that year has both dates zero. A zone
// whose winter time is its "daylight" time (negative saving) is turned around, so the period
// with the larger offset is always the daylight one. An invalid zone gives the UTC rule.
TimeZoneRule ruleForZone(const QTimeZone& zone, int year);

// The rule of the computer's time zone for the current year.
TimeZoneRule currentTimeZoneRule();

}  // namespace telmara
