/*
 * Writes and reads the subscriber list and the user-defined groups as "Block" elements, each led
 * by its BlockType byte and a 16-bit count. Groups refer to members by the subscriber's position
 * in the list, not by its id. The writer therefore maps ids to positions, and the reader gives
 * each new subscriber and group the current list size as its id. The read functions expect the
 * block element to be open already and leave it open for the caller.
 */
#include "RecipientBlocks.h"

#include <string>

#include "TagItemSupport.h"
#include "model/Configuration.h"

namespace telmara {

namespace {

// Members are stored as numbered fields: index 2 gives "AbonentIx2". readGroupsBlock counts them
// by the same "AbonentIx" prefix.
std::string memberFieldName(int index)
{
    return "AbonentIx" + std::to_string(index);
}

// Maps a subscriber id to its list position. A negative result from Recipients, meaning no such
// subscriber, is stored as kMissingSubscriberPosition.
std::uint16_t subscriberPosition(const Recipients& r, int subscriberId)
{
    const int position = r.subscriberPosition(subscriberId);
    return position < 0 ? kMissingSubscriberPosition : static_cast<std::uint16_t>(position);
}

}  // namespace

void writeSubscribersBlock(WriteContext& ctx)
{
    DocumentWriter& out = ctx.out;
    const auto& subscribers = ctx.config.recipients().subscribers();
    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntSubscribers));
    // The count goes into a 16-bit field, so checkedCount first checks it against
    // kMaxStoredListSize.
    const std::size_t count =
        checkedCount(subscribers.size(), kMaxStoredListSize, QStringLiteral("Subscribers"),
                     QStringLiteral("subscribers"));
    out.writeBinaryUInt16("AbonentsNumber", static_cast<std::uint16_t>(count));
    // The field order matches the sequence in which readSubscribersBlock reads them back.
    for (const Subscriber& s : subscribers) {
        out.openElement("Abonent");
        out.writeText("AbonentName", s.Name);
        out.writeText("AbonentPhone", s.Tel);
        out.writeBool("IsActive", s.Active);
        out.writeBool("SendSMS", s.SendSMS);
        out.writeText("AbonentEmail", s.Email);
        out.writeBool("SendEmail", s.SendEmail);
        out.writeText("AbonentTelegram", s.Telegram);
        out.writeBool("SendTelegram", s.SendTelegram);
        out.closeElement();
    }
    out.closeElement();
}

void writeGroupsBlock(WriteContext& ctx)
{
    DocumentWriter& out = ctx.out;
    const Recipients& r = ctx.config.recipients();
    std::vector<const RecipientGroup*> userGroups;
    // Built-in groups are skipped, so only user groups are counted and stored.
    for (const RecipientGroup& g : r.groups())
        if (!Recipients::isBuiltInGroup(g.GroupID)) userGroups.push_back(&g);

    out.openElement("Block");
    out.writeUInt8("BlockType", ord(TNodeType::ntSubscriberGroups));
    const std::size_t count =
        checkedCount(userGroups.size(), kMaxStoredListSize, QStringLiteral("Subscriber groups"),
                     QStringLiteral("groups"));
    out.writeBinaryUInt16("AbonentGroupsNumber", static_cast<std::uint16_t>(count));
    for (const RecipientGroup* g : userGroups) {
        const QList<int> members = g->memberIds();
        out.openElement("Group");
        // Each group's member count is checked on its own, with the group's name passed to
        // checkedCount.
        const std::size_t memberCount =
            checkedCount(static_cast<std::size_t>(members.size()), kMaxStoredListSize, g->GroupName,
                         QStringLiteral("members"));
        out.writeBinaryUInt16("NumberOfAbonentsInGroup", static_cast<std::uint16_t>(memberCount));
        for (int i = 0; i < members.size(); ++i)
            out.writeUInt16(memberFieldName(i), subscriberPosition(r, members[i]));
        out.writeText("GroupName", g->GroupName);
        out.closeElement();
    }
    out.closeElement();
}

void readSubscribersBlock(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    Recipients& r = ctx.config.recipients();
    const int count = in.readCount("AbonentsNumber", {"Abonent"});
    for (int i = 0; i < count; ++i) {
        in.openElement();
        const QString name = in.readText("AbonentName");
        const QString tel = in.readText("AbonentPhone");
        const bool active = in.readBool("IsActive");
        // A document without SendSMS turns SMS sending on. The other flags fall back to the
        // reader's own default.
        const bool sendSms = in.readBool("SendSMS", true);
        const QString email = in.readText("AbonentEmail");
        const bool sendEmail = in.readBool("SendEmail");
        const QString telegram = in.readText("AbonentTelegram");
        const bool sendTelegram = in.readBool("SendTelegram");
        in.closeElement();
        // The id is the list's size before appending. On a list that starts empty, the id
        // therefore equals the position that group members refer to.
        const int id = static_cast<int>(r.subscribers().size());
        r.AppendAbonent(id, name, tel, sendSms, email, sendEmail, telegram, sendTelegram, active);
    }
}

void readGroupsBlock(ReadContext& ctx)
{
    DocumentReader& in = ctx.in;
    Recipients& r = ctx.config.recipients();
    const int count = in.readCount("AbonentGroupsNumber", {"Group"});
    for (int i = 0; i < count; ++i) {
        in.openElement();
        const int memberCount = in.readIndexedCount("NumberOfAbonentsInGroup", "AbonentIx");
        QList<int> members;
        // Members come back as stored subscriber positions. These match the ids
        // readSubscribersBlock gave only when the subscribers were read into an empty list.
        for (int m = 0; m < memberCount; ++m) members.append(in.readUInt16(memberFieldName(m)));
        const QString name = in.readText("GroupName");
        in.closeElement();
        // As with subscribers, a group gets the group list's current size as its id.
        const int id = static_cast<int>(r.groups().size());
        r.AppendAbonentGroup(id, name, joinIds(members));
    }
}

}  // namespace telmara
