/*
 * Rules for the editors of system tags. They form a tag's name under the system prefix, map stored
 * group ids and reaction codes to what the drop-downs show, and write the editors' choices back
 * into value, command and tag-list records. Each store returns whether the record changed.
 */
#include "SystemTagRules.h"

#include "Recipients.h"

namespace telmara {

namespace {

constexpr int kReactionCount = 4;  // rsrDoNotSendReply .. rsrSendInAnyCase

}  // namespace

QString systemTagNameInSystem(const QString& name)
{
    // The prefix and the name are joined with a dot.
    return QLatin1String(kSystemTagPrefix) + QLatin1Char('.') + name;
}

int shownGroupId(const Recipients& recipients, int storedId)
{
    // An id with no group shows as the empty group; the stored id is not changed.
    return recipients.HaveSuchAbonentGroupID(storedId) ? storedId : kEmptyGroupId;
}

int actionsWhenIndex(const TSystemValueRec& value)
{
    return value.Options2.contains(TTagOption2::toDoActionsAlways) ? 1 : 0;
}

bool storeSystemValueOptions(TSystemValueRec& value, bool doNotSaveToDb, int actionsWhen)
{
    // Copies taken before setting the bits let the function report whether either option set
    // changed.
    const TTagOptions options = value.Options;
    const TTagOptions2 options2 = value.Options2;
    value.Options.set(TTagOption::toDoNotSaveToDB, doNotSaveToDb);
    value.Options2.set(TTagOption2::toDoActionsAlways, actionsWhen == 1);
    return value.Options != options || value.Options2 != options2;
}

int resultReactionIndex(TResultSendReaction reaction)
{
    // A code of 4 or more shows no selection (-1).
    const int index = static_cast<int>(reaction);
    return index < kReactionCount ? index : -1;
}

bool storeSystemCommandChoice(TSystemCommandRec& command, int groupId, int reactionIndex)
{
    // The group is always stored. The reaction is stored only for positions 0..3, so -1 from an
    // empty drop-down keeps the stored reaction.
    bool changed = command.AcceptGroup != groupId;
    command.AcceptGroup = groupId;
    if (reactionIndex >= 0 && reactionIndex < kReactionCount) {
        const auto reaction = static_cast<TResultSendReaction>(reactionIndex);
        changed = changed || command.CommandSendReaction != reaction;
        command.CommandSendReaction = reaction;
    }
    return changed;
}

bool storeSystemTagsAskGroup(TSystemTags& tags, int groupId)
{
    if (tags.AskGroup == groupId) return false;
    tags.AskGroup = groupId;
    return true;
}

}  // namespace telmara
