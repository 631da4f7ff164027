#pragma once
// The list of time zones the modem's clock can be set to, read from "timezones.ini" beside
// the program, its two lookups, and the derivation of the clock fields of TSystemSettings.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace telmara {

struct TSystemSettings;

// A Windows SYSTEMTIME as used in time-zone rules. With wYear 0 it is a recurring date:
// wDay is the week of the month (1..4, 5 = last) and wDayOfWeek 0 = Sunday.
struct TimeZoneSystemTime {
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    bool operator==(const TimeZoneSystemTime&) const = default;
};

// The 44-byte zone rule (a REG_TZI_FORMAT_EXT without its name), biases in minutes with
// local time = UTC - (Bias + StandardBias or DaylightBias).
struct TimeZoneRule {
    static constexpr int kEncodedSize = 44;

    std::int32_t Bias = 0;
    std::int32_t StandardBias = 0;
    std::int32_t DaylightBias = 0;
    TimeZoneSystemTime StandardDate;
    TimeZoneSystemTime DaylightDate;

    bool operator==(const TimeZoneRule&) const = default;

    // Little-endian layout; bytes past the first 44 are ignored. Empty when too short.
    static std::optional<TimeZoneRule> fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;
};

struct TimeZoneEntry {
    QString displayName;   // shown in the drop-down
    QString standardName;  // the value kept in TimeZoneSelectedStandard
    TimeZoneRule rule;
};

using TimeZoneList = std::vector<TimeZoneEntry>;

// Reads the "timezones.ini" form. Zones NameDisp<i>/NameStd<i>/Data<i> of section
// [General] are taken for i = 0, 1, ... until the first missing NameDisp<i>. A zone whose
// Data is missing, not hexadecimal or shorter than 44 bytes is left out (the numbering goes
// on past it), so a damaged line costs one zone, never the list.
TimeZoneList parseTimeZonesIni(QByteArrayView text);

// A missing, unreadable or empty file gives an empty list.
TimeZoneList loadTimeZonesFile(const QString& path);
// "timezones.ini" in the program's folder.
QString programTimeZonesFilePath();

// Index of the first zone whose standard name equals StandardName (strict) or contains it
// (not strict); -1 when none. An empty StandardName contains-matches nothing.
int FindTimeZoneInCombobox(const QString& StandardName, const TimeZoneList& list, bool StrictMatch);

// Index of the first zone whose rule equals currentRule field by field, else of the first
// zone whose standard name contains "Universal Time", else -1.
int FindDefaultTimeZoneIndex(const TimeZoneList& list, const TimeZoneRule& currentRule);
// The same against the computer's current time zone.
int FindDefaultTimeZoneIndex(const TimeZoneList& list);

// Sets the TimeZoneRawOffset, Start*, End* and DstSavings fields from a zone rule.
// DstSavings keeps its computed value, also when below 1; the document writer substitutes
// its own default for that case.
void fillTimeZoneFields(TSystemSettings& settings, const TimeZoneRule& rule);

// Fills the fields from the zone named by TimeZoneSelectedStandard (strict match), else
// from the default zone for currentRule. When no zone is found at all the fields keep their
// values, so a configuration written without a list still carries its last known rule.
// Returns whether a zone was found.
bool applyTimeZoneFields(TSystemSettings& settings, const TimeZoneList& list,
                         const TimeZoneRule& currentRule);
bool applyTimeZoneFields(TSystemSettings& settings, const TimeZoneList& list);

}  // namespace telmara
