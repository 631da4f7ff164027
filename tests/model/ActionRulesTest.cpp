/*
 * Checks the action rules against a test tree. It covers what a new action holds for each kind of
 * owner, the cap on actions per owner, and the action types with their editor pages and list
 * indices. It also covers the operator and condition lists, how the send-by and parse-option bits
 * are packed, how two actions are compared, and which tree nodes own an action list. The TEST_F
 * cases build nodes through TreeTest helpers on the fixture's config. The plain TEST cases call
 * the free functions on bare TSchedEventAction values.
 */
#include "model/ActionRules.h"

#include <gtest/gtest.h>

#include "TreeTestSupport.h"
#include "model/GpioRecords.h"
#include "model/PinLayouts.h"

namespace telmara::testing {
namespace {

// Adds to TreeTest a way to get one GPIO pin node in a chosen state, used by the pin-naming test.
class ActionRulesTest : public TreeTest {
protected:
    // Each call replaces the GPIO settings of the fixture's config, then walks folder, first
    // child, first child to reach pin 0. For gpioInput and gpioNotUse that folder is the inputs
    // folder; for gpioOutput it is the outputs folder.
    TreeNode* pinNode(TGPIOConfigType state)
    {
        const bool output = state == TGPIOConfigType::gpioOutput;
        auto gpio = buildGpioSettings(TModemModel::TModem_KA50_ZEL);
        // Only input or output is stored before the settings are installed. So gpioNotUse is
        // installed as input, which puts the node under the inputs folder, and is set on the
        // record only afterwards.
        gpio->gpio[0].selectedConfig =
            output ? TGPIOConfigType::gpioOutput : TGPIOConfigType::gpioInput;
        // The two uses get different names so the test can see which one a new action picks up.
        gpio->gpio[0].NameAsInput = QStringLiteral("Door");
        gpio->gpio[0].NameAsOutput = QStringLiteral("Lamp");
        config.replaceGpioSettings(std::move(gpio));
        TreeNode* folder = output ? config.fGPIOOutputs : config.fGPIOInputs;
        TreeNode* pin = folder->firstChild()->firstChild();
        // The pin's record may change state while its node still shows it.
        pin->pin()->selectedConfig = state;
        return pin;
    }
};

TEST_F(ActionRulesTest, NewActionOfATagComparesTheTagWithZeroAndMessagesAllSubscribers)
{
    // Level is a value of device Pump on the first channel, so its new action compares the tag by
    // its bracketed caption.
    TreeNode* level = value(valuesOf(device(firstChannel(), "Pump")), "Level");
    SchedEventActions& actions = actionsOf(level);
    TSchedEventAction* a = appendNewAction(actions, *level);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->UseCondition);
    EXPECT_EQ(a->WhatToCompare, "[Level]");
    // Comparation 0 is the first entry of comparisonOperatorTexts, "=", so the default condition
    // reads [Level] = 0.
    EXPECT_EQ(a->Comparation, 0);
    EXPECT_EQ(a->CompareWithVal1, "0");
    EXPECT_TRUE(a->CompareWithVal2.isEmpty());
    EXPECT_EQ(a->SecondCondition, 0);
    EXPECT_EQ(a->DelayCondition, 0);
    EXPECT_FALSE(a->SendImmediately);
    // The options must equal the one-element set, so no option other than leading edge may be set.
    EXPECT_EQ(a->ExtraConditionOptions,
              TExtraConditionOptions{TExtraConditionOption::ecoOnlyLeadingEdge});
    EXPECT_EQ(a->ActionType, TTaskType::tsSendMessageToGroup);
    EXPECT_EQ(a->AlarmGroup, 1);
    // The send-by byte is compared whole here; the SendBy test further down traces how its low
    // bits are set.
    EXPECT_EQ(a->sendByOption.toByte(), 255);
    EXPECT_EQ(a->msgReceivers, TMessageReceivers::mrAbgroup);
    // Appending adds exactly one entry to the owner's list.
    EXPECT_EQ(actions.size(), 1);
}

TEST_F(ActionRulesTest, NewActionOfATaskHasNoCondition)
{
    // A task has nothing to compare, so the condition is off and both compared texts stay empty.
    // The action type, leading edge, alarm group and send-by still match a tag's defaults.
    TreeNode* night = task("Night");
    TSchedEventAction* a = appendNewAction(actionsOf(night), *night);
    ASSERT_NE(a, nullptr);
    EXPECT_FALSE(a->UseCondition);
    EXPECT_TRUE(a->WhatToCompare.isEmpty());
    EXPECT_TRUE(a->CompareWithVal1.isEmpty());
    EXPECT_EQ(a->ActionType, TTaskType::tsSendMessageToGroup);
    EXPECT_TRUE(a->ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge));
    EXPECT_EQ(a->AlarmGroup, 1);
    EXPECT_EQ(a->sendByOption.toByte(), 255);
}

