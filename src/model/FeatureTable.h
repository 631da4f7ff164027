#pragma once
// What each modem model offers at which firmware version: the settings-document versions it
// reads, its web interface and the channel protocols it runs.

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

#include "Enums.h"

namespace telmara {

struct TFeatureInfo {
    TModemModel ModemModel;
    std::string_view featureName;  // "Protocol", "VersionForModem" or "Servlet"
    std::uint16_t featureVersion;
    std::string_view MinFwVersion;  // three decimal numbers separated by "."
};

// The rows in search order; the first matching row answers.
std::span<const TFeatureInfo> featureTable();

// Whether `model` with firmware `fwVersion` offers `featureName` at `featureVersion`.
// minimumVersion receives the MinFwVersion of the row that answered, or stays empty when no
// row matched, so callers can tell a firmware that is too old from a feature the model
// lacks. Throws UserError when a version holds a piece that is not a decimal number.
bool isFeatureSupported(TModemModel model, const QString& fwVersion, const QString& featureName,
                        std::uint16_t featureVersion, QString& minimumVersion);
bool isFeatureSupported(TModemModel model, const QString& fwVersion, const QString& featureName,
                        std::uint16_t featureVersion);

// Compares "major.minor.build" texts, each number taken modulo 65536. False when either
// text does not have exactly three pieces; throws UserError when a piece of three is not a
// decimal number.
bool IsVersionAtLeast(const QString& version, const QString& minimum);

}  // namespace telmara
