/*
 * Checks the name checks in TagNames. checkForBadCharactersInName throws a UserError carrying the
 * message of the first rule a name breaks. isValidTagIdentifier accepts letters of any script,
 * spaces, underscores and the digits 0 to 9. IsTagNameExists looks for a clash among the names and
 * aliases of one scope and can report the reason through a sink. The later tests build devices,
 * values, variables and GPIO pins with NameTestTree.
 */
#include <gtest/gtest.h>

#include "NameTestTree.h"
#include "model/ModelError.h"
#include "model/TagNames.h"

using namespace telmara;
using telmara::testing::NameTestTree;

namespace {

struct BadCharacterCase {
    const char* name;
    bool isDevice;
    const char* error;  // null when the name is accepted
};

class BadCharacters : public ::testing::TestWithParam<BadCharacterCase> {};

// A null error means the name must pass. Otherwise the call must throw, and its message must be
// exactly the expected one.
TEST_P(BadCharacters, RaisesTheFirstFailingRule)
{
    const auto& c = GetParam();
    const QString name = QString::fromUtf8(c.name);
    if (!c.error) {
        EXPECT_NO_THROW(checkForBadCharactersInName(name, c.isDevice));
        return;
    }
    try {
        checkForBadCharactersInName(name, c.isDevice);
        FAIL() << "accepted " << c.name;
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(c.error));
    }
}

constexpr const char* kEmpty = "Identificator must not be empty";
constexpr const char* kSpaces = "Identificator must not begin/end with spaces";
constexpr const char* kSpecial = "Identificator must not contain special characters";
constexpr const char* kReserved =
    "You cannot use this identifier for a device because it is reserved";

// Hyphens, square brackets, caret, underscore and backquote pass this check. Full stops, commas,
// equals and at signs, braces and U+00BF fail it. Reserved words apply only to devices and match
// in any letter case, but only as a whole name, so "Systems", "ext9" and "gps 2" pass.
INSTANTIATE_TEST_SUITE_P(
    Names, BadCharacters,
    ::testing::Values(
        BadCharacterCase{"", false, kEmpty}, BadCharacterCase{" Pump", false, kSpaces},
        BadCharacterCase{"Pump ", true, kSpaces}, BadCharacterCase{"Pump-1", false, nullptr},
        BadCharacterCase{"Pump.1", false, kSpecial}, BadCharacterCase{"a,b", false, kSpecial},
        BadCharacterCase{"a=b", false, kSpecial}, BadCharacterCase{"a@b", false, kSpecial},
        BadCharacterCase{"{a}", false, kSpecial},
        BadCharacterCase{"a\xC2\xBF", false, kSpecial},  // U+00BF
        BadCharacterCase{"[x]^_`", false, nullptr}, BadCharacterCase{"Насос Ё", true, nullptr},
        BadCharacterCase{"System", true, kReserved}, BadCharacterCase{"SyStEm", true, kReserved},
        BadCharacterCase{"VAR", true, kReserved}, BadCharacterCase{"var", false, nullptr},
        BadCharacterCase{"Systems", true, nullptr},
        // Socket names of every model, in any letter case, would make "[gps.X]"
        // name a pin and a device alike.
        BadCharacterCase{"gps", true, kReserved}, BadCharacterCase{"EXT1", true, kReserved},
        BadCharacterCase{"Gpio", true, kReserved}, BadCharacterCase{"gpo", true, kReserved},
        BadCharacterCase{"OnBoard", true, kReserved}, BadCharacterCase{"gps", false, nullptr},
        BadCharacterCase{"ext9", true, nullptr}, BadCharacterCase{"gps 2", true, nullptr}));

struct IdentifierCase {
    const char* name;
    bool valid;
};

class TagIdentifier : public ::testing::TestWithParam<IdentifierCase> {};

TEST_P(TagIdentifier, AcceptsLettersOfAnyScriptAndTheDigitsZeroToNine)
{
    const auto& c = GetParam();
    EXPECT_EQ(isValidTagIdentifier(QString::fromUtf8(c.name)), c.valid) << c.name;
}

