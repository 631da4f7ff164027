#pragma once
// Rules of event actions as the action panels apply them: the choices they offer, the
// defaults of a new action, what a change of action type does, and the encodings of the
// condition, message and string-conversion options.

#include <QString>
#include <QStringList>
#include <vector>

#include "Actions.h"

namespace telmara {

class TreeNode;

// The action list that the node's record owns (values, SNMP values, variables, system
// values, pins and tasks); null for any other node.
SchedEventActions* actionsOfNode(const TreeNode* node);

// The eight operator texts, in operator-index order.
QStringList comparisonOperatorTexts();
// "Not used", "AND", "OR", in `SecondCondition` order.
QStringList secondConditionTexts();
// The receivers choices, in `msgReceivers` order.
QStringList messageReceiverTexts();

struct ActionTypeItem {
    TTaskType type;
    const char* text;  // source text for translation
};
// The action types in the order the type choice lists them.
const std::vector<ActionTypeItem>& actionTypeItems();
// The position of `type` in that list, or -1 for a type that is not offered.
int actionTypeItemIndex(TTaskType type);

// The page of fields that an action type uses.
enum class ActionPage { Message, SetVariable, SetOutput, Command, Parse, Ussd, Task, Empty };
ActionPage actionPageFor(TTaskType type);

// True when an operator index takes a second operand ("between", "out of").
bool takesSecondOperand(std::uint8_t comparation);

// Why a new action cannot be added, or empty when it can.
QString actionAddRefusal(const SchedEventActions& actions);

// Appends an action with the defaults of a new action of `owner` (a tag, pin or task
// node). Returns null, adding nothing, when the owner already has the most actions a
// document can hold; `refusal` (when given) then receives the message to show.
TSchedEventAction* appendNewAction(SchedEventActions& actions, const TreeNode& owner,
                                   QString* refusal = nullptr);

// The defaults of a new action of `owner`.
void applyNewActionDefaults(TSchedEventAction& action, const TreeNode& owner);

// The user picked `type` in the type choice: the action takes the type, and "Leading edge
// only" follows it (set for every type but the two that set a tag to a value).
void chooseActionType(TSchedEventAction& action, TTaskType type);

// The three "Send via" channels as the message page shows them; other bits are kept.
void setSendBy(TSchedEventAction& action, bool sms, bool email, bool telegram);

// How the string-to-number conversion picks its substring.
enum class SubstringChoice { First, Last, Chosen };
struct ParseChoices {
    bool afterSubstring = true;  // else before it
    SubstringChoice position = SubstringChoice::First;
    bool isInteger = false;
};
// The options byte rebuilt from scratch from the page's choices.
TParseStringOptions parseOptionsFrom(const ParseChoices& choices);
// The choices that the page shows for a stored options byte.
ParseChoices parseChoicesOf(TParseStringOptions options);
// The chosen-substring number as stored from the spin: below 1 is 0, above a byte is 255.
std::uint8_t chosenSubstringNumber(int spinValue);
constexpr int kMinChosenSubstring = 1;
constexpr int kMaxChosenSubstring = 127;

// True when both actions hold the same stored content (the panel reference is ignored).
bool sameActionContent(const TSchedEventAction& a, const TSchedEventAction& b);

}  // namespace telmara
