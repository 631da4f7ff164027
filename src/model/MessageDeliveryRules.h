#pragma once
// Rules of the "Messages", "Email" and "Telegram" editors: the list of delivery ways in
// order of priority and its moves, what the list stores, and the ranges and enabling of
// their controls. Plain functions, so the panels only show, collect and call them.

#include <cstdint>
#include <vector>

#include "Enums.h"

namespace telmara {

struct TSystemSettings;

// Delivery ways, the same bits as an action's "send by" option.
enum class SendWay : std::uint8_t { Sms = 1, Email = 2, Telegram = 4 };

// "Delay in sending messages to group them into one, seconds".
inline constexpr int kMessageSendDelayMaxSeconds = 300;
// Mail server ports.
inline constexpr int kMailPortMax = 65535;

// The priority list, highest first, from the three stored priorities: each known way code
// gives one entry (a repeated code repeats), any other code gives none.
std::vector<SendWay> priorityList(const TSystemSettings& settings);

// Moves the entry at `selected` one place up or down, when there is a place to move to.
// Returns the position the entry ends up at (`selected` itself when nothing moved, also for
// no selection or a position outside the list).
int movePriorityUp(std::vector<SendWay>& list, int selected);
int movePriorityDown(std::vector<SendWay>& list, int selected);

// Writes the three priorities from the list, top down, only when it holds exactly three
// entries; a list shortened by an unknown stored code leaves the stored ones as they are.
// Returns whether anything changed.
bool storePriorities(TSystemSettings& settings, const std::vector<SendWay>& list);

// The order of a new configuration: Telegram, SMS, e-mail.
inline constexpr SendWay kDefaultSendWayPriorities[] = {SendWay::Telegram, SendWay::Sms,
                                                        SendWay::Email};

// Whether the three stored priorities name every way exactly once. A triple from a damaged
// or hand-edited file may repeat a way or hold an unknown code; moves cannot mend it.
bool prioritiesArePermutation(const TSystemSettings& settings);
// Writes the default order into the three priorities; returns whether anything changed.
bool resetPriorities(TSystemSettings& settings);

// The priority list and its buttons matter only when one way of highest priority is used.
bool priorityGroupEnabled(TSendMessagesBehaviour behaviour);

// "Receiving, protocol" positions: POP3 first, then IMAP (stored as ReceiveEmailSmtp true).
inline constexpr int kReceiveProtocolPop3 = 0;
inline constexpr int kReceiveProtocolImap = 1;
inline int receiveProtocolIndex(bool receiveEmailSmtp)
{
    return receiveEmailSmtp ? kReceiveProtocolImap : kReceiveProtocolPop3;
}
inline bool receiveEmailSmtpOf(int protocolIndex)
{
    return protocolIndex == kReceiveProtocolImap;
}

}  // namespace telmara
