/*
 * Tests the GSM page's rules for what gets stored and what is enabled. PIN and network code
 * entries are trimmed, stored only when complete, and replaced by a default when blank; a nullopt
 * result means nothing is stored yet. gsmEnabling is checked over a table of registration, modem,
 * GPRS and custom flags. The radio access technology items are checked against their codes in both
 * directions, with out-of-range values giving no item.
 */
#include <gtest/gtest.h>

#include <optional>

#include "QtPrinters.h"
#include "model/GsmSettingsRules.h"
#include "model/ProgramDefaults.h"

using namespace telmara;

namespace {

// One typed entry and what should be stored from it.
struct EntryCase {
    const char* entry;
    const char* stored;  // nullptr: nothing is stored
};

// Names each parameterised case in gtest output by its typed entry.
void PrintTo(const EntryCase& c, std::ostream* os)
{
    *os << '"' << c.entry << '"';
}

// Turns a null stored text into nullopt, so a case can expect that nothing is stored.
std::optional<QString> expected(const EntryCase& c)
{
    if (!c.stored) return std::nullopt;
    return QString::fromLatin1(c.stored);
}

class PinToStore : public ::testing::TestWithParam<EntryCase> {};

TEST_P(PinToStore, StoresOnlyACompletePinAndTheDefaultForABlankField)
{
    EXPECT_EQ(pinCodeToStore(QString::fromLatin1(GetParam().entry)), expected(GetParam()));
}

// Four and eight digits are kept, with surrounding spaces trimmed; blank or all-space entries
// store the default, and short, long, spaced or non-digit entries store nothing.
INSTANTIATE_TEST_SUITE_P(
    Entries, PinToStore,
    ::testing::Values(EntryCase{"1234", "1234"}, EntryCase{"12345678", "12345678"},
                      EntryCase{" 4321 ", "4321"}, EntryCase{"", kDefaultPinCode},
                      EntryCase{"    ", kDefaultPinCode},
                      // Never padded into another PIN while the user is still typing.
                      EntryCase{"1", nullptr}, EntryCase{"123", nullptr},
                      EntryCase{"1 3 ", nullptr}, EntryCase{"123456789", nullptr},
                      EntryCase{"12a4", nullptr}));

TEST(PinToStore, DefaultIsFourDigits)
{
    // The default's digits are not fixed here; the test checks only that it is four digits long.
    const QString pin = pinCodeToStore({}).value_or(QString());
    ASSERT_EQ(pin.size(), 4);
    for (const QChar c : pin) EXPECT_TRUE(c.isDigit()) << pin.toStdString();
}

class NetworkCodeToStore : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NetworkCodeToStore, StoresFiveOrSixDigitsAndNeverBlank)
{
    EXPECT_EQ(networkCodeToStore(QString::fromLatin1(GetParam().entry)), expected(GetParam()));
}

// A blank network code stores "00000"; four or seven digits or a dash store nothing.
INSTANTIATE_TEST_SUITE_P(Entries, NetworkCodeToStore,
                         ::testing::Values(EntryCase{"25002", "25002"},
                                           EntryCase{" 250021 ", "250021"}, EntryCase{"", "00000"},
                                           EntryCase{"   ", "00000"}, EntryCase{"2500", nullptr},
                                           EntryCase{"2500211", nullptr},
                                           EntryCase{"250-02", nullptr}));

// The four inputs come first, then the five expected enabled states.
struct EnablingCase {
    bool automatic, modem, gprs, custom;
    bool code, search, group, accessPoint, geolocation;
};

TEST(GsmEnabling, FollowsRegistrationModemAndGprs)
{
    // In these rows the access point is enabled only where both GPRS and custom are set.
    const EnablingCase cases[] = {
        // Automatic registration: no code and no search, even with a modem.
        {true, true, true, true, false, false, true, true, true},
        // Manual: the code always, the search only with a modem.
        {false, false, true, false, true, false, true, false, true},
        {false, true, true, false, true, true, true, false, true},
        // GPRS off: the group, the access point and geolocation go, whatever else is set.
        {false, true, false, true, true, true, false, false, false},
        {true, false, false, false, false, false, false, false, false},
    };
    for (const EnablingCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.automatic << c.modem << c.gprs << c.custom);
        // The trace prints the four inputs so a failing row can be identified.
        const GsmEnabling on = gsmEnabling(c.automatic, c.modem, c.gprs, c.custom);
        EXPECT_EQ(on.networkCode, c.code);
        EXPECT_EQ(on.networkSearch, c.search);
        EXPECT_EQ(on.gprsGroup, c.group);
        EXPECT_EQ(on.accessPoint, c.accessPoint);
        EXPECT_EQ(on.geolocation, c.geolocation);
    }
}

TEST(RatChoices, ItemsFollowTheCodesAndUnknownCodesShowNothing)
{
    // The texts are tied to item positions 0 to 3.
    const QStringList items = ratItemTexts();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0], "2G and 3G, 3G preferred");
    EXPECT_EQ(items[1], "2G and 3G, 2G preferred");
    EXPECT_EQ(items[2], "2G only");
    EXPECT_EQ(items[3], "3G only");
    // Each known code maps to an item index and back to the same code.
    for (const TRAT rat : {TRAT::ratDualPrefer3g, TRAT::ratDualPrefer2g, TRAT::rat2G, TRAT::rat3G})
        EXPECT_EQ(ratAt(ratItemIndex(rat)), rat);
    // Codes 4 and 255 have no item and give -1, and indexes -1 and 4 give no code.
    EXPECT_EQ(ratItemIndex(static_cast<TRAT>(4)), -1);
    EXPECT_EQ(ratItemIndex(static_cast<TRAT>(255)), -1);
    EXPECT_EQ(ratAt(-1), std::nullopt);
    EXPECT_EQ(ratAt(4), std::nullopt);
}

}  // namespace
