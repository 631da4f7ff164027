/*
 * Tests the rules behind the SNMP dialogs. These cover keeping single-holder USM user rights
 * unique, the defaults of new USM users and trap hosts, and the checks for short passwords and for
 * empty or repeated user names. They also cover trap-way names, host rows, and how the
 * lost-connection delay is stored from its spin box. Each function takes plain records or values
 * and either returns a result or edits a list, so most tests loop over case tables under
 * SCOPED_TRACE.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "model/SnmpDialogRules.h"

using namespace telmara;

namespace {

// Starts from the newUsmUser defaults and sets the name and the three rights.
TUsmUser user(const char* name, bool read, bool write, bool traps)
{
    TUsmUser u = newUsmUser();
    u.userName = QString::fromLatin1(name);
    u.read = read;
    u.write = write;
    u.traps = traps;
    return u;
}

// Each case edits user 1 of the list a, b, c, where a starts with every right and c with none, and
// gives the rights a must keep.
struct RightsCase {
    const char* what;
    bool manager;
    TUsmUser changed;            // the new state of user 1 (of a, b, c)
    bool aRead, aWrite, aTraps;  // user a afterwards (it held every right)
};

// Per the rows, in a manager scenario reading and writing have one holder each while traps may be
// shared. In an agent scenario only traps have one holder. A right the edited user does not hold
// is taken from no one.
const RightsCase kRightsCases[] = {
    {"manager: reading moves", true, user("b", true, false, false), false, true, true},
    {"manager: writing moves", true, user("b", false, true, false), true, false, true},
    {"manager: traps may be shared", true, user("b", false, false, true), true, true, true},
    {"agent: traps move", false, user("b", false, false, true), true, true, false},
    {"agent: reading and writing may be shared", false, user("b", true, true, false), true, true,
     true},
    {"a right cleared takes nothing", true, user("b", false, false, false), true, true, true},
};

TEST(SnmpUsmRights, OnlyTheScenariosSingleHolderRightsAreTakenFromTheOthers)
{
    for (const RightsCase& c : kRightsCases) {
        SCOPED_TRACE(c.what);
        TUSM users{user("a", true, true, true), c.changed, user("c", false, false, false)};
        // Index 1 is the edited user; its rights stay, and only the other users lose the
        // single-holder rights it holds.
        keepUsmRightsUnique(users, 1, c.manager);
        EXPECT_EQ(users[0].read, c.aRead);
        EXPECT_EQ(users[0].write, c.aWrite);
        EXPECT_EQ(users[0].traps, c.aTraps);
        EXPECT_EQ(users[1], c.changed) << "the edited user keeps its rights";
        EXPECT_EQ(users[2], user("c", false, false, false));
    }
    TUSM one{user("a", true, true, true)};
    // Index 5 is past the end of a one-user list, and the call leaves the list unchanged.
    keepUsmRightsUnique(one, 5, true);  // a stale index changes nothing
    EXPECT_EQ(one[0], user("a", true, true, true));
}

TEST(SnmpUsmRights, NewUserUsesMd5AndDesWithoutRights)
{
    const TUsmUser u = newUsmUser();
    // Protocol code 1 names MD5 in the authentication list and DES in the privacy list.
    EXPECT_EQ(u.authProtocol, 1);
    EXPECT_EQ(usmAuthProtocolNames().value(u.authProtocol), "MD5");
    EXPECT_EQ(u.privProtocol, 1);
    EXPECT_EQ(usmPrivacyProtocolNames().value(u.privProtocol), "DES");
    EXPECT_TRUE(u.userName.isEmpty() && u.authPassword.isEmpty() && u.privPassword.isEmpty());
    EXPECT_FALSE(u.read || u.write || u.traps);
    EXPECT_EQ(usmAuthProtocolNames().size(), 7);
    EXPECT_EQ(usmPrivacyProtocolNames().size(), 6);
}

TUsmUser withPasswords(const char* auth, const char* priv, std::uint8_t authProtocol = 1)
{
    TUsmUser u = newUsmUser();
    u.authProtocol = authProtocol;
    u.authPassword = QString::fromUtf8(auth);
    u.privPassword = QString::fromUtf8(priv);
    return u;
}

// user is the index expected in the report, or -1 when every password passes; authPassword says
// whether the reported password is the authentication one rather than the encryption one.
struct PasswordCase {
    const char* what;
    TUSM users;
    int user;  // -1: accepted
    bool authPassword;
};

TEST(SnmpUsmPasswords, TheFirstShortPasswordIsReportedWhateverTheProtocol)
{
    // Per the rows, 8 characters pass and 7 fail, and an empty password fails even with
    // authentication protocol 0. A user's authentication password is checked before its encryption
    // one, and the scan stops at the first user with a short password.
    const PasswordCase cases[] = {
        {"no users", {}, -1, true},
        {"exactly eight characters", {withPasswords("12345678", "abcdefgh")}, -1, true},
        {"seven characters", {withPasswords("1234567", "abcdefgh")}, 0, true},
        {"authentication None with empty password", {withPasswords("", "abcdefgh", 0)}, 0, true},
        {"encryption password of the second user",
         {withPasswords("12345678", "abcdefgh"), withPasswords("12345678", "short")},
         1,
         false},
        {"authentication reported before encryption", {withPasswords("x", "y")}, 0, true},
        {"later users are not examined",
         {withPasswords("12345678", ""), withPasswords("", "")},
         0,
         false},
    };
    for (const PasswordCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fault = findShortUsmPassword(c.users);
        // has_value must match the expectation before the fault's fields are read.
        ASSERT_EQ(fault.has_value(), c.user >= 0);
        if (!fault) continue;
        EXPECT_EQ(fault->user, static_cast<std::size_t>(c.user));
        EXPECT_EQ(fault->authPassword, c.authPassword);
    }
    EXPECT_EQ(usmPasswordMessage(), "User passwords must be at least 8 characters long.");
}

TEST(SnmpUsmNames, EveryUserNeedsANameOfItsOwn)
{
    const auto named = [](const char* name) { return user(name, false, false, false); };
    // user is the expected index or -1; empty says whether the fault is a missing name rather than
    // a repeated one.
    struct Case {
        const char* what;
        TUSM users;
        int user;  // -1: accepted
        bool empty;
    };
    // Per the rows, names compare case-sensitively, a repeat is reported at its later position,
    // and the earliest fault in the list wins.
    const Case cases[] = {
        {"no users", {}, -1, true},
        {"distinct names", {named("alice"), named("bob")}, -1, true},
        {"names differing in case are distinct", {named("alice"), named("Alice")}, -1, true},
        {"an empty name", {named("alice"), named("")}, 1, true},
        {"the later of two equal names", {named("bob"), named("alice"), named("bob")}, 2, false},
        {"the first fault in list order", {named(""), named("a"), named("a")}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto fault = findUsmNameFault(c.users);
        ASSERT_EQ(fault.has_value(), c.user >= 0);
        if (!fault) continue;
        EXPECT_EQ(fault->user, static_cast<std::size_t>(c.user));
        EXPECT_EQ(fault->empty, c.empty);
    }
    EXPECT_EQ(usmNameMessage({0, true}, {}), "Every user needs a name.");
    // The name is appended after the text with its %1 left as is, so the name is not treated as a
    // placeholder.
    EXPECT_EQ(usmNameMessage({1, false}, QStringLiteral("bob%1")),
              "A user with this name already exists: bob%1");
}

TEST(SnmpTrapHosts, NewHostDefaultsAndTheEmptyHostRule)
{
    const TSnmpTrapHost host = newTrapHost();
    EXPECT_TRUE(host.isActive);
    EXPECT_TRUE(host.transportIsUDP) << "traps go to UDP port 162";
    EXPECT_EQ(host.port, 162);
    EXPECT_EQ(trapWayName(host.trapWay), "TrapV2");
    EXPECT_EQ(host.retries, 1);
    EXPECT_EQ(host.timeout, 3000);

    struct {
        bool active;
        const char* name;
        bool refused;
    } const cases[] = {
        {true, "", true}, {true, "  ", true}, {true, "10.0.0.1", false}, {false, "", false}};
    for (const auto& c : cases) {
        TSnmpTrapHost h = host;
        h.isActive = c.active;
        h.hostName = QString::fromLatin1(c.name);
        EXPECT_EQ(trapHostRefusal(h),
                  c.refused ? QStringLiteral("The host field must not be empty") : QString())
            << c.active << " '" << c.name << "'";
    }
}

TEST(SnmpTrapHosts, WayNamesAndTheRowOfAnAddedHost)
{
    // Codes 1 to 5 have names; 0, 6 and 255 give empty text.
    const char* names[] = {"", "TrapV1", "TrapV2", "InformV2", "TrapV3", "InformV3", ""};
    for (std::uint8_t code = 0; code <= 6; ++code)
        EXPECT_EQ(trapWayName(code), QString::fromLatin1(names[code])) << int(code);
    EXPECT_EQ(trapWayName(255), QString());

    TTrapHosts hosts(3);
    hosts[0].hostName = QStringLiteral("a");
    hosts[1].hostName = QStringLiteral("b");
    hosts[2].hostName = QStringLiteral("b");
    // The first row with the name is returned, 1 for the repeated b, and the match is
    // case-sensitive, so B gives -1.
    EXPECT_EQ(trapHostRow(hosts, QStringLiteral("b")), 1);
    EXPECT_EQ(trapHostRow(hosts, QStringLiteral("B")), -1);
}

TEST(SnmpReaction, LostDelayKeepsAStoredValueTheSpinCannotShow)
{
    struct {
        const char* what;
        bool after;
        int spin;
        bool edited;
        std::int32_t stored;
        std::int32_t expected;
    } const cases[] = {
        {"immediate", false, 500, true, 700, 0},
        {"after, spin edited", true, 500, true, 700, 500},
        {"after, stored 50 the spin shows as 100", true, 100, false, 50, 50},
        {"after, stored 20000 the spin shows as 10000", true, 10000, false, 20000, 20000},
        {"switched from immediate to after", true, 100, false, 0, 100},
    };
    for (const auto& c : cases)
        EXPECT_EQ(lostReactionToStore(c.after, c.spin, c.edited, c.stored), c.expected) << c.what;
    // With the flag false the first argument is returned, with it true the second.
    EXPECT_EQ(spinValueToStore<std::uint16_t>(0, 1, false), 0);
    EXPECT_EQ(spinValueToStore<std::uint16_t>(0, 1, true), 1);
}

}  // namespace
