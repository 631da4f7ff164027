#pragma once
// Rules of the GSM settings editor below its widgets: what the PIN and network code fields
// store, which controls are usable, and the radio access technology choices.

#include <QString>
#include <QStringList>
#include <optional>

#include "Enums.h"

namespace telmara {

// The PIN stored for what the PIN field holds: up to four places as entered, each place
// without a digit (blank or not typed) as the digit 0; an entry that is blank after trimming
// stores the default PIN, never an empty text.
QString pinCodeToStore(const QString& entry);

// The network code stored for the code field: the trimmed text, "00000" when blank.
QString networkCodeToStore(const QString& text);
// The code field takes digits only, at most six of them.
inline constexpr int kMaxNetworkCodeLength = 6;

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
