/*
 * Applies the rules of the action panels to the Actions.h types: the translated texts of the
 * choices, the table of offered action types, the page each type uses, the limit and defaults for
 * a new action, and conversion between stored string-parse options and the page's choices.
 * appendNewAction checks actionAddRefusal before appending anything and then calls
 * applyNewActionDefaults, which uses the owner node to name its own tag in the default condition.
 * Apart from the type table, built once on first use, no state is kept.
 */
#include "ActionRules.h"

#include <QCoreApplication>
#include <algorithm>

#include "GpioRecords.h"
#include "TagRecords.h"
#include "TreeNode.h"

namespace telmara {

namespace {

// Every text is looked up in the one context "TfrmSchedEventAction"; a text without a translation
// comes back unchanged.
QString translated(const char* text)
{
    return QCoreApplication::translate("TfrmSchedEventAction", text);
}

// Keeps the given order, since the panels use a text's position in the list as the stored value.
QStringList translatedList(std::initializer_list<const char*> texts)
{
    QStringList list;
    for (const char* t : texts) list << translated(t);
    return list;
}

// The name by which the actions of a tag refer to the tag itself; empty for a pin that is
// neither input nor output.
QString ownReferenceName(const TreeNode& owner)
{
    // Record kinds are tried in this order and the first that matches gives the name.
    if (const auto* tag = owner.dataAs<TDeviceTag>()) return tag->Name;
    if (const auto* var = owner.dataAs<TVariableRec>()) return var->Name;
    if (const auto* sys = owner.dataAs<TSystemValueRec>()) return sys->Name;
    // A pin's name depends on how it is configured: the input name or the output name.
    if (const TPinConfig* pin = owner.pin()) {
        if (pin->selectedConfig == TGPIOConfigType::gpioInput) return pin->NameAsInput;
        if (pin->selectedConfig == TGPIOConfigType::gpioOutput) return pin->NameAsOutput;
    }
    return {};
}

bool isPinNode(const TreeNode& node)
{
    return node.is(TNodeType::ntInput) || node.is(TNodeType::ntOutput);
}

}  // namespace

// The returned pointer points into the node's record, so it is valid only as long as that record
// is. Null as well when the node's data is not the record its type expects.
SchedEventActions* actionsOfNode(const TreeNode* node)
{
    if (!node) return nullptr;
    switch (node->type()) {
        case TNodeType::ntValue:
            // A value node may hold either a device value record or an SNMP value record.
            if (auto* v = node->dataAs<TValueRec>()) return &v->Actions;
            if (auto* s = node->dataAs<TSNMPValue>()) return &s->Actions;
            return nullptr;
        case TNodeType::ntVariable:
            if (auto* v = node->dataAs<TVariableRec>()) return &v->Actions;
            return nullptr;
        case TNodeType::ntSystemValue:
            if (auto* v = node->dataAs<TSystemValueRec>()) return &v->Actions;
            return nullptr;
        case TNodeType::ntTask:
            if (auto* t = node->dataAs<TTask>()) return &t->Actions;
            return nullptr;
        case TNodeType::ntInput:
        case TNodeType::ntOutput:
            if (TPinConfig* pin = node->pin()) return &pin->Actions;
            return nullptr;
        default:
            return nullptr;
    }
}

QStringList comparisonOperatorTexts()
{
    // Indexes 6 and 7 ("between", "out of") are above kLastSingleOperandComparation and take a
    // second operand.
    return translatedList({"=", "<>", ">", ">=", "<", "<=", "between", "out of"});
}

QStringList secondConditionTexts()
{
    return translatedList({"Not used", "AND", "OR"});
}

QStringList messageReceiverTexts()
{
    return translatedList(
        {"Subscriber group", "Initiator or subscriber group", "Initiator and subscriber group"});
}

const std::vector<ActionTypeItem>& actionTypeItems()
{
    // Built once on first call; the texts are untranslated sources, and a type's position here is
    // its index in the type choice.
    static const std::vector<ActionTypeItem> items = {
        {TTaskType::tsSendMessageToGroup, "Send a message to a group of subscribers"},
        {TTaskType::tsSetVariable, "Set variable value"},
        {TTaskType::tsSetString, "Set value to string"},
        {TTaskType::tsSetOutput, "Set output"},
        {TTaskType::tsExecCommand, "Execute command"},
        {TTaskType::tsParseString, "Convert string to number"},
        {TTaskType::tsSendUSSD, "Send USSD command"},
        {TTaskType::tsReboot, "Reboot modem"},
        {TTaskType::tsWebServer, "Connect to Web server"},
        {TTaskType::tsExecuteTask, "Execute task"},
    };
    return items;
}

int actionTypeItemIndex(TTaskType type)
{
    const auto& items = actionTypeItems();
    // Linear search; a type not in the table, such as tsUnknown, gives -1.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].type == type) return static_cast<int>(i);
    return -1;
}

ActionPage actionPageFor(TTaskType type)
{
    switch (type) {
        case TTaskType::tsSendMessageToGroup:
            return ActionPage::Message;
        case TTaskType::tsSetVariable:
        case TTaskType::tsSetString:
            return ActionPage::SetVariable;
        case TTaskType::tsSetOutput:
            return ActionPage::SetOutput;
        case TTaskType::tsExecCommand:
            return ActionPage::Command;
        case TTaskType::tsParseString:
            return ActionPage::Parse;
        case TTaskType::tsSendUSSD:
            return ActionPage::Ussd;
        case TTaskType::tsExecuteTask:
            return ActionPage::Task;
        // tsReboot and tsWebServer are offered in the type list but reach this default and get the
        // empty page.
        default:
            return ActionPage::Empty;
    }
}

bool takesSecondOperand(std::uint8_t comparation)
{
    // E.g. 5 ("<=") gives false and 6 ("between") gives true.
    return comparation > kLastSingleOperandComparation;
}

QString actionAddRefusal(const SchedEventActions& actions)
{
    // E.g. 254 actions give an empty result and 255 give the message with 255 filled in.
    if (actions.size() < kMaxActionsPerOwner) return {};
    return translated("No more than %1 actions can be added.").arg(kMaxActionsPerOwner);
}

TSchedEventAction* appendNewAction(SchedEventActions& actions, const TreeNode& owner,
                                   QString* refusal)
{
    // Nothing is appended on refusal, and `refusal` is written only when the caller passed one.
    const QString why = actionAddRefusal(actions);
    if (!why.isEmpty()) {
        if (refusal) *refusal = why;
        return nullptr;
    }
    TSchedEventAction& action = actions.append();
    applyNewActionDefaults(action, owner);
    return &action;
}

void applyNewActionDefaults(TSchedEventAction& action, const TreeNode& owner)
{
    // Defaults are built in a fresh action and assigned whole, so no field of the previous content
    // survives.
    TSchedEventAction defaults;
    defaults.ActionType = TTaskType::tsSendMessageToGroup;
    defaults.AlarmGroup = 1;
    defaults.sendByOption = TSendByOptions::fromByte(255);
    defaults.msgReceivers = TMessageReceivers::mrAbgroup;
    defaults.ExtraConditionOptions = {TExtraConditionOption::ecoOnlyLeadingEdge};
    // Tasks get no condition; a tag or pin owner compares itself, e.g. a variable "Temp" gets
    // UseCondition, WhatToCompare "[Temp]" and CompareWithVal1 "0".
    if (!owner.is(TNodeType::ntTask)) {
        const QString name = ownReferenceName(owner);
        // A pin that is neither input nor output has no name to compare yet.
        defaults.UseCondition = !(isPinNode(owner) && name.isEmpty());
        defaults.WhatToCompare =
            defaults.UseCondition ? QStringLiteral("[%1]").arg(name) : QString();
        defaults.CompareWithVal1 = QStringLiteral("0");
    }
    // The panel reference is saved and restored around the assignment, so a panel already editing
    // this action stays attached.
    void* form = action.form;
    action = defaults;
    action.form = form;
}

void chooseActionType(TSchedEventAction& action, TTaskType type)
{
    // Only the type and the leading-edge flag change; all other fields keep their content.
    action.ActionType = type;
    const bool setsValue = type == TTaskType::tsSetVariable || type == TTaskType::tsSetString;
    // E.g. tsSetVariable clears "Leading edge only" and tsSetOutput sets it.
    action.ExtraConditionOptions.set(TExtraConditionOption::ecoOnlyLeadingEdge, !setsValue);
}

void setSendBy(TSchedEventAction& action, bool sms, bool email, bool telegram)
{
    action.sendByOption.set(TSendByOption::sboBySms, sms);
    action.sendByOption.set(TSendByOption::sboByEmail, email);
    action.sendByOption.set(TSendByOption::sboByTelegram, telegram);
}

TParseStringOptions parseOptionsFrom(const ParseChoices& choices)
{
    // Starts from an empty set: exactly one of after/before, exactly one of last/chosen/first, and
    // the integer flag when wanted.
    TParseStringOptions options;
    options.insert(choices.afterSubstring ? TParseStringOption::psoAfterSubString
                                          : TParseStringOption::psoBeforeSubString);
    switch (choices.position) {
        case SubstringChoice::Last:
            options.insert(TParseStringOption::psoLastSubString);
            break;
        case SubstringChoice::Chosen:
            options.insert(TParseStringOption::psoChosenSubstring);
            break;
        case SubstringChoice::First:
            options.insert(TParseStringOption::psoFirstSubString);
            break;
    }
    if (choices.isInteger) options.insert(TParseStringOption::psoIsInteger);
    return options;
}

ParseChoices parseChoicesOf(TParseStringOptions options)
{
    ParseChoices choices;
    // Without the after flag the page shows "before".
    choices.afterSubstring = options.contains(TParseStringOption::psoAfterSubString);
    // When several position flags are stored, last wins over chosen and chosen over first; a
    // stored byte with none shows "first".
    if (options.contains(TParseStringOption::psoLastSubString))
        choices.position = SubstringChoice::Last;
    else if (options.contains(TParseStringOption::psoChosenSubstring))
        choices.position = SubstringChoice::Chosen;
    else
        choices.position = SubstringChoice::First;
    choices.isInteger = options.contains(TParseStringOption::psoIsInteger);
    return choices;
}

std::uint8_t chosenSubstringNumber(int spinValue)
{
    // E.g. -3 and 0 give 0, 7 gives 7, and 300 gives 255.
    if (spinValue < 1) return 0;
    return static_cast<std::uint8_t>(std::min(spinValue, 255));
}

bool sameActionContent(const TSchedEventAction& a, const TSchedEventAction& b)
{
    // Every stored field but `form` is compared; a field added to TSchedEventAction and left out
    // here would make actions differing only in it compare equal.
    return a.UseCondition == b.UseCondition && a.WhatToCompare == b.WhatToCompare &&
           a.Comparation == b.Comparation && a.CompareWithVal1 == b.CompareWithVal1 &&
           a.CompareWithVal2 == b.CompareWithVal2 && a.SecondCondition == b.SecondCondition &&
           a.WhatToCompare2 == b.WhatToCompare2 && a.Comparation2 == b.Comparation2 &&
           a.CompareWithVal3 == b.CompareWithVal3 && a.CompareWithVal4 == b.CompareWithVal4 &&
           a.DelayCondition == b.DelayCondition && a.ActionType == b.ActionType &&
           a.AlarmText == b.AlarmText && a.SendImmediately == b.SendImmediately &&
           a.AlarmGroup == b.AlarmGroup && a.TagToSet == b.TagToSet &&
           a.OutputToSet == b.OutputToSet && a.ValueToSet == b.ValueToSet &&
           a.CommandName == b.CommandName && a.ExtraConditionOptions == b.ExtraConditionOptions &&
           a.StringTagToParse == b.StringTagToParse && a.SubStringToSeek == b.SubStringToSeek &&
           a.ParseStringOptions == b.ParseStringOptions &&
           a.ChosenSubStringNr == b.ChosenSubStringNr && a.NumVariableToSet == b.NumVariableToSet &&
           a.sendByOption == b.sendByOption && a.msgReceivers == b.msgReceivers;
}

}  // namespace telmara