TEST_F(ActionRulesTest, NewActionOfAPinNamesThePinByItsCurrentUse)
{
    struct Case {
        TGPIOConfigType config;
        bool condition;
        const char* compared;
    };
    // Each case builds its pin afresh through pinNode. An input pin is compared under its input
    // name and an output pin under its output name. An unused pin gets no condition and an empty
    // compare text.
    for (const Case& c : {Case{TGPIOConfigType::gpioInput, true, "[Door]"},
                          Case{TGPIOConfigType::gpioOutput, true, "[Lamp]"},
                          Case{TGPIOConfigType::gpioNotUse, false, ""}}) {
        TreeNode* pin = pinNode(c.config);
        SchedEventActions* actions = actionsOfNode(pin);
        ASSERT_NE(actions, nullptr);
        TSchedEventAction* a = appendNewAction(*actions, *pin);
        ASSERT_NE(a, nullptr);
        // The config value is streamed so a failing case names itself.
        EXPECT_EQ(a->UseCondition, c.condition) << int(c.config);
        EXPECT_EQ(a->WhatToCompare, c.compared) << int(c.config);
    }
}

// Fills the owner up to kMaxActionsPerOwner, then checks three things about one more append: it
// returns null, leaves the size unchanged, and writes the refusal text into the optional
// out-parameter.
TEST_F(ActionRulesTest, TheActionAfterTheLastOneADocumentCanCountIsRefused)
{
    TreeNode* level = value(valuesOf(device(firstChannel(), "Pump")), "Level");
    SchedEventActions& actions = actionsOf(level);
    for (int i = 0; i < kMaxActionsPerOwner; ++i)
        ASSERT_NE(appendNewAction(actions, *level), nullptr);
    QString refusal;
    EXPECT_EQ(appendNewAction(actions, *level, &refusal), nullptr);
    EXPECT_EQ(actions.size(), kMaxActionsPerOwner);
    EXPECT_EQ(refusal, "No more than 255 actions can be added.");
}

// Each action starts with no options, so the test sees only what chooseActionType adds. That is
// leading edge for every listed type except tsSetVariable and tsSetString.
TEST(ActionTypeChoice, LeadingEdgeFollowsTheChosenType)
{
    for (const ActionTypeItem& item : actionTypeItems()) {
        TSchedEventAction a;
        a.ExtraConditionOptions = {};
        chooseActionType(a, item.type);
        EXPECT_EQ(a.ActionType, item.type);
        const bool setsValue =
            item.type == TTaskType::tsSetVariable || item.type == TTaskType::tsSetString;
        EXPECT_EQ(a.ExtraConditionOptions.contains(TExtraConditionOption::ecoOnlyLeadingEdge),
                  !setsValue)
            << item.text;
    }
}

