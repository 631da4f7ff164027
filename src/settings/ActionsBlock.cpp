/*
 * Writes and reads an owner's list of actions in a document that is either human-readable or
 * binary, as human() reports. Each action holds an optional condition, a type, type-specific
 * details and then the condition's timing. Later fields depend on earlier ones: second operands on
 * the comparison, the second condition on SecondCondition, details on ActionType. Reading must
 * therefore follow the writing order exactly. A condition operand that names the owner itself is
 * written empty, and on reading OwnerReference restores it, building a tag's short reference only
 * when it is first needed.
 */
#include "ActionsBlock.h"

#include <algorithm>

#include "TagItemSupport.h"

namespace telmara {

namespace {

// What an empty "WhatToCompare" stands for. A tag's reference is built on first use: most
// conditions name their operand, and a load reads tens of thousands of tags.
class OwnerReference {
public:
    // Only a pointer is kept, so the reference must outlive this object.
    explicit OwnerReference(const QString& reference) : ready_(&reference) {}
    static OwnerReference ofTag(const QString& name)
    {
        OwnerReference owner;
        owner.tagName_ = &name;
        return owner;
    }

    const QString& get()
    {
        // The tag's reference is built on the first call; later calls return the cached copy.
        if (ready_ == nullptr) {
            built_ = shortTagReference(*tagName_);
            ready_ = &built_;
        }
        return *ready_;
    }

private:
    OwnerReference() = default;

