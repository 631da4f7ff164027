/*
 * Maps stored system-settings and clock codes to drop-down positions and back, and decides what
 * the editors show and enable. It also picks the notice a sync source gives against the GSM
 * settings. The functions read only their arguments and store nothing, so a shown group or zone
 * that differs from the stored value changes the record only when the panel stores the user's own
 * choice.
 */
#include "SystemSettingsRules.h"

#include <algorithm>

#include "Recipients.h"
#include "SettingsRecords.h"

namespace telmara {

int modemModelChoiceIndex(TModemModel model)
{
    // The data source model is shown at TNone's position, which is 0.
    if (model == TModemModel::TDatasource_HRB) model = TModemModel::TNone;
    const auto* found = std::find(kModemModelChoices.begin(), kModemModelChoices.end(), model);
    return found == kModemModelChoices.end() ? -1
                                             : static_cast<int>(found - kModemModelChoices.begin());
}

TModemModel modemModelOfChoice(int index)
{
    // std::array::at throws std::out_of_range for an index outside 0..4.
    return kModemModelChoices.at(static_cast<std::size_t>(index));
}

int shownSysadminGroup(const Recipients& recipients, std::int32_t storedGroup)
{
    // An id with no group shows as the empty group, and the stored id is left as it was.
    return recipients.groupById(storedGroup) ? storedGroup : kEmptyGroupId;
}

int timeSyncChoiceIndex(TTimeSync source)
{
    const int code = ord(source);
    return code < kTimeSyncChoiceCount ? code : -1;
}

int syncStatusMessageChoiceIndex(TDTSyncStatusMessage message)
{
    const int code = ord(message);
    return code < kSyncStatusMessageChoiceCount ? code : -1;
}

QStringList ntpServerChoices()
{
    return {QStringLiteral("pool.ntp.org"), QStringLiteral("europe.pool.ntp.org")};
}

ClockNotice clockNotice(TTimeSync source, const TGSMSettings& gsm)
{
    // The Internet case is tested first; each notice applies to only one sync source.
    if (source == TTimeSync::spInternet && !gsm.useGPRS) return ClockNotice::GprsDisabled;
    if (source == TTimeSync::spSms && gsm.SelfNumber.trimmed().isEmpty())
        return ClockNotice::NoSelfNumber;
    return ClockNotice::None;
}

bool syncStatusMessageEnabled(TTimeSync source)
{
    return source != TTimeSync::spNone;
}

bool ntpServerEnabled(TTimeSync source)
{
    return source == TTimeSync::spInternet;
}

ShownTimeZone shownTimeZone(const TimeZoneList& zones, const QString& storedStandardName,
                            const TimeZoneRule& currentRule)
{
    // The last argument asks for an exact name match.
    const int stored = FindTimeZoneInCombobox(storedStandardName, zones, true);
    if (stored >= 0) return {stored, true};
    // The default is only shown, as isStored false tells the panel.
    return {FindDefaultTimeZoneIndex(zones, currentRule), false};
}

}  // namespace telmara
