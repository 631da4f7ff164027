#pragma once
// Subscribers and recipient groups of one configuration. Every other record refers to a
// group by its id; documents store a group's position in the list instead.

#include <QString>
#include <QStringList>
#include <vector>

namespace telmara {

struct Subscriber {
    // -1 until an id is allocated: ids start at 0 for subscribers read from a file, so a
    // subscriber still being added must not pass for the one with id 0.
    int Id = -1;
    QString Name;
    QString Tel;
    bool Active = true;
    bool SendSMS = false;
    QString Email;
    bool SendEmail = false;
    QString Telegram;
    bool SendTelegram = false;
};

struct RecipientGroup {
    int GroupID = 0;
    QString GroupName;
    // Member subscriber ids as decimal text separated by commas, as documents store them.
    QString AbonentIDsComaSeparated;

    QList<int> memberIds() const;
    bool hasMember(int subscriberId) const;
};

constexpr int kEmptyGroupId = 0;
constexpr int kAllSubscribersGroupId = 1;
inline const char* const kEmptyGroupName = "Empty group";
inline const char* const kAllSubscribersGroupName = "All registered subscribers";

class Recipients {
public:
    Recipients();

    // Back to a new configuration's state: no subscribers, only the two built-in groups.
    void reset();

    const std::vector<Subscriber>& subscribers() const { return subscribers_; }
    const std::vector<RecipientGroup>& groups() const { return groups_; }
    const Subscriber* subscriberById(int id) const;
    // The subscriber's place in the list, or -1 when no subscriber has this id.
    int subscriberPosition(int id) const;
    const RecipientGroup* groupById(int id) const;

    // The smallest id from 1 upwards that no subscriber (group) has.
    int nextFreeSubscriberId() const;
    int nextFreeGroupId() const;

    // Appends a subscriber and adds its id to "All registered subscribers".
    Subscriber& AppendAbonent(int id, const QString& name, const QString& tel, bool sendSms,
                              const QString& email, bool sendEmail, const QString& telegram,
                              bool sendTelegram, bool active);
    // Writes the fields of the subscriber with the same id; false when there is none.
    bool updateSubscriber(const Subscriber& changed);
    // Removes the subscriber and its id from every member list.
    void deleteSubscriber(int id);

    RecipientGroup& AppendAbonentGroup(int GroupID, const QString& GroupName,
                                       const QString& AbonentIDsComaSeparated);
    bool updateGroup(int id, const QString& name, const QString& memberIds);
    // Built-in groups are never deleted; false when nothing was deleted.
    bool deleteGroup(int id);

    // Ids 0 and 1 map to themselves, any other id to its group's position, unknown ids to 0.
    int groupIdToIndex(int id) const;
    bool HaveSuchAbonentGroupID(int GroupID) const;
    QString GetGroupName(int id) const;
    static bool isBuiltInGroup(int id)
    {
        return id == kEmptyGroupId || id == kAllSubscribersGroupId;
    }

    // The duplicate-contact check of the subscriber dialog: the name of the first contact
    // ("phone number", "Email", "telegram id") that another subscriber already has,
    // compared trimmed and ignoring letter case; empty contacts never collide. The
    // subscriber whose id is candidate.Id is the one being edited and is not compared.
    QString duplicateContact(const Subscriber& candidate) const;

private:
    std::vector<Subscriber> subscribers_;
    std::vector<RecipientGroup> groups_;
};

QString joinIds(const QList<int>& ids);

}  // namespace telmara
