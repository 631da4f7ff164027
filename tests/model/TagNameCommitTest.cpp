/*
 * Checks commitTagName, which validates text typed into a name or alias field against a
 * NameFieldRule. When the text is accepted, it stores it in the record, updates the tree caption
 * if the field is the name, and rewrites bracketed references to the old text in alarm texts. The
 * fixture builds a small tree and plants references in three message texts, so each test reads a
 * rewrite, or its absence, there. Refused and unchanged commits must leave record, caption and
 * texts as they were. The outcome also tells the caller whether the edit field should be put back
 * to the stored text.
 */
#include <gtest/gtest.h>

#include "NameTestTree.h"
#include "QtPrinters.h"
#include "model/TagNameCommit.h"

using namespace telmara;
using telmara::testing::NameTestTree;
using Status = NameCommitOutcome::Status;

namespace {

// Alarm text of the given action of a node; that action must exist.
QString text(TreeNode* node, int action = 0)
{
    return NameTestTree::actionsOf(node)[action].AlarmText;
}

// Returns a reference into the record, so a test can pass it as the field to commit or overwrite
// it directly. A node that is neither a device nor a device tag is taken to be a variable.
QString& nameOf(TreeNode* node)
{
    if (auto* d = node->dataAs<TBasicDevice>()) return d->Name;
    if (auto* v = node->dataAs<TDeviceTag>()) return v->Name;
    return node->dataAs<TVariableRec>()->Name;
}

// Alias of a device tag or variable, else the alias of the node's pin.
QString& aliasOf(TreeNode* node)
{
    if (auto* v = node->dataAs<TDeviceTag>()) return v->Alias;
    if (auto* v = node->dataAs<TVariableRec>()) return v->Alias;
    return node->pin()->Alias;
}

// Pump and Tank on the first channel, Boiler on a second channel; references to all of
// them in the actions of Tank's value, so that every rewrite (or its absence) shows there.
class NameCommit : public ::testing::Test {
protected:
    NameCommit()
    {
        pump = t.addDevice(QStringLiteral("Pump"));
        tank = t.addDevice(QStringLiteral("Tank"));
        level = t.addValue(pump, QStringLiteral("Level"), QStringLiteral("lvl"));
        flow = t.addValue(pump, QStringLiteral("Flow"));
        tankLevel = t.addValue(tank, QStringLiteral("Level"));
        // Devices added after this land on a second channel, so Boiler is not on Pump's channel.
        t.channel = t.config.appendChannel();
        boiler = t.addDevice(QStringLiteral("Boiler"));
        // p1 belongs to Pump, while t1 and t3 sit in the variables branch. t3 only provides a name
        // to clash with.
        deviceVariable = t.addVariable(pump, QStringLiteral("p1"));
        variable = t.addVariable(t.config.fVariables, QStringLiteral("t1"));
        t.addVariable(t.config.fVariables, QStringLiteral("t3"));
        NameTestTree::addMessage(flow, kFlowText);
        NameTestTree::addMessage(tankLevel, kTankText);
        NameTestTree::addMessage(variable, kVariableText);
    }

    NameCommitOutcome commit(TreeNode* node, QString& field, const QString& typed,
                             const NameFieldRule& rule)
    {
        return commitTagName(t.config, *node, field, typed, rule);
    }

    void expectReferencesUntouched()
    {
        EXPECT_EQ(text(flow), kFlowText);
        EXPECT_EQ(text(tankLevel), kTankText);
        EXPECT_EQ(text(variable), kVariableText);
    }

    // Each text mixes short references, device-qualified ones in other letter cases, alias
    // references, references to other items and an empty pair of brackets.
    const QString kFlowText = QStringLiteral("[Level] [lvl] [pump.LEVEL] [Pump.lvl] [p1]");
    const QString kTankText = QStringLiteral("[Level] [PUMP.Level] [Pump.lvl] [Boiler.x] []");
    const QString kVariableText = QStringLiteral("[t1] [var.T1] [Pump.p1] [p1]");