TEST(ActionTypeChoice, OffersTenTypesInTheirOrderWithTheirPages)
{
    struct Row {
        TTaskType type;
        ActionPage page;
    };
    // The row order is the list order, so actionTypeItemIndex(tsSetOutput) is 3. SetVariable and
    // SetString share one page, and Reboot and WebServer both get the empty page.
    const Row rows[] = {
        {TTaskType::tsSendMessageToGroup, ActionPage::Message},
        {TTaskType::tsSetVariable, ActionPage::SetVariable},
        {TTaskType::tsSetString, ActionPage::SetVariable},
        {TTaskType::tsSetOutput, ActionPage::SetOutput},
        {TTaskType::tsExecCommand, ActionPage::Command},
        {TTaskType::tsParseString, ActionPage::Parse},
        {TTaskType::tsSendUSSD, ActionPage::Ussd},
        {TTaskType::tsReboot, ActionPage::Empty},
        {TTaskType::tsWebServer, ActionPage::Empty},
        {TTaskType::tsExecuteTask, ActionPage::Task},
    };
    ASSERT_EQ(actionTypeItems().size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        EXPECT_EQ(actionTypeItems()[i].type, rows[i].type);
        EXPECT_EQ(actionPageFor(rows[i].type), rows[i].page);
        EXPECT_EQ(actionTypeItemIndex(rows[i].type), static_cast<int>(i));
    }
    // Types that are not in the list get index -1: tsUnknown, and a cast 42. An unknown type's
    // page falls back to Empty.
    EXPECT_EQ(actionTypeItemIndex(TTaskType::tsUnknown), -1);
    EXPECT_EQ(actionTypeItemIndex(static_cast<TTaskType>(42)), -1);
    EXPECT_EQ(actionPageFor(static_cast<TTaskType>(42)), ActionPage::Empty);
}

TEST(ActionLists, OperatorsAndSecondConditionTexts)
{
    EXPECT_EQ(comparisonOperatorTexts(),
              (QStringList{"=", "<>", ">", ">=", "<", "<=", "between", "out of"}));
    EXPECT_EQ(secondConditionTexts(), (QStringList{"Not used", "AND", "OR"}));
    EXPECT_EQ(messageReceiverTexts().size(), 3);
    // Operators 6 and 7, "between" and "out of", are the only ones taking a second operand, which
    // is what op > 5 encodes.
    for (std::uint8_t op = 0; op < 8; ++op) EXPECT_EQ(takesSecondOperand(op), op > 5) << op;
}