    const QString* ready_ = nullptr;    // not owned
    const QString* tagName_ = nullptr;  // not owned
    QString built_;
};

bool hasSecondOperand(std::uint8_t comparation)
{
    // Comparisons coded above kLastSingleOperandComparation take a second value, which is written
    // and read only for them.
    return comparation > kLastSingleOperandComparation;
}

// Setting a variable or a string acts on every change; every other action only when its
// condition becomes true.
TExtraConditionOptions defaultExtraConditions(TTaskType type)
{
    // An empty option set.
    if (type == TTaskType::tsSetVariable || type == TTaskType::tsSetString) return {};
    return {TExtraConditionOption::ecoOnlyLeadingEdge};
}

void writeCondition(DocumentWriter& out, const TSchedEventAction& a, const QString& ownerRef)
{
    // An empty owner reference never matches, so then nothing is blanked.
    const bool selfReference = !ownerRef.isEmpty() && a.WhatToCompare == ownerRef;
    // The owner's own reference goes out as empty text; readCondition puts it back.
    out.writeText("WhatToCompare", selfReference ? QString() : a.WhatToCompare);
    out.writeUInt8("Comparation", a.Comparation);
    out.writeText("CompareWithVal1", a.CompareWithVal1);
    if (hasSecondOperand(a.Comparation)) out.writeText("CompareWithVal2", a.CompareWithVal2);
    out.writeUInt8("SecondCondition", a.SecondCondition);
    // Without a second condition its fields are skipped, and readCondition stops at the same
    // point.
    if (a.SecondCondition == 0) return;
    out.writeText("WhatToCompare2", a.WhatToCompare2);
    out.writeUInt8("Comparation2", a.Comparation2);
    out.writeText("CompareWithVal3", a.CompareWithVal3);
    if (hasSecondOperand(a.Comparation2)) out.writeText("CompareWithVal4", a.CompareWithVal4);
}

void writeDetails(const WriteContext& ctx, const TSchedEventAction& a, const QString& ownerName)
{
    DocumentWriter& out = ctx.out;
    switch (a.ActionType) {
        case TTaskType::tsSendMessageToGroup: {
            // The record keeps its id even when the group is gone: the editor shows the gap.
            std::int32_t group = a.AlarmGroup;
            out.writeText("AlarmText", a.AlarmText);
            out.writeUInt8("AlarmGroup", ctx.groupRefByte(group, ownerName, false));
            out.writeBool("SendImmediately", a.SendImmediately);
            out.writeUInt8("SendByOptions", a.sendByOption.toByte());
            out.writeUInt8("MessageReceivers", ord(a.msgReceivers));
            break;
        }
        case TTaskType::tsSetVariable:
        case TTaskType::tsSetString:
            out.writeText("TagToSet", a.TagToSet);
            out.writeText("ValueToSet", a.ValueToSet);
            break;
        case TTaskType::tsSetOutput:
            out.writeText("OutputToSet", a.OutputToSet);
            out.writeText("ValueToSet", a.ValueToSet);
            break;
        case TTaskType::tsExecCommand:
            out.writeText("CommandName", a.CommandName);
            break;
        case TTaskType::tsParseString:
            out.writeText("StringTagToParse", a.StringTagToParse);
            out.writeText("SubStringToSeek", a.SubStringToSeek);
            out.writeUInt8("ParseStringOptions", a.ParseStringOptions.toByte());
            out.writeUInt8("ChosenSubStringNr", a.ChosenSubStringNr);
            out.writeText("NumVariableToSet", a.NumVariableToSet);
            break;
        case TTaskType::tsSendUSSD:
            out.writeText("CommandName", a.CommandName);
            // The USSD text lives in ValueToSet, and a task's name lives in CommandName.
            out.writeText("USSD", a.ValueToSet);
            break;
        case TTaskType::tsExecuteTask:
            out.writeText("TaskName", a.CommandName);
            break;
        // Other types write an empty details element, which readDetails skips in the same way.
        default:
            break;
    }
}

void writeAction(const WriteContext& ctx, const TSchedEventAction& a, const QString& ownerRef,
                 const QString& ownerName)
{
    DocumentWriter& out = ctx.out;
    out.openElement("Action");
    out.writeBool("UseCondition", a.UseCondition);
    if (a.UseCondition) writeCondition(out, a, ownerRef);
    out.writeUInt8("ActionType", ord(a.ActionType));
    out.openElement("ActionDetails");
    writeDetails(ctx, a, ownerName);
    out.closeElement();
    // Timing is written only with a condition, matching readAction's early return.
    if (a.UseCondition) {
        out.writeUInt16("DelayCondition", a.DelayCondition);
        // The human form keeps only the leading-edge flag as a boolean; the binary form keeps the
        // whole option byte.
        if (out.human()) {
            out.writeBool("OnlyLeadingEdge", a.ExtraConditionOptions.contains(
                                                 TExtraConditionOption::ecoOnlyLeadingEdge));
        } else {
            out.writeUInt8("ExtraConditionOptions", a.ExtraConditionOptions.toByte());
        }
    }
    out.closeElement();
}

void readCondition(DocumentReader& in, TSchedEventAction& a, OwnerReference& owner)
{
    a.WhatToCompare = in.readText("WhatToCompare");
    // An empty operand stands for the owner itself.
    if (a.WhatToCompare.isEmpty()) a.WhatToCompare = owner.get();
    a.Comparation = in.readUInt8("Comparation");
    a.CompareWithVal1 = in.readText("CompareWithVal1");
    if (hasSecondOperand(a.Comparation)) a.CompareWithVal2 = in.readText("CompareWithVal2");
    a.SecondCondition = in.readUInt8("SecondCondition");
    if (a.SecondCondition == 0) return;
    a.WhatToCompare2 = in.readText("WhatToCompare2");
    a.Comparation2 = in.readUInt8("Comparation2");
    a.CompareWithVal3 = in.readText("CompareWithVal3");
    if (hasSecondOperand(a.Comparation2)) a.CompareWithVal4 = in.readText("CompareWithVal4");
}

void readDetails(DocumentReader& in, TSchedEventAction& a)
{
    switch (a.ActionType) {
        case TTaskType::tsSendMessageToGroup:
            a.AlarmText = in.readText("AlarmText");
            a.AlarmGroup = in.readUInt8("AlarmGroup");
            a.SendImmediately = in.readBool("SendImmediately");
            // 255 is passed as the default for SendByOptions.
            a.sendByOption = TSendByOptions::fromByte(in.readUInt8("SendByOptions", 255));
            a.msgReceivers = static_cast<TMessageReceivers>(in.readUInt8("MessageReceivers"));
            break;
        case TTaskType::tsSetVariable:
        case TTaskType::tsSetString:
            a.TagToSet = in.readText("TagToSet");
            a.ValueToSet = in.readText("ValueToSet");
            break;
        case TTaskType::tsSetOutput:
            a.OutputToSet = in.readText("OutputToSet");
            a.ValueToSet = in.readText("ValueToSet");
            break;
        case TTaskType::tsExecCommand:
            a.CommandName = in.readText("CommandName");
            break;
        case TTaskType::tsParseString:
            a.StringTagToParse = in.readText("StringTagToParse");
            a.SubStringToSeek = in.readText("SubStringToSeek");
            a.ParseStringOptions =
                TParseStringOptions::fromByte(in.readUInt8("ParseStringOptions"));
            a.ChosenSubStringNr = in.readUInt8("ChosenSubStringNr");
            a.NumVariableToSet = in.readText("NumVariableToSet");
            break;
        case TTaskType::tsSendUSSD:
            a.CommandName = in.readText("CommandName");
            a.ValueToSet = in.readText("USSD");
            break;
        case TTaskType::tsExecuteTask:
            a.CommandName = in.readText("TaskName");
            break;
        default:
            break;
    }
}

void readAction(DocumentReader& in, TSchedEventAction& a, OwnerReference& owner)
{
    a.UseCondition = in.readBool("UseCondition");
    if (a.UseCondition) readCondition(in, a, owner);
    a.ActionType = static_cast<TTaskType>(in.readUInt8("ActionType"));
    in.openElement();
    readDetails(in, a);
    in.closeElement();
    // The type's defaults stand when the action has no condition or the field is absent.
    const TExtraConditionOptions byType = defaultExtraConditions(a.ActionType);
    a.ExtraConditionOptions = byType;
    if (!a.UseCondition) return;
    a.DelayCondition = in.readUInt16("DelayCondition");
    if (in.human()) {
        // Read as a number with the type's default; only its lowest bit becomes the option byte.
        // For tsSetVariable the default is 0, so leading edge stays off.
        const std::uint8_t leading = in.readUInt8("OnlyLeadingEdge", byType.toByte());
        a.ExtraConditionOptions = TExtraConditionOptions::fromByte(leading & 1);
    } else {
        a.ExtraConditionOptions = TExtraConditionOptions::fromByte(
            in.readUInt8("ExtraConditionOptions", byType.toByte()));
    }
}

void readActionList(ReadContext& ctx, SchedEventActions& actions, OwnerReference& owner)
{
    DocumentReader& in = ctx.in;
    // Previous contents are dropped before reading.
    actions.clear();
    // A human document may leave the element empty when there are no actions; the list then stays
    // empty.
    if (in.human() && !in.hasChildElements()) return;
    in.openElement();
    const int count = in.readCount("ActionsNumber", {"Action"}, true);
    actions.reserve(count);
    for (int i = 0; i < count; ++i) {
        TSchedEventAction& a = actions.append();
        in.openElement();
        readAction(in, a, owner);
        in.closeElement();
    }
    in.closeElement();
}

}  // namespace

void writeActions(WriteContext& ctx, const SchedEventActions& actions,
                  const QString& ownerFullReference, const QString& ownerName)
{
    // The count is written as one byte, so it first passes checkedCount against
    // kMaxActionsPerOwner.
    const std::size_t count =
        checkedCount(static_cast<std::size_t>(actions.size()), kMaxActionsPerOwner, ownerName,
                     QStringLiteral("actions"));
    ctx.out.openElement("Actions");
    ctx.out.writeBinaryUInt8("ActionsNumber", static_cast<std::uint8_t>(count));
    for (const auto& action : actions) writeAction(ctx, *action, ownerFullReference, ownerName);
    ctx.out.closeElement();
}

void readActions(ReadContext& ctx, SchedEventActions& actions, const QString& ownerReference)
{
    // The two entry points differ only in the owner reference: given as is here, built from the
    // tag name on demand in readTagActions.
    OwnerReference owner(ownerReference);
    readActionList(ctx, actions, owner);
}

void readTagActions(ReadContext& ctx, SchedEventActions& actions, const QString& tagName)
{
    OwnerReference owner = OwnerReference::ofTag(tagName);
    readActionList(ctx, actions, owner);
}

}  // namespace telmara
