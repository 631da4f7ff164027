/*
 * Reads the time-zone list from INI text, unpacks each zone's 44-byte little-endian rule, and
 * turns a chosen rule into the clock fields of TSystemSettings. parseTimeZonesIni first collects
 * the [General] keys into a hash with readGeneralSection. It then walks NameDisp/Data/NameStd by
 * number, hex-decoding each Data value with decodeHex and unpacking it with
 * TimeZoneRule::fromBytes. loadTimeZonesFile adds a size cap in front of the parser.
 * applyTimeZoneFields picks a zone by exact standard name, else by FindDefaultTimeZoneIndex, and
 * fillTimeZoneFields converts that zone's minute biases and recurring dates through
 * fillDateFields.
 */
#include "TimeZoneList.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QHash>

#include "SettingsRecords.h"
#include "TimeZoneRules.h"

namespace telmara {

namespace {

// The shipped list is about 30 KB; anything far larger is not a time-zone list.
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;

// Little-endian, low byte first: bytes 0x34 0x12 give 0x1234. The caller must keep at + 1 in
// range; fromBytes checks for 44 bytes before any read.
std::uint16_t readU16(QByteArrayView bytes, qsizetype at)
{
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      (static_cast<std::uint8_t>(bytes[at + 1]) << 8));
}

// Low half first; the cast back to signed makes 0xFFFFFF88 read as -120, a bias of -120 minutes.
std::int32_t readI32(QByteArrayView bytes, qsizetype at)
{
    const std::uint32_t value = static_cast<std::uint32_t>(readU16(bytes, at)) |
                                (static_cast<std::uint32_t>(readU16(bytes, at + 2)) << 16);
    return static_cast<std::int32_t>(value);
}

// Mirror of readU16, so toBytes writes exactly what fromBytes reads.
void appendU16(QByteArray& out, std::uint16_t value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>(value >> 8));
}

void appendI32(QByteArray& out, std::int32_t value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    appendU16(out, static_cast<std::uint16_t>(bits & 0xFFFF));
    appendU16(out, static_cast<std::uint16_t>(bits >> 16));
}

// Eight 16-bit fields in SYSTEMTIME order, 16 bytes from `at`; the two dates therefore start at 12
// and 28, and 28 + 16 = 44 is the encoded size.
TimeZoneSystemTime readSystemTime(QByteArrayView bytes, qsizetype at)
{
    TimeZoneSystemTime t;
    t.wYear = readU16(bytes, at);
    t.wMonth = readU16(bytes, at + 2);
    t.wDayOfWeek = readU16(bytes, at + 4);
    t.wDay = readU16(bytes, at + 6);
    t.wHour = readU16(bytes, at + 8);
    t.wMinute = readU16(bytes, at + 10);
    t.wSecond = readU16(bytes, at + 12);
    t.wMilliseconds = readU16(bytes, at + 14);
    return t;
}

// Same field order as readSystemTime, so a rule survives toBytes then fromBytes unchanged.
void appendSystemTime(QByteArray& out, const TimeZoneSystemTime& t)
{
    for (std::uint16_t v :
         {t.wYear, t.wMonth, t.wDayOfWeek, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds})
        appendU16(out, v);
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Strict: two digits per byte and nothing else (QByteArray::fromHex skips junk silently).
std::optional<QByteArray> decodeHex(QByteArrayView text)
{
    // An odd length such as "ABC" cannot be whole bytes, so the value is refused rather than cut
    // short.
    if (text.size() % 2 != 0) return std::nullopt;
    QByteArray out;
    out.reserve(text.size() / 2);
    for (qsizetype i = 0; i < text.size(); i += 2) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        // One bad pair refuses the whole value, so the zone is dropped instead of getting a
        // shortened rule.
        if (high < 0 || low < 0) return std::nullopt;
        out.append(static_cast<char>(high * 16 + low));
    }
    return out;
}

