/*
 * Decides whether a modem model's firmware is new enough for a named feature at a given feature
 * version. It searches a fixed table linearly and compares three-part versions. isFeatureSupported
 * takes the first row with matching model, feature version and name, reports that row's minimum
 * firmware, and passes both versions to IsVersionAtLeast. IsVersionAtLeast splits them at dots and
 * parses each piece with versionNumber. Through isFeatureSupported, a malformed version throws
 * UserError only after a row has matched.
 */
#include "FeatureTable.h"

#include <QStringList>
#include <array>

#include "ModelError.h"

namespace telmara {

namespace {

using M = TModemModel;

// Rows 17 and 18 are the same; the duplicate is harmless because the first match answers.
constexpr std::array<TFeatureInfo, 53> kFeatures{{
    {M::TNone, "Protocol", 1, "1.0.0"},
    {M::TNone, "Protocol", 2, "1.0.0"},
    {M::TNone, "Protocol", 3, "1.0.0"},
    {M::TNone, "Protocol", 4, "1.0.0"},
    {M::TModem_KA50_ZEL, "VersionForModem", 2, "1.0.0"},
    {M::TModem_KA50_ZEL, "VersionForModem", 3, "1.0.12"},
    {M::TModem_KA50_ZEL, "VersionForModem", 4, "1.0.16"},
    {M::TModem_KA50_ZEL, "VersionForModem", 5, "1.0.16"},
    {M::TModem_KA50_ZEL, "VersionForModem", 6, "1.0.20"},
    {M::TModem_KA50_ZEL, "VersionForModem", 7, "1.0.20"},
    {M::TModem_KA50_ZEL, "VersionForModem", 8, "1.1.23"},
    {M::TModem_KA50_ZEL, "VersionForModem", 9, "1.1.23"},
    {M::TModem_KA50_ZEL, "Servlet", 1, "1.1.23"},
    {M::TModem_KA50_ZEL, "Protocol", 1, "1.0.0"},
    {M::TModem_KA50_ZEL, "Protocol", 2, "1.0.21"},
    {M::TModem_KA50_ZEL, "Protocol", 3, "1.1.23"},
    {M::TModem_KA50_ZEL, "Protocol", 4, "1.1.23"},
    {M::TModem_KA50_ZEL, "Protocol", 4, "1.1.23"},
    {M::TModem_KA50_ZEL, "Servlet", 2, "1.1.28"},
    {M::TModem_PX1_ZEL, "VersionForModem", 2, "1.0.0"},
    {M::TModem_PX1_ZEL, "VersionForModem", 3, "1.0.3"},
    {M::TModem_PX1_ZEL, "VersionForModem", 4, "1.0.6"},
    {M::TModem_PX1_ZEL, "VersionForModem", 5, "1.0.6"},
    {M::TModem_PX1_ZEL, "VersionForModem", 6, "1.0.10"},
    {M::TModem_PX1_ZEL, "VersionForModem", 7, "1.0.10"},
    {M::TModem_PX1_ZEL, "VersionForModem", 8, "1.1.13"},
    {M::TModem_PX1_ZEL, "VersionForModem", 9, "1.1.13"},
    {M::TModem_PX1_ZEL, "Servlet", 1, "1.1.13"},
    {M::TModem_PX1_ZEL, "Protocol", 1, "1.0.0"},
    {M::TModem_PX1_ZEL, "Protocol", 2, "1.0.11"},
    {M::TModem_PX1_ZEL, "Protocol", 3, "1.1.13"},
    {M::TModem_PX1_ZEL, "Protocol", 4, "1.1.13"},
    {M::TModem_PX1_ZEL, "Servlet", 2, "1.1.20"},
    {M::TModem_PX2_ZEL, "VersionForModem", 2, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 3, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 4, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 5, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 6, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 7, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 8, "1.0.1"},
    {M::TModem_PX2_ZEL, "VersionForModem", 9, "1.0.1"},
    {M::TModem_PX2_ZEL, "Servlet", 1, "1.0.1"},
    {M::TModem_PX2_ZEL, "Protocol", 1, "1.0.1"},
    {M::TModem_PX2_ZEL, "Protocol", 2, "1.0.1"},
    {M::TModem_PX2_ZEL, "Protocol", 3, "1.0.1"},
    {M::TModem_PX2_ZEL, "Protocol", 4, "1.0.1"},
    {M::TModem_PX2_ZEL, "Servlet", 2, "1.0.4"},
    {M::TGH_R_ZEL, "Protocol", 1, "1.0.1"},
    {M::TGH_R_ZEL, "Protocol", 2, "1.0.1"},
    {M::TGH_R_ZEL, "Protocol", 3, "1.0.1"},
    {M::TGH_R_ZEL, "Protocol", 4, "1.0.1"},
    {M::TGH_R_ZEL, "Protocol", 5, "1.0.1"},
    {M::TGH_R_ZEL, "Protocol", 6, "1.0.1"},
}};

QString toQString(std::string_view text)
{
    // The table texts are ASCII literals, so reading them as Latin-1 gives the same characters.
    // The explicit size is needed because a string_view is not guaranteed to end in a zero.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

[[noreturn]] void throwNotANumber(const QString& version, const QString& piece)
{
    // The message carries both the whole version and the offending piece; for example, version
    // "1.x.3" and piece "x".
    throw UserError(QStringLiteral("\"%1\" is not a valid version: \"%2\" is not a number")
                        .arg(version, piece));
}

// A decimal integer with an optional sign, of any length, reduced modulo 65536 as it is
// read so that no length of digits can overflow.
std::uint16_t versionNumber(const QString& piece, const QString& version)
{
    qsizetype at = 0;
    const bool negative = piece.startsWith(QLatin1Char('-'));
    if (negative || piece.startsWith(QLatin1Char('+'))) at = 1;
    // This rejects an empty piece (as from "1..2") and a bare sign, which the loop below would
    // otherwise read as 0.
    if (at == piece.size()) throwNotANumber(version, piece);
    std::uint32_t value = 0;
    for (; at < piece.size(); ++at) {
        const char16_t c = piece.at(at).unicode();
        if (c < u'0' || c > u'9') throwNotANumber(version, piece);
        // Reducing on every step keeps value below 65536, so value*10+9 stays far under the uint32
        // limit. For example, "65537" ends as 1.
        value = (value * 10 + static_cast<std::uint32_t>(c - u'0')) % 65536;
    }
    // A leading minus wraps around: "-1" gives 65535, and "-0" gives 0.
    return static_cast<std::uint16_t>(negative ? (65536 - value) % 65536 : value);
}

}  // namespace

std::span<const TFeatureInfo> featureTable()
{
    return kFeatures;
}

bool isFeatureSupported(TModemModel model, const QString& fwVersion, const QString& featureName,
                        std::uint16_t featureVersion, QString& minimumVersion)
{
    // The output is cleared first so that a search with no match leaves it empty.
    minimumVersion.clear();
    for (const TFeatureInfo& row : kFeatures) {
        // The cheap numeric checks run before a QString is built from the row's name.
        if (row.ModemModel != model || row.featureVersion != featureVersion) continue;
        if (featureName != toQString(row.featureName)) continue;
        minimumVersion = toQString(row.MinFwVersion);
        // The first matching row decides, even if a later row would allow an older firmware.
        return IsVersionAtLeast(fwVersion, minimumVersion);
    }
    return false;
}

bool isFeatureSupported(TModemModel model, const QString& fwVersion, const QString& featureName,
                        std::uint16_t featureVersion)
{
    QString ignored;
    return isFeatureSupported(model, fwVersion, featureName, featureVersion, ignored);
}

bool IsVersionAtLeast(const QString& version, const QString& minimum)
{
    const QStringList have = version.split(QLatin1Char('.'));
    const QStringList need = minimum.split(QLatin1Char('.'));
    if (have.size() != 3 || need.size() != 3) return false;
    std::array<std::uint16_t, 3> a{};
    std::array<std::uint16_t, 3> b{};
    for (int i = 0; i < 3; ++i) {
        a[static_cast<std::size_t>(i)] = versionNumber(have.at(i), version);
        b[static_cast<std::size_t>(i)] = versionNumber(need.at(i), minimum);
    }
    // std::array compares lexicographically: major first, then minor, then build. For example,
    // 1.1.23 against 1.0.21 is decided by 1 > 0 in the second piece.
    return a >= b;
}

}  // namespace telmara
