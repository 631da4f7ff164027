#pragma once
// Rules of the GSM settings editor below its widgets: what the PIN and network code fields
// store, which controls are usable, and the radio access technology choices.

#include <QString>
#include <QStringList>
#include <optional>

#include "Enums.h"

namespace telmara {

// A SIM PIN has 4 to 8 digits.
inline constexpr int kMinPinLength = 4;
inline constexpr int kMaxPinLength = 8;

// The PIN stored for what the PIN field holds: a complete PIN as typed, the default PIN for
// a field that is blank after trimming (never an empty text). An entry still being typed
// (or holding anything but digits) gives nothing: padding it would store another PIN, and
// a wrong PIN sent to the SIM counts against its attempts.
std::optional<QString> pinCodeToStore(const QString& entry);
// Shown next to the PIN field while its entry is not stored.
QString pinEntryNotice();

// A network code (MCC and MNC) has five or six digits.
inline constexpr int kMinNetworkCodeLength = 5;
inline constexpr int kMaxNetworkCodeLength = 6;

// The network code stored for the code field: the trimmed code, "00000" when blank; nothing
// for a code of another length or with anything but digits.
std::optional<QString> networkCodeToStore(const QString& text);
// Shown next to the code field while its entry is not stored.
QString networkCodeEntryNotice();

// Which controls of the editor are usable.
struct GsmEnabling {
    bool networkCode = false;    // the network code field
    bool networkSearch = false;  // "Select network from available"
    bool gprsGroup = false;      // everything the mobile internet check box governs
    bool accessPoint = false;    // APN, user name, password, DNS
    bool geolocation = false;    // off: the geolocation notice is shown instead
};
GsmEnabling gsmEnabling(bool registerAutomatically, bool modemAvailable, bool useGprs,
                        bool useCustomGprsSettings);

// The radio access technology choices, in the order of the codes.
QStringList ratItemTexts();
int ratItemIndex(TRAT rat);  // -1 for a code that is not offered
std::optional<TRAT> ratAt(int index);

}  // namespace telmara