// Strips exactly one pair of surrounding double quotes; a single '"' or a value quoted on one side
// only stays as it is.
QByteArrayView unquoted(QByteArrayView value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
        return value.sliced(1, value.size() - 2);
    return value;
}

// Keys of section [General], lower-cased; like the Windows profile functions, section and
// key names ignore letter case and the first of repeated keys wins.
QHash<QByteArray, QByteArray> readGeneralSection(QByteArrayView text)
{
    // Skips a UTF-8 byte-order mark so that a section header on the first line is still
    // recognised.
    static constexpr QByteArrayView kBom("\xEF\xBB\xBF");
    if (text.startsWith(kBom)) text = text.sliced(kBom.size());

    QHash<QByteArray, QByteArray> values;
    bool inGeneral = false;
    while (!text.isEmpty()) {
        const qsizetype end = text.indexOf('\n');
        QByteArrayView line = end < 0 ? text : text.first(end);
        // The last line may have no '\n'; taking the rest of the text ends the loop.
        text = end < 0 ? QByteArrayView() : text.sliced(end + 1);
        line = line.trimmed();  // also drops the '\r' of CRLF files
        if (line.isEmpty() || line.front() == ';') continue;
        if (line.front() == '[') {
            const qsizetype close = line.indexOf(']');
            // Any other header, an empty "[]" or a header without ']' ends the General section; a
            // later [General] header resumes it.
            inGeneral =
                close > 0 &&
                line.sliced(1, close - 1).trimmed().compare("General", Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inGeneral) continue;
        const qsizetype equals = line.indexOf('=');
        // Lines without '=' or with nothing before it ("=x") carry no key and are skipped.
        if (equals <= 0) continue;
        // Lower-cased so that "NameDisp0" and "namedisp0" find the same entry.
        const QByteArray key = line.first(equals).trimmed().toByteArray().toLower();
        if (!values.contains(key))
            values.insert(key, unquoted(line.sliced(equals + 1).trimmed()).toByteArray());
    }
    return values;
}

void fillDateFields(const TimeZoneSystemTime& date, std::int32_t& month, std::int32_t& day,
                    std::int32_t& dayOfWeek, std::int32_t& time)
{
    // Converts to the document's form: month 3 becomes 2, week 5 (last) becomes -1, and day of
    // week 0 (Sunday) becomes 1. The time is in milliseconds, so 02:30 gives 9000000.
    month = static_cast<std::int32_t>(date.wMonth) - 1;
    day = date.wDay == 5 ? -1 : date.wDay;
    dayOfWeek = date.wDayOfWeek + 1;
    // 64-bit then narrowed: a damaged rule must give a wrong time, not overflow.
    time = static_cast<std::int32_t>(date.wHour * 3600000LL + date.wMinute * 60000LL +
                                     date.wSecond * 1000LL);
}

}  // namespace

std::optional<TimeZoneRule> TimeZoneRule::fromBytes(QByteArrayView bytes)
{
    // Too short to hold all five fields.
    if (bytes.size() < kEncodedSize) return std::nullopt;
    TimeZoneRule rule;
    rule.Bias = readI32(bytes, 0);
    rule.StandardBias = readI32(bytes, 4);
    rule.DaylightBias = readI32(bytes, 8);
    rule.StandardDate = readSystemTime(bytes, 12);
    rule.DaylightDate = readSystemTime(bytes, 28);
    return rule;
}

QByteArray TimeZoneRule::toBytes() const
{
    QByteArray out;
    out.reserve(kEncodedSize);
    appendI32(out, Bias);
    appendI32(out, StandardBias);
    appendI32(out, DaylightBias);
    appendSystemTime(out, StandardDate);
    appendSystemTime(out, DaylightDate);
    return out;
}

