/*
 * Tests the rules for modem strings: naming checks on add and edit, the button and caption
 * helpers, edits of system strings, renames that rewrite references in actions, refused deletes
 * and the cap on user strings. The ModemStrings fixture builds a configuration tree through
 * TreeTest and seeds two user strings. Each test then calls the functions under test against that
 * configuration. It reads the results back through the same string lists and action lists.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"
#include "TreeTestSupport.h"
#include "model/ModemStringRules.h"
#include "model/TagNames.h"

using namespace telmara;
using telmara::testing::TreeTest;

namespace {

// User strings "a" and "Total"; device Pump with value Level on the first channel, the
// variable t1, the task Night and a built-in system value, each able to carry actions.
class ModemStrings : public TreeTest {
protected:
    // The first channel is set to Modbus RTU master before the device Pump is made on it.
    // systemValue is the first ntSystemValue found under fSystemTags and stays null if there is
    // none, which the rename test catches with ASSERT_NE.
    ModemStrings()
    {
        setProtocol(firstChannel(), TProtocol::protocolModbusRTUmaster);
        level = value(device(firstChannel(), "Pump"), "Level");
        t1 = variable(config.fVariables, "t1");
        night = task("Night");
        // nextWithin keeps the walk inside the fSystemTags subtree.
        for (TreeNode* n = config.fSystemTags; n; n = n->nextWithin(config.fSystemTags))
            if (n->is(TNodeType::ntSystemValue)) {
                systemValue = n;
                break;
            }
        // Row 0 is "a" and row 1 is "Total"; the tests below address strings by these indices.
        users().push_back({"a", "first"});
        users().push_back({"Total", "0"});
    }

    // These return references into the fStrings node data, so pushes made through them are seen by
    // the functions under test.
    TModemStringsArray& users() { return config.fStrings->dataAs<TModemStrings>()->UserStrings; }
    TModemStringsArray& systems()
    {
        return config.fStrings->dataAs<TModemStrings>()->SystemStrings;
    }
    // A system value keeps its actions in its TSystemValueRec; any other owner is reached through
    // actionsOf.
    SchedEventActions& actions(TreeNode* node)
    {
        if (auto* v = node->dataAs<TSystemValueRec>()) return v->Actions;
        return actionsOf(node);
    }

    TreeNode* level = nullptr;
    TreeNode* t1 = nullptr;
    TreeNode* night = nullptr;
    TreeNode* systemValue = nullptr;
};

// One naming case: strId -1 adds a string, any other value edits that row, and an empty message
// means the name is accepted.
struct NameCase {
    const char* label;
    int strId;  // -1: adding
    QString typed;
    QString message;  // empty: accepted
};

// Lets gtest print a case by its label.
void PrintTo(const NameCase& c, std::ostream* os)
{
    *os << c.label;
}

class StringNameChecks : public ModemStrings, public ::testing::WithParamInterface<NameCase> {};

// The snapshot taken after the extra names are pushed lets a refused call be checked to leave the
// list unchanged. An accepted call must store the trimmed name in the last row when adding, or in
// row strId when editing.
TEST_P(StringNameChecks, RefuseInOrderAndLeaveTheListAsItWas)
{
    const NameCase& c = GetParam();
    // Names from a file that the dialog would refuse today.
    users().push_back({"x-y", ""});
    users().push_back({"_sys_old", ""});
    const TModemStringsArray before = users();
    const ModemStringOutcome out = c.strId < 0 ? addUserString(config, c.typed, "v")
                                               : editUserString(config, c.strId, c.typed, "v");
    EXPECT_EQ(out.message, c.message);
    EXPECT_EQ(out.done, c.message.isEmpty());
    if (!out.done) {
        EXPECT_EQ(users(), before);
        return;
    }
    // For an add, the new string is expected at the end of the list.
    const std::size_t row = c.strId < 0 ? users().size() - 1 : std::size_t(c.strId);
    if (c.strId < 0) {
        EXPECT_EQ(users().size(), before.size() + 1);
    }
    EXPECT_EQ(users()[row].Name, c.typed.trimmed());
    EXPECT_EQ(users()[row].Value, "v");
}

const QString kReserved = "_SYS_ string names are reserved for system use.";
const QString kEmpty = "String name not defined.";
// The cases fix the order of checks. "_SYS_OLD" duplicates the stored "_sys_old" but gets
// kReserved, so the reserved check comes first. "X-Y" duplicates "x-y" and gets the duplicate
// message, so the identifier rule runs last. Editing row 1 to "TOTAL" passes because a row does
// not clash with itself.
const QString kIdentifier =
    "Invalid identifier \"%1\". Only letters, \"space\", underscore and numbers can be used "
    "in the identifier.";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    UserStrings, StringNameChecks,
    ::testing::Values(
        NameCase{"AddTrimmed", -1, "  new one ", {}},
        NameCase{"ReservedAnyCase", -1, " _sys_x", kReserved},
        NameCase{"ReservedOnEdit", 0, "_SYS_", kReserved},
        NameCase{"ReservedBeforeDuplicate", -1, "_SYS_OLD", kReserved},
        NameCase{"Empty", -1, "   ", kEmpty},
        NameCase{"DuplicateIgnoringCase", -1, "TOTAL",
                 "String with the name TOTAL already exists."},
        NameCase{"DuplicateOfAnotherRowOnEdit", 0, " total ",
                 "String with the name total already exists."},
        NameCase{"OwnRowIsNoDuplicate", 1, "TOTAL", {}},
        NameCase{"IdentifierRuleAfterTheStringRules", -1, "a-b", kIdentifier.arg("a-b")},
        NameCase{"DuplicateBeforeIdentifierRule", -1, "X-Y",
                 "String with the name X-Y already exists."},
        NameCase{"UnicodeLettersAccepted", 0, "Привет мир", {}}),
    [](const auto& info) { return std::string(info.param.label); });
// clang-format on

TEST_F(ModemStrings, ButtonsAndCaptionsFollowTheList)
{
    // The first child of fStrings holds the system list and the last child holds the user list.
    // fStrings itself and a device value map to no list.
    const ModemStringList sys = modemStringListOf(*config.fStrings->firstChild());
    const ModemStringList usr = modemStringListOf(*config.fStrings->lastChild());
    EXPECT_TRUE(sys.isSystemStrings);
    EXPECT_EQ(sys.list, &systems());
    EXPECT_FALSE(usr.isSystemStrings);
    EXPECT_EQ(usr.list, &users());
    EXPECT_EQ(modemStringListOf(*config.fStrings).list, nullptr);
    EXPECT_EQ(modemStringListOf(*level).list, nullptr);

    struct Case {
        bool system, focused, add, edit, remove;
    };
    // System lists never offer add or remove, and their edit needs focus. User lists always offer
    // add, and need focus for edit and remove.
    for (const Case& c :
         {Case{true, false, false, false, false}, Case{true, true, false, true, false},
          Case{false, false, true, false, false}, Case{false, true, true, true, true}}) {
        const ModemStringButtons b = modemStringButtons(c.system, c.focused);
        EXPECT_EQ(b.add, c.add);
        EXPECT_EQ(b.edit, c.edit);
        EXPECT_EQ(b.remove, c.remove);
    }
    EXPECT_EQ(stringDialogCaption(true), "Adding a new string to the configuration");
    EXPECT_EQ(stringDialogCaption(false), "Change string");
}

// Only known system names have a shipped value; any other name, user names included, gives an
// empty string.
TEST_F(ModemStrings, SystemStringKeepsItsNameAndShowsItsShippedValue)
{
    EXPECT_EQ(systemStringInitialValue("_SYS_VALUE_NA"), "N/A");
    EXPECT_EQ(systemStringInitialValue("_SYS_VALUE_UNAUTHORIZED"), "?");
    EXPECT_EQ(systemStringInitialValue("_SYS_UNKNOWN"), "");
    EXPECT_EQ(systemStringInitialValue("a"), "");

    // The row is looked up by name rather than by a fixed position.
    int na = -1;
    for (std::size_t i = 0; i < systems().size(); ++i)
        if (systems()[i].Name == "_SYS_VALUE_NA") na = int(i);
    ASSERT_GE(na, 0);
    EXPECT_TRUE(editSystemString(config, na, "n/d").done);
    EXPECT_EQ(systems()[std::size_t(na)].Name, "_SYS_VALUE_NA");
    EXPECT_EQ(systems()[std::size_t(na)].Value, "n/d");
    // The shipped value stays the hint after the change.
    EXPECT_EQ(systemStringInitialValue("_SYS_VALUE_NA"), "N/A");
    // An index equal to the list size is out of range and refused.
    EXPECT_FALSE(editSystemString(config, int(systems().size()), "x").done);
}

TEST_F(ModemStrings, RenameRewritesEveryActionThatRefersToTheString)
{
    // Every text field that can hold a reference, in the actions of every kind of owner.
    const QString ref = "[STR.a]";
    TSchedEventAction cond;
    cond.ActionType = TTaskType::tsSendMessageToGroup;
    cond.UseCondition = true;
    cond.WhatToCompare = ref;
    cond.Comparation = 6;  // between: both operands are used
    cond.CompareWithVal1 = ref;
    cond.CompareWithVal2 = ref;
    cond.SecondCondition = 1;
    cond.WhatToCompare2 = ref;
    cond.Comparation2 = 7;
    cond.CompareWithVal3 = ref;
    cond.CompareWithVal4 = ref;
    // Only the exact reference is rewritten. "[str.ab]" names another string, and "[a]" is a short
    // form that is not this string.
    cond.AlarmText = "got " + ref + " and [str.ab] [a]";
    TSchedEventAction setString;
    setString.ActionType = TTaskType::tsSetString;
    setString.TagToSet = ref;
    setString.ValueToSet = "x" + ref;
    TSchedEventAction setVariable = setString;
    setVariable.ActionType = TTaskType::tsSetVariable;
    TSchedEventAction setOutput;
    setOutput.ActionType = TTaskType::tsSetOutput;
    setOutput.OutputToSet = ref;
    setOutput.ValueToSet = ref;
    TSchedEventAction command;
    command.ActionType = TTaskType::tsExecCommand;
    command.CommandName = ref;
    TSchedEventAction parse;
    parse.ActionType = TTaskType::tsParseString;
    parse.StringTagToParse = ref;
    parse.NumVariableToSet = ref;
    TSchedEventAction ussd;
    ussd.ActionType = TTaskType::tsSendUSSD;
    ussd.ValueToSet = ref;

    // The owners cover a device value, a variable, a task and a system value, so each action store
    // is exercised.
    const std::vector<TreeNode*> owners{level, t1, night, systemValue};
    for (TreeNode* owner : owners) {
        ASSERT_NE(owner, nullptr);
        for (const auto& a : {cond, setString, setVariable, setOutput, command, parse, ussd})
            actions(owner).append(a);
    }

    // " b " is trimmed to "b", and every reference to "a" must follow the rename.
    ASSERT_TRUE(editUserString(config, 0, " b ", "second").done);
    EXPECT_EQ(users()[0].Name, "b");
    EXPECT_EQ(users()[0].Value, "second");

    // A rewritten reference uses the lowercase prefix, so "[STR.a]" becomes "[str.b]".
    const QString now = "[str.b]";
    for (TreeNode* owner : owners) {
        SCOPED_TRACE(owner->caption().toStdString());
        SchedEventActions& list = actions(owner);
        ASSERT_EQ(list.size(), 7);
        const TSchedEventAction& c = list[0];
        for (const QString& f : {c.WhatToCompare, c.CompareWithVal1, c.CompareWithVal2,
                                 c.WhatToCompare2, c.CompareWithVal3, c.CompareWithVal4})
            EXPECT_EQ(f, now);
        // Another string and a short reference in another context are not this string.
        EXPECT_EQ(c.AlarmText, "got [str.b] and [str.ab] [a]");
        for (int i : {1, 2}) {
            EXPECT_EQ(list[i].TagToSet, now);
            EXPECT_EQ(list[i].ValueToSet, "x" + now);
        }
        EXPECT_EQ(list[3].OutputToSet, now);
        EXPECT_EQ(list[3].ValueToSet, now);
        EXPECT_EQ(list[4].CommandName, now);
        EXPECT_EQ(list[5].StringTagToParse, now);
        EXPECT_EQ(list[5].NumVariableToSet, now);
        EXPECT_EQ(list[6].ValueToSet, now);
    }
    // The renamed string is now the one the references name: it cannot be deleted.
    EXPECT_FALSE(deleteUserString(config, 0).done);
}

// Keeping the same name changes only the value, and the reference text stays as it was.
TEST_F(ModemStrings, EditWithUnchangedOrRefusedNameRewritesNothing)
{
    message(night, "[str.a] [str.Total]");
    EXPECT_TRUE(editUserString(config, 0, "a", "changed").done);
    EXPECT_EQ(users()[0].Value, "changed");
    EXPECT_EQ(firstText(night), "[str.a] [str.Total]");

    // A duplicate or empty name is refused before any reference is touched.
    EXPECT_FALSE(editUserString(config, 0, "total", "x").done);
    EXPECT_FALSE(editUserString(config, 0, "", "x").done);
    EXPECT_EQ(firstText(night), "[str.a] [str.Total]");
    EXPECT_EQ(users()[0], (TModemString{"a", "changed"}));

    // With two rows, both 2 and -1 are out of range.
    EXPECT_FALSE(editUserString(config, 2, "c", "x").done);
    EXPECT_FALSE(editUserString(config, -1, "c", "x").done);
}

TEST_F(ModemStrings, DeleteIsRefusedWithThePlacesThatUseTheString)
{
    EXPECT_EQ(deleteStringQuestion(), "Are you sure you want to delete the selected string?");
    // "[str.A]" still counts as a use of "a", because matching ignores case.
    message(night, "now [str.A]");
    message(t1, "[str.a] [str.Total]");
    message(level, "[a] [Total]");  // short forms in the device's context are no strings

    const QStringList places = userStringPlaces(config, 0);
    // Places read as section->node (reference), with t1 listed before Night.
    EXPECT_EQ(places, QStringList({"Variables->t1 (str.a)", "Scheduled tasks->Night (str.a)"}));
    const ModemStringOutcome out = deleteUserString(config, 0);
    EXPECT_FALSE(out.done);
    // The refusal joins the places with CRLF after a header line that names the string.
    EXPECT_EQ(out.message,
              "String \"a\" can not be deleted because it is used in the following nodes:\r\n"
              "Variables->t1 (str.a)\r\nScheduled tasks->Night (str.a)");
    EXPECT_EQ(users().size(), 2u);

    // Once no action refers to "a", the delete succeeds.
    actions(night) = SchedEventActions();
    actions(t1) = SchedEventActions();
    ASSERT_TRUE(deleteUserString(config, 0).done);
    ASSERT_EQ(users().size(), 1u);
    EXPECT_EQ(users()[0].Name, "Total");
    // After the delete only row 0 remains, so index 1 is out of range.
    EXPECT_FALSE(deleteUserString(config, 1).done);
}

// A row with an empty name has no places, even while other strings are referenced, and deleting it
// leaves those references alone.
TEST_F(ModemStrings, UnnamedStringIsNotBlockedByOtherStringsReferences)
{
    users().push_back({"", "from a file"});
    message(night, "[str.a]");
    EXPECT_TRUE(userStringPlaces(config, 2).isEmpty());
    EXPECT_TRUE(deleteUserString(config, 2).done);
    EXPECT_EQ(firstText(night), "[str.a]");
}

TEST_F(ModemStrings, NoMoreThanTheDocumentCanHold)
{
    users().clear();
    // Each name is unique, so every add passes the naming rules until the cap is reached.
    for (int i = 0; i < kMaxUserStrings - 1; ++i)
        ASSERT_TRUE(addUserString(config, QString("s%1").arg(i), {}).done) << i;
    EXPECT_TRUE(userStringAddRefusal(config).isEmpty());
    EXPECT_TRUE(addUserString(config, "last", {}).done);
    const QString cap = "No more than 255 user strings can be defined.";
    // At the cap the refusal text, which names 255, is returned both by userStringAddRefusal and
    // by a further add.
    EXPECT_EQ(userStringAddRefusal(config), cap);
    const ModemStringOutcome out = addUserString(config, "one more", {});
    EXPECT_FALSE(out.done);
    EXPECT_EQ(out.message, cap);
    EXPECT_EQ(int(users().size()), kMaxUserStrings);
    // Changing a string at the cap is still allowed.
    EXPECT_TRUE(editUserString(config, 0, "first", "v").done);
}

}  // namespace
