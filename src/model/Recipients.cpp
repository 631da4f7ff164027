/*
 * Keeps a configuration's subscribers and recipient groups in two vectors, with each group's
 * members held as comma-separated id text that memberIds parses and joinIds writes back. reset
 * puts the two built-in groups at positions 0 and 1, and groupIdToIndex relies on that when it
 * maps their ids to themselves. Appending a subscriber also appends its id to the all-subscribers
 * group, and deleting one strips its id from every member list.
 */
#include "Recipients.h"

#include <algorithm>

namespace telmara {

QList<int> RecipientGroup::memberIds() const
{
    QList<int> ids;
    // Empty parts are skipped and parts that do not parse are dropped, so " 3, x,,5" yields [3,
    // 5]; repeated ids are kept as they appear.
    for (const QString& part : AbonentIDsComaSeparated.split(',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (ok) ids.append(id);
    }
    return ids;
}

bool RecipientGroup::hasMember(int subscriberId) const
{
    return memberIds().contains(subscriberId);
}

QString joinIds(const QList<int>& ids)
{
    // [3, 5] becomes "3,5"; an empty list gives an empty string, which memberIds reads back as no
    // members.
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids) parts.append(QString::number(id));
    return parts.join(',');
}

Recipients::Recipients() { reset(); }

void Recipients::reset()
{
    subscribers_.clear();
    groups_.clear();
    // The built-in groups go first and in id order, so each one's position equals its id.
    groups_.push_back({kEmptyGroupId, QString::fromLatin1(kEmptyGroupName), {}});
    groups_.push_back({kAllSubscribersGroupId, QString::fromLatin1(kAllSubscribersGroupName), {}});
}

int Recipients::subscriberPosition(int id) const
{
    // Subscribers read from a document have their position as id, so the common lookup
    // takes constant time; member lists of thousands of subscribers rely on it.
    const auto at = static_cast<std::size_t>(id);
    // Example: with ids 0, 1, 2 and id 1 deleted, id 2 sits at position 1 and subscribers_[2] is
    // out of range, so the search below returns 1. The id >= 0 test comes first, so a negative id
    // is never used as an index.
    if (id >= 0 && at < subscribers_.size() && subscribers_[at].Id == id) return id;
    auto it = std::find_if(subscribers_.begin(), subscribers_.end(),
                           [id](const Subscriber& s) { return s.Id == id; });
    return it == subscribers_.end() ? -1 : static_cast<int>(it - subscribers_.begin());
}

const Subscriber* Recipients::subscriberById(int id) const
{
    const int position = subscriberPosition(id);
    // The pointer points into subscribers_ and may be left dangling by the next append or delete.
    return position < 0 ? nullptr : &subscribers_[static_cast<std::size_t>(position)];
}

const RecipientGroup* Recipients::groupById(int id) const
{
    auto it = std::find_if(groups_.begin(), groups_.end(),
                           [id](const RecipientGroup& g) { return g.GroupID == id; });
    return it == groups_.end() ? nullptr : &*it;
}

int Recipients::nextFreeSubscriberId() const
{
    // Each probe goes through subscriberById; with ids 1, 2 and 4 taken the loop returns 3.
    int id = 1;
    while (subscriberById(id)) ++id;
    return id;
}

int Recipients::nextFreeGroupId() const
{
    int id = 1;
    while (groupById(id)) ++id;
    return id;
}

Subscriber& Recipients::AppendAbonent(int id, const QString& name, const QString& tel,
                                      bool sendSms, const QString& email, bool sendEmail,
                                      const QString& telegram, bool sendTelegram, bool active)
{
    subscribers_.push_back({id, name, tel, active, sendSms, email, sendEmail, telegram,
                            sendTelegram});
    // Appended as text: parsing and joining the whole list for every subscriber would make
    // loading a document quadratic in its number of subscribers. The list only ever holds
    // what joinIds and this append write, so the text stays in joinIds's form.
    for (auto& g : groups_) {
        if (g.GroupID != kAllSubscribersGroupId) continue;
        QString& members = g.AbonentIDsComaSeparated;
        // Only a non-empty list gets a separating comma: "" becomes "7", and "3,5" becomes
        // "3,5,7".
        if (!members.isEmpty()) members += QLatin1Char(',');
        members += QString::number(id);
    }
    return subscribers_.back();
}

bool Recipients::updateSubscriber(const Subscriber& changed)
{
    for (auto& s : subscribers_) {
        if (s.Id != changed.Id) continue;
        // The whole record is replaced, flags included, and only the first subscriber with that id
        // is written.
        s = changed;
        return true;
    }
    return false;
}

void Recipients::deleteSubscriber(int id)
{
    std::erase_if(subscribers_, [id](const Subscriber& s) { return s.Id == id; });
    for (auto& g : groups_) {
        auto ids = g.memberIds();
        // A list is rewritten only when the id was in it, so "3,5,7" without 5 becomes "3,7" while
        // every other group keeps its text untouched.
        if (ids.removeAll(id) > 0) g.AbonentIDsComaSeparated = joinIds(ids);
    }
}

RecipientGroup& Recipients::AppendAbonentGroup(int GroupID, const QString& GroupName,
                                               const QString& AbonentIDsComaSeparated)
{
    groups_.push_back({GroupID, GroupName, AbonentIDsComaSeparated});
    return groups_.back();
}

bool Recipients::updateGroup(int id, const QString& name, const QString& memberIds)
{
    // Built-in groups keep their name and members whatever the caller passes.
    if (isBuiltInGroup(id)) return false;
    for (auto& g : groups_) {
        if (g.GroupID != id) continue;
        g.GroupName = name;
        g.AbonentIDsComaSeparated = memberIds;
        return true;
    }
    return false;
}

bool Recipients::deleteGroup(int id)
{
    if (isBuiltInGroup(id)) return false;
    return std::erase_if(groups_, [id](const RecipientGroup& g) { return g.GroupID == id; }) > 0;
}

int Recipients::groupIdToIndex(int id) const
{
    // With groups [0, 1, 5, 9], id 9 maps to 3 and the unknown id 6 maps to 0.
    if (isBuiltInGroup(id)) return id;
    for (std::size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].GroupID == id) return static_cast<int>(i);
    return 0;
}

bool Recipients::HaveSuchAbonentGroupID(int GroupID) const
{
    // Built-in ids count as present even when groups_ lacks them.
    return isBuiltInGroup(GroupID) || groupById(GroupID) != nullptr;
}

QString Recipients::GetGroupName(int id) const
{
    const RecipientGroup* g = groupById(id);
    return g ? g->GroupName : QString();
}

QString Recipients::duplicateContact(const Subscriber& candidate) const
{
    const auto same = [](const QString& a, const QString& b) {
        const QString ta = a.trimmed();
        return !ta.isEmpty() && ta.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
    };
    const struct {
        QString Subscriber::*field;
        const char* word;
    } contacts[] = {{&Subscriber::Tel, "phone number"},
                    {&Subscriber::Email, "Email"},
                    {&Subscriber::Telegram, "telegram id"}};
    // Contacts are checked in table order, so a repeated phone number is reported even when the
    // email repeats too.
    for (const auto& c : contacts) {
        for (const auto& other : subscribers_) {
            if (other.Id != candidate.Id && same(candidate.*(c.field), other.*(c.field)))
                return QString::fromLatin1(c.word);
        }
    }
    return {};
}

}  // namespace telmara
