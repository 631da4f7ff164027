#pragma once
// Rules of the SNMP protocol settings dialogs: USM user defaults, rights only one user may
// hold, the password check on confirmation, trap host defaults and checks, trap way names,
// and the stored values of controls whose range is narrower than the record's field.
// No widget is touched.

#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "CommRecords.h"

namespace telmara {

// USM users ------------------------------------------------------------------------------

// Authentication and encryption protocol names, by their stored position.
QStringList usmAuthProtocolNames();
QStringList usmPrivacyProtocolNames();

// A user added with "New user": empty name and passwords, MD5 and DES, no rights.
TUsmUser newUsmUser();

// After user `changed` was edited, takes from every other user the rights only one user may
// hold: reading and writing for a manager, sending traps for an agent.
void keepUsmRightsUnique(TUSM& users, std::size_t changed, bool scenarioIsManager);

// The first user whose name is empty or repeats an earlier user's name: a USM user is
// found by its name, so the agent or manager could never tell such users apart. Names are
// compared exactly, as SNMP compares them.
struct UsmNameFault {
    std::size_t user = 0;
    bool empty = true;  // false: the name of an earlier user
};
std::optional<UsmNameFault> findUsmNameFault(const TUSM& users);
QString usmNameMessage(const UsmNameFault& fault, const QString& name);

inline constexpr int kMinUsmPasswordLength = 8;

// The first user whose authentication or encryption password is too short, whatever
// protocols are chosen; the authentication password is reported before the encryption one.
struct UsmPasswordFault {
    std::size_t user = 0;
    bool authPassword = true;  // false: the encryption password
};
std::optional<UsmPasswordFault> findShortUsmPassword(const TUSM& users);
QString usmPasswordMessage();

// Trap hosts -----------------------------------------------------------------------------

inline constexpr std::uint8_t kTrapWayFirst = 1;
inline constexpr std::uint8_t kTrapWayLast = 5;
inline constexpr std::uint8_t kTrapWayV2 = 2;

// The name of trap way `code` ("TrapV1" .. "InformV3"); empty for an unknown code.
QString trapWayName(std::uint8_t code);
QString trapTransportName(bool isUdp);

// A host as "Add" offers it: active, UDP (the transport of port 162), port 162, "TrapV2", one
// retry, 3000 ms.
TSnmpTrapHost newTrapHost();

// Why the host dialog cannot be confirmed, or empty when it can: an active host needs a
// host name (an inactive one may keep it empty).
QString trapHostRefusal(const TSnmpTrapHost& host);

// The row to focus after "Add": the first host named `hostName`, or -1.
int trapHostRow(const TTrapHosts& hosts, const QString& hostName);

// Controls narrower than their field -----------------------------------------------------

// The value to store from a spin whose range may not hold the stored value: the stored
// value stays until the user edits the spin.
template <typename T>
T spinValueToStore(T stored, int shown, bool edited)
{
    return edited ? static_cast<T>(shown) : stored;
}

// The communication-lost delay: 0 for "immediate", else the "after" spin's value; a stored
// delay outside the spin's range stays until the spin is edited.
std::int32_t lostReactionToStore(bool after, int spinValue, bool spinEdited, std::int32_t stored);

inline constexpr int kLostReactionMin = 100;
inline constexpr int kLostReactionMax = 10000;
inline constexpr int kLostReactionStep = 100;

}  // namespace telmara
