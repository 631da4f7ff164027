/*
 * Keeps the delivery-way priorities as an ordered list that the editor can reorder and write back.
 * The list is read from the three stored priority codes, dropping unknown ones. The move functions
 * reorder it in place and return the selection's new position. storePriorities writes a full list
 * back and reports a change. resetPriorities reuses storePriorities with the default order.
 */
#include "MessageDeliveryRules.h"

#include <iterator>
#include <utility>

#include "SettingsRecords.h"

namespace telmara {

namespace {

bool isKnownWay(std::uint8_t code)
{
    // Only the three single-bit codes count; zero or a combined code such as 3 is not a way.
    return code == ord(SendWay::Sms) || code == ord(SendWay::Email) ||
           code == ord(SendWay::Telegram);
}

bool inList(const std::vector<SendWay>& list, int position)
{
    // A negative position, such as -1 for no selection, is outside the list.
    return position >= 0 && static_cast<std::size_t>(position) < list.size();
}

}  // namespace

std::vector<SendWay> priorityList(const TSystemSettings& settings)
{
    std::vector<SendWay> list;
    // Example: stored codes 4, 1, 9 give [Telegram, Sms]; the 9 adds no entry.
    for (const std::uint8_t code :
         {settings.SendWayPriority1, settings.SendWayPriority2, settings.SendWayPriority3}) {
        if (isKnownWay(code)) list.push_back(static_cast<SendWay>(code));
    }
    return list;
}

int movePriorityUp(std::vector<SendWay>& list, int selected)
{
    // Example: [Telegram, Sms, Email] with selected 2 becomes [Telegram, Email, Sms] and returns
    // 1; selected 0 stays put.
    if (!inList(list, selected) || selected == 0) return selected;
    std::swap(list[static_cast<std::size_t>(selected)],
              list[static_cast<std::size_t>(selected - 1)]);
    return selected - 1;
}

int movePriorityDown(std::vector<SendWay>& list, int selected)
{
    // The second check stops the last entry, whose next place does not exist.
    if (!inList(list, selected) || !inList(list, selected + 1)) return selected;
    std::swap(list[static_cast<std::size_t>(selected)],
              list[static_cast<std::size_t>(selected + 1)]);
    return selected + 1;
}

bool storePriorities(TSystemSettings& settings, const std::vector<SendWay>& list)
{
    if (list.size() != 3) return false;
    const std::uint8_t before[] = {settings.SendWayPriority1, settings.SendWayPriority2,
                                   settings.SendWayPriority3};
    settings.SendWayPriority1 = ord(list[0]);
    settings.SendWayPriority2 = ord(list[1]);
    settings.SendWayPriority3 = ord(list[2]);
    // Comparing with the saved triple makes a write of the same order report no change.
    return before[0] != settings.SendWayPriority1 || before[1] != settings.SendWayPriority2 ||
           before[2] != settings.SendWayPriority3;
}

bool prioritiesArePermutation(const TSystemSettings& settings)
{
    // Example: 1, 1, 2 gives three list entries but ORs to 3, so it is rejected.
    const int ways =
        settings.SendWayPriority1 | settings.SendWayPriority2 | settings.SendWayPriority3;
    const std::vector<SendWay> list = priorityList(settings);
    // Three known codes that together cover all three bits name each way once.
    return list.size() == 3 &&
           ways == (ord(SendWay::Sms) | ord(SendWay::Email) | ord(SendWay::Telegram));
}

bool resetPriorities(TSystemSettings& settings)
{
    // The default array always has three entries, so the size check in storePriorities always
    // passes here.
    return storePriorities(settings, std::vector<SendWay>(std::begin(kDefaultSendWayPriorities),
                                                          std::end(kDefaultSendWayPriorities)));
}

bool priorityGroupEnabled(TSendMessagesBehaviour behaviour)
{
    return behaviour == TSendMessagesBehaviour::smbSendWithFirstWayOfHighestPriority;
}

}  // namespace telmara
