#pragma once
// Rules of the "System settings" and "Clock" editors: what their drop-downs list and map to,
// the ranges of their spins, the group and zone they show for a stored value, and the clock's
// notice and enabling. Plain functions, so the panels only show, collect and call them.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "Enums.h"
#include "TimeZoneList.h"

namespace telmara {

class Recipients;
struct TGSMSettings;

// ---- System settings ----

// The models the "Modem model" drop-down offers, in its order.
inline constexpr std::array<TModemModel, 5> kModemModelChoices = {
    TModemModel::TNone, TModemModel::TModem_KA50_ZEL, TModemModel::TModem_PX1_ZEL,
    TModemModel::TModem_PX2_ZEL, TModemModel::TGH_R_ZEL};

// The drop-down position of `model`. The data source model is not offered and shows as
// "Not defined"; a code no model has shows no selection (-1).
int modemModelChoiceIndex(TModemModel model);
// The model of drop-down position `index` (0 .. size-1).
TModemModel modemModelOfChoice(int index);

// "Maximum delivery time for a message with commands", minutes.
inline constexpr int kCommandAgeMinMinutes = 2;
inline constexpr int kCommandAgeMaxMinutes = 360;

// The sysadmin group shown for a stored id: the group itself, or the empty group 0 when no
// group has that id. Showing never stores.
int shownSysadminGroup(const Recipients& recipients, std::int32_t storedGroup);
// What the sysadmin group stores for the drop-down's group (-1 when nothing is selected).
inline constexpr std::int32_t kNoSysadminGroup = -1;

// ---- Clock ----

// Drop-down position of a stored code (the positions follow the codes); -1 for a code the
// drop-down does not list.
int timeSyncChoiceIndex(TTimeSync source);
int syncStatusMessageChoiceIndex(TDTSyncStatusMessage message);
inline constexpr int kTimeSyncChoiceCount = 3;
inline constexpr int kSyncStatusMessageChoiceCount = 4;

// The host names the NTP server drop-down offers.
QStringList ntpServerChoices();

// Why the chosen synchronisation cannot work with the GSM settings, if it cannot.
enum class ClockNotice { None, GprsDisabled, NoSelfNumber };
ClockNotice clockNotice(TTimeSync source, const TGSMSettings& gsm);
// The status-message choice is enabled unless synchronisation is off; the NTP server only
// for synchronisation over the Internet.
bool syncStatusMessageEnabled(TTimeSync source);
bool ntpServerEnabled(TTimeSync source);

// The zone the clock shows for a stored standard name: the zone with exactly that name, or
// else the default zone for `currentRule` (see FindDefaultTimeZoneIndex), which is only
// shown: the stored name stays until the user picks a zone, and the document writer derives
// the rule fields from the same default meanwhile. -1 when the list offers neither.
struct ShownTimeZone {
    int index = -1;
    bool isStored = false;  // the shown zone is the stored one
};
ShownTimeZone shownTimeZone(const TimeZoneList& zones, const QString& storedStandardName,
                            const TimeZoneRule& currentRule);

}  // namespace telmara
