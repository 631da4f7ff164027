/*
 * Non-widget rules for the SNMP USM user and trap host dialogs. They cover defaults for new
 * entries, protocol and trap-way names by stored position, and checks that return the first
 * offending user or a refusal text. They also decide which stored value survives a spin too narrow
 * for it. Each function works only on the records passed in, so a dialog calls the checks before
 * confirming and keepUsmRightsUnique after each rights edit.
 */
#include "SnmpDialogRules.h"

#include <QCoreApplication>

namespace telmara {

namespace {

// All texts share one translation context, so translators find this file's strings together.
QString text(const char* source)
{
    return QCoreApplication::translate("SnmpDialogRules", source);
}

}  // namespace

// The list position is the stored protocol number, so the order must not change.
QStringList usmAuthProtocolNames()
{
    return {text("None"),          text("MD5"),           text("SHA"),
            text("HMAC128SHA224"), text("HMAC192SHA256"), text("HMAC256SHA384"),
            text("HMAC384SHA512")};
}

QStringList usmPrivacyProtocolNames()
{
    return {text("None"),   text("DES"),    text("3DES"),
            text("AES128"), text("AES192"), text("AES256")};
}

// Protocol 1 is MD5 in the authentication list and DES in the privacy list.
TUsmUser newUsmUser()
{
    TUsmUser user;
    user.authProtocol = 1;
    user.privProtocol = 1;
    return user;
}

// Only rights the edited user now holds are removed from the others, and a right it lacks is left
// alone. For example, under a manager, when user 2 gains read but not write, users 0, 1 and 3 lose
// read and keep write. An out-of-range index changes nothing.
void keepUsmRightsUnique(TUSM& users, std::size_t changed, bool scenarioIsManager)
{
    if (changed >= users.size()) return;
    const TUsmUser& holder = users[changed];
    for (std::size_t i = 0; i < users.size(); ++i) {
        if (i == changed) continue;
        TUsmUser& other = users[i];
        if (scenarioIsManager) {
            if (holder.read) other.read = false;
            if (holder.write) other.write = false;
        } else if (holder.traps) {
            other.traps = false;
        }
    }
}

std::optional<UsmNameFault> findUsmNameFault(const TUSM& users)
{
    for (std::size_t i = 0; i < users.size(); ++i) {
        // For a given user, the empty-name check comes before the duplicate check. For names ["a",
        // "b", "a"] the result is {2, false}.
        if (users[i].userName.isEmpty()) return UsmNameFault{i, true};
        for (std::size_t earlier = 0; earlier < i; ++earlier)
            if (users[earlier].userName == users[i].userName) return UsmNameFault{i, false};
    }
    return std::nullopt;
}

QString usmNameMessage(const UsmNameFault& fault, const QString& name)
{
    if (fault.empty) return text("Every user needs a name.");
    // Concatenated, not arg(): a name typed with "%1" in it must stay as typed.
    return text("A user with this name already exists: ") + name;
}

std::optional<UsmPasswordFault> findShortUsmPassword(const TUSM& users)
{
    for (std::size_t i = 0; i < users.size(); ++i) {
        // size() counts UTF-16 units. Users are checked in order, and each user's authentication
        // password before its encryption password.
        if (users[i].authPassword.size() < kMinUsmPasswordLength) return UsmPasswordFault{i, true};
        if (users[i].privPassword.size() < kMinUsmPasswordLength) return UsmPasswordFault{i, false};
    }
    return std::nullopt;
}

QString usmPasswordMessage()
{
    return text("User passwords must be at least 8 characters long.");
}

// Codes 1 to 5 match kTrapWayFirst..kTrapWayLast.
QString trapWayName(std::uint8_t code)
{
    switch (code) {
        case 1:
            return QStringLiteral("TrapV1");
        case 2:
            return QStringLiteral("TrapV2");
        case 3:
            return QStringLiteral("InformV2");
        case 4:
            return QStringLiteral("TrapV3");
        case 5:
            return QStringLiteral("InformV3");
        default:
            return {};
    }
}

QString trapTransportName(bool isUdp)
{
    return isUdp ? QStringLiteral("UDP") : QStringLiteral("TCP");
}

TSnmpTrapHost newTrapHost()
{
    TSnmpTrapHost host;
    host.isActive = true;
    host.transportIsUDP = true;
    host.port = 162;
    host.trapWay = kTrapWayV2;
    host.retries = 1;
    host.timeout = 3000;
    return host;
}

QString trapHostRefusal(const TSnmpTrapHost& host)
{
    // A name of only spaces counts as empty.
    if (host.isActive && host.hostName.trimmed().isEmpty())
        return text("The host field must not be empty");
    return {};
}

int trapHostRow(const TTrapHosts& hosts, const QString& hostName)
{
    // Names are compared exactly, and the first match wins.
    for (std::size_t i = 0; i < hosts.size(); ++i)
        if (hosts[i].hostName == hostName) return static_cast<int>(i);
    return -1;
}

// For example, with after set and 50000 stored (outside 100..10000), an unedited spin keeps 50000.
// With 0 stored, the spin's shown value, say 1000, is returned.
std::int32_t lostReactionToStore(bool after, int spinValue, bool spinEdited, std::int32_t stored)
{
    if (!after) return 0;
    // A delay the spin cannot show (typed into a file, or from an older tool) stays until the
    // user edits the spin; "immediate" stored as 0 takes the spin's value.
    if (spinEdited || stored == 0) return spinValue;
    return stored;
}

}  // namespace telmara