TEST(SendBy, SetsTheThreeChannelsAndKeepsOtherBits)
{
    TSchedEventAction a;
    a.sendByOption = TSendByOptions::fromByte(0b1111'0000);
    // Worked bits: from 0b1111'0000, the call (true, false, true) sets bits 0 and 2, giving
    // 0b1111'0101. Then (false, true, false) clears those two and sets bit 1, giving 0b1111'0010.
    // The high nibble is kept throughout.
    setSendBy(a, true, false, true);
    EXPECT_EQ(a.sendByOption.toByte(), 0b1111'0101);
    setSendBy(a, false, true, false);
    EXPECT_EQ(a.sendByOption.toByte(), 0b1111'0010);
}

TEST(ParseOptions, ChoicesAndStoredBitsMapBothWays)
{
    struct Case {
        ParseChoices choices;
        std::uint8_t bits;
    };
    // From the table, afterSubstring true sets bit 0 and false sets bit 1; First, Last and Chosen
    // set bits 2, 3 and 4; isInteger sets bit 5. For example, {true, Last, true} is bits 0, 3 and
    // 5, that is 0b10'1001. The final 0xC5 has bits 0, 2, 6 and 7, so its round trip keeps only
    // 0x05.
    const Case cases[] = {
        {{true, SubstringChoice::First, false}, 0b00'0101},
        {{false, SubstringChoice::First, false}, 0b00'0110},
        {{true, SubstringChoice::Last, true}, 0b10'1001},
        {{false, SubstringChoice::Chosen, false}, 0b01'0010},
        {{true, SubstringChoice::Chosen, true}, 0b11'0001},
    };
    // Every case is checked both ways: choices to byte, then the byte back to the same three
    // choices.
    for (const Case& c : cases) {
        EXPECT_EQ(parseOptionsFrom(c.choices).toByte(), c.bits) << int(c.bits);
        const ParseChoices back = parseChoicesOf(TParseStringOptions::fromByte(c.bits));
        EXPECT_EQ(back.afterSubstring, c.choices.afterSubstring) << int(c.bits);
        EXPECT_EQ(back.position, c.choices.position) << int(c.bits);
        EXPECT_EQ(back.isInteger, c.choices.isInteger) << int(c.bits);
    }
    // "Last" wins over "chosen" when a document sets both; no bit 0 shows "before".
    const ParseChoices both = parseChoicesOf(TParseStringOptions::fromByte(0b01'1000));
    EXPECT_EQ(both.position, SubstringChoice::Last);
    EXPECT_FALSE(both.afterSubstring);
    // Rebuilding from the choices drops bits the page does not show.
    EXPECT_EQ(parseOptionsFrom(parseChoicesOf(TParseStringOptions::fromByte(0xC5))).toByte(), 0x05);
}

TEST(ParseOptions, ChosenSubstringNumberFromTheSpin)
{
    // The spin value is clamped into 0..255: -3 gives 0, 300 gives 255, and values in range pass
    // through.
    EXPECT_EQ(chosenSubstringNumber(-3), 0);
    EXPECT_EQ(chosenSubstringNumber(0), 0);
    EXPECT_EQ(chosenSubstringNumber(1), 1);
    EXPECT_EQ(chosenSubstringNumber(127), 127);
    EXPECT_EQ(chosenSubstringNumber(300), 255);
}

TEST(ActionContent, EveryStoredFieldCountsAndThePanelReferenceDoesNot)
{
    TSchedEventAction a;
    TSchedEventAction b;
    // Only b gets a form pointer, yet a and b compare equal, so that pointer is outside the
    // compared content.
    int panel = 0;
    b.form = &panel;
    EXPECT_TRUE(sameActionContent(a, b));
    b.ChosenSubStringNr = 3;
    EXPECT_FALSE(sameActionContent(a, b));
    // Copying a back into b before each edit means only the one edited field differs.
    b = a;
    b.NumVariableToSet = "[x]";
    EXPECT_FALSE(sameActionContent(a, b));
    b = a;
    b.msgReceivers = TMessageReceivers::mrInitiatorAndAbGroup;
    EXPECT_FALSE(sameActionContent(a, b));
}

TEST_F(ActionRulesTest, ActionsOfEveryOwnerKind)
{
    TreeNode* pump = device(firstChannel(), "Pump");
    TreeNode* level = value(valuesOf(pump), "Level");
    TreeNode* t1 = variable(config.fVariables, "t1");
    TreeNode* night = task("Night");
    // Values, variables and tasks each own a list, and actionsOfNode returns the very object the
    // fixture's actionsOf reaches.
    EXPECT_EQ(actionsOfNode(level), &actionsOf(level));
    EXPECT_EQ(actionsOfNode(t1), &actionsOf(t1));
    EXPECT_EQ(actionsOfNode(night), &actionsOf(night));
    // The system value is the first child of the first child of the system values folder.
    EXPECT_NE(actionsOfNode(config.systemValuesFolder()->firstChild()->firstChild()), nullptr);
    // Devices, commands and a null node own no action list, so each gives nullptr.
    EXPECT_EQ(actionsOfNode(pump), nullptr);
    EXPECT_EQ(actionsOfNode(command(commandsOf(pump), "Start")), nullptr);
    EXPECT_EQ(actionsOfNode(nullptr), nullptr);
}

}  // namespace
}  // namespace telmara::testing