// Only the ASCII digits count. Superscripts, circled and Roman numerals, fractions and the digits
// of other scripts are refused, as are a hyphen, a full stop and a tab.
INSTANTIATE_TEST_SUITE_P(
    Identifiers, TagIdentifier,
    ::testing::Values(IdentifierCase{"Pump 1_a", true}, IdentifierCase{"0123456789", true},
                      IdentifierCase{"Насос Ё", true}, IdentifierCase{"Größe", true},
                      IdentifierCase{"水泵", true},
                      IdentifierCase{"Pump\xE2\x81\xB5", false},  // superscript five
                      IdentifierCase{"Pump\xE2\x91\xA0", false},  // circled one
                      IdentifierCase{"Pump\xC2\xBD", false},      // vulgar fraction one half
                      IdentifierCase{"Pump\xE2\x85\xA2", false},  // Roman numeral three
                      IdentifierCase{"Pump\xD9\xA3", false},      // Arabic-Indic three
                      IdentifierCase{"Pump\xEF\xBC\x93", false},  // fullwidth three
                      IdentifierCase{"Pump-1", false}, IdentifierCase{"a.b", false},
                      IdentifierCase{"a\tb", false}));

TEST(TagNameExists, ScopeIsTheDeviceAndCaseMatters)
{
    NameTestTree t;
    auto* pump = t.addDevice(QStringLiteral("Pump"));
    auto* tank = t.addDevice(QStringLiteral("Tank"));
    auto* level = t.addValue(pump, QStringLiteral("Level"), QStringLiteral("Niveau"));

    // Aliases clash like names, and the typed text is trimmed first. The device itself and its
    // child both stand for Pump's scope.
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("Level"), nullptr, pump));
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("  Niveau "), nullptr, pump->firstChild()));
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("level"), nullptr, pump));
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("Level"), level, pump));  // renaming itself
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("Level"), nullptr, tank));
    // An empty name never clashes.
    EXPECT_FALSE(IsTagNameExists(QString(), nullptr, pump));
}

TEST(TagNameExists, ReportsWhichItemHoldsTheName)
{
    NameTestTree t;
    auto* pump = t.addDevice(QStringLiteral("Pump"));
    t.addValue(pump, QStringLiteral("Level"), QStringLiteral("Niveau"));
    QStringList messages;
    // The sink collects one reason per clash. An invalid identifier also counts as taken and is
    // reported. A valid free name reports nothing.
    const NameErrorSink sink = [&](const QString& m) { messages.append(m); };

    EXPECT_TRUE(IsTagNameExists(QStringLiteral("Niveau"), nullptr, pump, sink));
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("Pump-1"), nullptr, pump, sink));
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("Уровень 2"), nullptr, pump, sink));
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Already exists value with alias \"Niveau\"."),
                           QStringLiteral("Invalid identifier \"Pump-1\". Only letters, "
                                          "\"space\", underscore and numbers can be used in the "
                                          "identifier.")}));
}

TEST(TagNameExists, VariablesBranchIsItsOwnScope)
{
    NameTestTree t;
    auto* pump = t.addDevice(QStringLiteral("Pump"));
    // t1 sits under Pump's child and t2 in the variables branch. Each is found only in its own
    // scope.
    t.addVariable(pump->firstChild(), QStringLiteral("t1"));
    t.addVariable(t.config.fVariables, QStringLiteral("t2"));

    EXPECT_TRUE(IsTagNameExists(QStringLiteral("t1"), nullptr, pump->firstChild()));
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("t1"), nullptr, t.config.fVariables));
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("t2"), nullptr, t.config.fVariables));
}

TEST(TagNameExists, ReleasesTheAliasOfAnUnusedPin)
{
    NameTestTree t;
    t.useKa50InputPin(0);
    auto& gpio = t.config.gpioSettings()->gpio;
    gpio[1].Alias = QStringLiteral("Lamp");  // unused pin
    gpio[0].Alias = QStringLiteral("Door");  // input pin, shown in the tree

    // Checking against the GPIO folder clears the stored alias of the unused pin, so "Lamp" is
    // free and its alias is left empty.
    EXPECT_FALSE(IsTagNameExists(QStringLiteral("Lamp"), nullptr, t.config.fGPIOSettings));
    EXPECT_TRUE(gpio[1].Alias.isEmpty());
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("Door"), nullptr, t.config.fGPIOSettings));
    // The alias of the pin shown in the tree stays taken, and so does "Input4".
    EXPECT_TRUE(IsTagNameExists(QStringLiteral("Input4"), nullptr, t.config.fGPIOSettings));
}

}  // namespace