TimeZoneList parseTimeZonesIni(QByteArrayView text)
{
    const QHash<QByteArray, QByteArray> values = readGeneralSection(text);
    TimeZoneList list;
    // The loop stops only at the first missing NameDisp<i>. A missing Data gives an empty value,
    // which decodes to zero bytes and then fails fromBytes, so the zone is skipped and numbering
    // continues.
    for (qsizetype i = 0;; ++i) {
        const QByteArray number = QByteArray::number(i);
        const auto display = values.constFind("namedisp" + number);
        if (display == values.cend()) break;
        const std::optional<QByteArray> data = decodeHex(values.value("data" + number));
        if (!data) continue;
        const std::optional<TimeZoneRule> rule = TimeZoneRule::fromBytes(*data);
        if (!rule) continue;
        // A missing NameStd gives an empty standard name; the zone is still listed.
        list.push_back({QString::fromUtf8(*display),
                        QString::fromUtf8(values.value("namestd" + number)), *rule});
    }
    return list;
}

TimeZoneList loadTimeZonesFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Reading one byte past the cap is what reveals an oversized file; a file that cannot be
    // opened also gives an empty list.
    const QByteArray text = file.read(kMaxFileSize + 1);
    if (text.size() > kMaxFileSize) return {};
    return parseTimeZonesIni(text);
}

QString programTimeZonesFilePath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("timezones.ini"));
}

int FindTimeZoneInCombobox(const QString& StandardName, const TimeZoneList& list, bool StrictMatch)
{
    // QString::contains finds an empty string in every name, so without this check an empty name
    // would pick the first zone.
    if (!StrictMatch && StandardName.isEmpty()) return -1;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QString& name = list[i].standardName;
        if (StrictMatch ? name == StandardName : name.contains(StandardName))
            return static_cast<int>(i);
    }
    return -1;
}

int FindDefaultTimeZoneIndex(const TimeZoneList& list, const TimeZoneRule& currentRule)
{
    // Compares every field, so a zone whose transition times differ by a minute from the
    // computer's rule does not match.
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i].rule == currentRule) return static_cast<int>(i);
    return FindTimeZoneInCombobox(QStringLiteral("Universal Time"), list, false);
}

int FindDefaultTimeZoneIndex(const TimeZoneList& list)
{
    return FindDefaultTimeZoneIndex(list, currentTimeZoneRule());
}

void fillTimeZoneFields(TSystemSettings& settings, const TimeZoneRule& rule)
{
    // Bias is in minutes west and the raw offset in milliseconds east: a Bias of -120 gives
    // 7200000.
    settings.TimeZoneRawOffset = static_cast<std::int32_t>(-60000LL * rule.Bias);
    // DaylightDate is where daylight time starts and StandardDate where it ends, hence Start from
    // the first and End from the second.
    fillDateFields(rule.DaylightDate, settings.TimeZoneStartMonth, settings.TimeZoneStartDay,
                   settings.TimeZoneStartDayOfWeek, settings.TimeZoneStartTime);
    fillDateFields(rule.StandardDate, settings.TimeZoneEndMonth, settings.TimeZoneEndDay,
                   settings.TimeZoneEndDayOfWeek, settings.TimeZoneEndTime);
    // A DaylightBias of -60 gives 3600000; a zone without daylight saving gives 0.
    settings.TimeZoneDstSavings = static_cast<std::int32_t>(-60000LL * rule.DaylightBias);
}

bool applyTimeZoneFields(TSystemSettings& settings, const TimeZoneList& list,
                         const TimeZoneRule& currentRule)
{
    // The stored name must match exactly; only when it is absent does the computer's own rule
    // decide.
    int index = FindTimeZoneInCombobox(settings.TimeZoneSelectedStandard, list, true);
    if (index < 0) index = FindDefaultTimeZoneIndex(list, currentRule);
    // Returning before fillTimeZoneFields leaves every clock field as it was.
    if (index < 0) return false;
    fillTimeZoneFields(settings, list[static_cast<std::size_t>(index)].rule);
    return true;
}

bool applyTimeZoneFields(TSystemSettings& settings, const TimeZoneList& list)
{
    return applyTimeZoneFields(settings, list, currentTimeZoneRule());
}

}  // namespace telmara