    NameTestTree t;
    TreeNode *pump, *tank, *level, *flow, *tankLevel, *boiler, *deviceVariable, *variable;
};

TEST_F(NameCommit, DeviceRenameRewritesEveryFullReferenceToIt)
{
    const auto outcome = commit(pump, nameOf(pump), QStringLiteral("Well"), namerule::device);

    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_TRUE(outcome.captionChanged);
    EXPECT_EQ(nameOf(pump), QStringLiteral("Well"));
    EXPECT_EQ(pump->caption(), QStringLiteral("Well"));
    // Every Pump prefix is rewritten whatever its letter case, and the part after the dot is kept.
    // The short references [Level] and [lvl] name no device and stay.
    EXPECT_EQ(text(flow), QStringLiteral("[Level] [lvl] [Well.LEVEL] [Well.lvl] [p1]"));
    EXPECT_EQ(text(tankLevel), QStringLiteral("[Level] [Well.Level] [Well.lvl] [Boiler.x] []"));
    EXPECT_EQ(text(variable), QStringLiteral("[t1] [var.T1] [Well.p1] [p1]"));
}

TEST_F(NameCommit, ChangingOnlyTheLetterCaseOfADeviceIsARename)
{
    // Letter case alone differs, yet the commit counts as a rename and rewrites the prefixes.
    const auto outcome = commit(pump, nameOf(pump), QStringLiteral("PUMP"), namerule::device);

    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_EQ(text(tankLevel), QStringLiteral("[Level] [PUMP.Level] [PUMP.lvl] [Boiler.x] []"));
}

TEST_F(NameCommit, TagRenameClimbsToTheTagsOwnDevice)
{
    const auto outcome = commit(level, nameOf(level), QStringLiteral("Height"), namerule::tagName);

    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_EQ(level->caption(), QStringLiteral("Height"));
    // Short references change only in Pump's own actions; Tank's [Level] is its own value.
    EXPECT_EQ(text(flow), QStringLiteral("[Height] [lvl] [Pump.Height] [Pump.lvl] [p1]"));
    // "[PUMP.Level]" becomes "[Pump.Height]": both parts match regardless of letter case, and the
    // whole reference is written anew. Alias references such as [Pump.lvl] stay.
    EXPECT_EQ(text(tankLevel), QStringLiteral("[Level] [Pump.Height] [Pump.lvl] [Boiler.x] []"));
}

TEST_F(NameCommit, VariablePrefixIsItsDeviceOrVar)
{
    commit(deviceVariable, nameOf(deviceVariable), QStringLiteral("p2"), namerule::tagName);
    commit(variable, nameOf(variable), QStringLiteral("t2"), namerule::tagName);

    // The branch variable's prefix is var in any case, so "[var.T1]" becomes "[var.t2]". The
    // device variable takes Pump's prefix. Its short [p1] changes in Pump's own flow action, but
    // not in the branch variable's text.
    EXPECT_EQ(text(variable), QStringLiteral("[t2] [var.t2] [Pump.p2] [p1]"));
    EXPECT_EQ(text(flow), QStringLiteral("[Level] [lvl] [pump.LEVEL] [Pump.lvl] [p2]"));
}

TEST_F(NameCommit, AliasRenamedClearedAndGivenFirst)
{
    auto outcome = commit(level, aliasOf(level), QStringLiteral("low"), namerule::tagAlias);
    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_FALSE(outcome.captionChanged);
    EXPECT_EQ(aliasOf(level), QStringLiteral("low"));
    EXPECT_EQ(level->caption(), QStringLiteral("Level"));
    // Only the alias reference changes; the caption still shows the name.
    EXPECT_EQ(text(tankLevel), QStringLiteral("[Level] [PUMP.Level] [Pump.low] [Boiler.x] []"));

    // Clearing an alias or giving a first one stores the text and rewrites nothing: an
    // empty old or new text would turn "[Pump.low]" into "[Pump.]" or "[]" into "[x]".
    const QString before = text(tankLevel);
    outcome = commit(level, aliasOf(level), QString(), namerule::tagAlias);
    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_EQ(aliasOf(level), QString());
    outcome = commit(tankLevel, aliasOf(tankLevel), QStringLiteral("x"), namerule::tagAlias);
    EXPECT_EQ(outcome.status, Status::Committed);
    EXPECT_EQ(text(tankLevel), before);
}

TEST_F(NameCommit, TextAlreadyStoredIsNoCommit)
{
    // Even a name that today's checks refuse (a duplicate read from a file) stays silent.
    nameOf(flow) = QStringLiteral("Level");
    const auto outcome = commit(flow, nameOf(flow), QStringLiteral("Level"), namerule::tagName);
    EXPECT_EQ(outcome.status, Status::Unchanged);
    EXPECT_TRUE(outcome.message.isEmpty());
    EXPECT_FALSE(outcome.restoreField);
    // Typing the stored name with a leading space asks for the field to be restored, and no
    // reference changes.
    EXPECT_EQ(commit(pump, nameOf(pump), QStringLiteral(" Pump"), namerule::device).restoreField,
              true);
    expectReferencesUntouched();
}

// One refused edit: the node and field to edit, the rule, the typed text, the expected message and
// whether the field should be restored.
struct Refusal {
    const char* label;
    const char* node;  // "pump", "level", "variable", "command"
    bool alias;
    NameFieldRule rule;
    const char* typed;
    const char* message;
    bool restoreField;
};

// Lets gtest print a case as its label and typed text.
void PrintTo(const Refusal& r, std::ostream* os)
{
    *os << r.label << " \"" << r.typed << '"';
}

class NameRefused : public NameCommit, public ::testing::WithParamInterface<Refusal> {
protected:
    // Any other name, "command" included, falls back to the variable node.
    TreeNode* pick(const char* which)
    {
        const QString w = QString::fromLatin1(which);
        if (w == u"pump") return pump;
        if (w == u"level") return level;
        return variable;
    }
};

TEST_P(NameRefused, LeavesRecordCaptionAndReferences)
{
    const Refusal& c = GetParam();
    TreeNode* node = pick(c.node);
    QString& field = c.alias ? aliasOf(node) : nameOf(node);
    // Copies taken before the commit, so the checks after it can see whether anything was written.
    const QString storedBefore = field;
    const QString captionBefore = node->caption();

    const auto outcome = commit(node, field, QString::fromUtf8(c.typed), c.rule);

    EXPECT_EQ(outcome.status, Status::Refused);
    EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
    EXPECT_EQ(outcome.restoreField, c.restoreField);
    EXPECT_EQ(field, storedBefore);
    EXPECT_EQ(node->caption(), captionBefore);
    expectReferencesUntouched();
}

constexpr const char* kReserved =
    "You cannot use this identifier for a device because it is reserved";
constexpr const char* kSpecial = "Identificator must not contain special characters";
constexpr const char* kEmpty = "Identificator must not be empty";

// Format errors (a reserved word, a full stop, edge spaces) leave the field as typed. Empty text,
// duplicates and invalid identifiers ask for the field to be restored. Device duplicates are found
// across channels and letter case. An alias may not take a value's name. Test names come from each
// case's label.
INSTANTIATE_TEST_SUITE_P(
    Cases, NameRefused,
    ::testing::Values(
        Refusal{"var", "pump", false, namerule::device, "var", kReserved, false},
        Refusal{"Str", "pump", false, namerule::device, "Str", kReserved, false},
        Refusal{"GSM", "pump", false, namerule::device, "GSM", kReserved, false},
        Refusal{"sys", "pump", false, namerule::device, "sys", kReserved, false},
        Refusal{"System", "pump", false, namerule::device, "System", kReserved, false},
        Refusal{"fullStop", "pump", false, namerule::device, "Pump.1", kSpecial, false},
        Refusal{"spaces", "pump", false, namerule::device, " Well",
                "Identificator must not begin/end with spaces", false},
        Refusal{"emptyDevice", "pump", false, namerule::device, "  ", kEmpty, true},
        Refusal{"otherChannel", "pump", false, namerule::device, "Boiler",
                "Device name \"Boiler\" already exists", true},
        Refusal{"letterCase", "pump", false, namerule::device, "TANK",
                "Device name \"TANK\" already exists", true},
        Refusal{"hyphen", "level", false, namerule::tagName, "Pump-1",
                "Invalid identifier \"Pump-1\". Only letters, \"space\", underscore and "
                "numbers can be used in the identifier.",
                true},
        Refusal{"tagFullStop", "level", false, namerule::tagName, "Pump.1", kSpecial, false},
        Refusal{"sameDevice", "level", false, namerule::tagName, "Flow",
                "Already exists value with name \"Flow\".", true},
        Refusal{"aliasTakenByName", "level", true, namerule::tagAlias, "Flow",
                "Already exists value with name \"Flow\".", true},
        Refusal{"emptyName", "level", false, namerule::tagName, "", kEmpty, true},
        Refusal{"emptyCommandName", "level", false, namerule::commandName, " ", kEmpty, true},
        Refusal{"variableDuplicate", "variable", true, namerule::tagAlias, "t3",
                "Already exists variable with name \"t3\".", true}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(NameCommit, NamesOfOtherScopesAreFree)
{
    // Tank's value may share a name with Pump's, and letter case makes names differ.
    EXPECT_TRUE(commit(tankLevel, nameOf(tankLevel), QStringLiteral("Flow"), namerule::tagName)
                    .committed());
    EXPECT_TRUE(commit(flow, nameOf(flow), QStringLiteral("level"), namerule::tagName).committed());
    // "Boilers" is not "Boiler".
    EXPECT_TRUE(
        commit(pump, nameOf(pump), QStringLiteral("Boilers"), namerule::device).committed());
}

TEST_F(NameCommit, ClearedPinAliasKeepsTheStoredOne)
{
    // The pin comes from NameTestTree with Lamp as its stored alias.
    TreeNode* pin = t.useKa50InputPin(0, QStringLiteral("Lamp"));
    // A blank pin alias is not stored. The outcome is Unchanged and asks for the field to be put
    // back to Lamp.
    const auto outcome = commit(pin, aliasOf(pin), QStringLiteral(" "), namerule::pinAlias);
    EXPECT_EQ(outcome.status, Status::Unchanged);
    EXPECT_TRUE(outcome.restoreField);
    EXPECT_EQ(aliasOf(pin), QStringLiteral("Lamp"));
}

TEST_F(NameCommit, PinAliasRenameUsesTheSocketPrefix)
{
    TreeNode* pin = t.useKa50InputPin(0, QStringLiteral("Lamp"));
    // Pin references use this socket prefix instead of a device name.
    const QString socket = referencePrefix(*pin);
    ASSERT_FALSE(socket.isEmpty());
    // This becomes the variable's second action, read below with index 1. The lowercase "lamp"
    // still matches the alias Lamp.
    NameTestTree::addMessage(variable, QStringLiteral("[%1.lamp]").arg(socket));

    const QString caption = pin->caption();

    ASSERT_TRUE(commit(pin, aliasOf(pin), QStringLiteral("Bulb"), namerule::pinAlias).committed());

    EXPECT_EQ(text(variable, 1), QStringLiteral("[%1.Bulb]").arg(socket));
    EXPECT_EQ(pin->caption(), caption);  // the alias never sets the caption
}

}  // namespace
