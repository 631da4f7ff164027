/*
 * Checks the subscriber and group lists of Recipients: id allocation, the two built-in groups, and
 * member lists kept as comma-separated id text. It also checks the duplicate-contact test run
 * before a subscriber is saved. addSubscriber names each subscriber S plus its id and enables a
 * contact channel only when its text is non-empty. groupIds reads ids in list order, which matters
 * because a reused group id is appended at the end.
 */
#include <gtest/gtest.h>

#include "QtPrinters.h"

#include "model/Recipients.h"

using namespace telmara;

namespace {

void addSubscriber(Recipients& r, int id, const QString& tel, const QString& email = {},
                   const QString& telegram = {})
{
    const QString name = QStringLiteral("S%1").arg(id);
    r.AppendAbonent(id, name, tel, !tel.isEmpty(), email, !email.isEmpty(), telegram,
                    !telegram.isEmpty(), true);
}

QList<int> groupIds(const Recipients& r)
{
    QList<int> ids;
    for (const auto& g : r.groups()) ids << g.GroupID;
    return ids;
}

}  // namespace

// Ids 1, 2 and 4 give 3, and a list holding only 0 gives 1, so the search starts from 1 even when
// 0 is unused. Each subscriber joins the all-subscribers list in the order it is added, and the
// empty group stays empty.
TEST(Recipients, NewSubscribersTakeTheSmallestFreeIdAndJoinAllSubscribers)
{
    Recipients r;
    for (int id : {1, 2, 4}) addSubscriber(r, id, QStringLiteral("+%1").arg(id));
    EXPECT_EQ(r.nextFreeSubscriberId(), 3);
    EXPECT_EQ(r.groupById(kAllSubscribersGroupId)->AbonentIDsComaSeparated, "1,2,4");
    EXPECT_TRUE(r.groupById(kEmptyGroupId)->AbonentIDsComaSeparated.isEmpty());

    Recipients loaded;  // a file numbers its subscribers from 0
    addSubscriber(loaded, 0, "+0");
    EXPECT_EQ(loaded.nextFreeSubscriberId(), 1);
    EXPECT_TRUE(loaded.groupById(kAllSubscribersGroupId)->hasMember(0));
}

// Group 2's text "3, 2,1" contains spaces. After subscriber 2 is deleted, the remaining ids keep
// their order (3 then 1), and group 1 becomes 1 and 3.
TEST(Recipients, DeletingASubscriberRemovesItFromEveryMemberList)
{
    Recipients r;
    for (int id : {1, 2, 3}) addSubscriber(r, id, QStringLiteral("+%1").arg(id));
    r.AppendAbonentGroup(2, "Night shift", "3, 2,1");
    r.AppendAbonentGroup(3, "Day shift", "1");
    r.deleteSubscriber(2);
    EXPECT_EQ(r.subscriberById(2), nullptr);
    EXPECT_EQ(r.subscribers().size(), 2u);
    EXPECT_EQ(r.groupById(1)->memberIds(), (QList<int>{1, 3}));
    EXPECT_EQ(r.groupById(2)->memberIds(), (QList<int>{3, 1}));
    EXPECT_EQ(r.groupById(3)->AbonentIDsComaSeparated, "1");  // untouched
}

// Groups 0 and 1 exist from the start, so the first free ids are 2 and 3. After 2 is deleted, it
// is handed out again but the group is appended, giving the order 0, 1, 3, 2; groupIdToIndex
// therefore maps id 2 to index 3. Unknown ids, including -1, map to index 0.
TEST(Recipients, AGroupAddedAfterADeleteReusesTheIdAtTheEnd)
{
    Recipients r;
    r.AppendAbonentGroup(r.nextFreeGroupId(), "Two", {});
    r.AppendAbonentGroup(r.nextFreeGroupId(), "Three", {});
    EXPECT_EQ(groupIds(r), (QList<int>{0, 1, 2, 3}));

    EXPECT_TRUE(r.deleteGroup(2));
    EXPECT_FALSE(r.deleteGroup(2));
    EXPECT_EQ(r.nextFreeGroupId(), 2);
    r.AppendAbonentGroup(r.nextFreeGroupId(), "New", {});
    EXPECT_EQ(groupIds(r), (QList<int>{0, 1, 3, 2}));

    EXPECT_EQ(r.groupIdToIndex(0), 0);
    EXPECT_EQ(r.groupIdToIndex(1), 1);
    EXPECT_EQ(r.groupIdToIndex(2), 3);
    EXPECT_EQ(r.groupIdToIndex(3), 2);
    EXPECT_EQ(r.groupIdToIndex(7), 0);
    EXPECT_EQ(r.groupIdToIndex(-1), 0);

    EXPECT_TRUE(r.HaveSuchAbonentGroupID(0));
    EXPECT_TRUE(r.HaveSuchAbonentGroupID(3));
    EXPECT_FALSE(r.HaveSuchAbonentGroupID(7));
    EXPECT_EQ(r.GetGroupName(2), "New");
    EXPECT_EQ(r.GetGroupName(1), "All registered subscribers");
    EXPECT_TRUE(r.GetGroupName(7).isEmpty());
}

// updateGroup and deleteGroup return false for both built-in ids, and updateGroup also returns
// false for a missing id. reset leaves only the two built-in groups, with no subscribers and an
// empty all-subscribers list.
TEST(Recipients, BuiltInGroupsCannotBeChangedOrDeleted)
{
    Recipients r;
    addSubscriber(r, 1, "+1");
    for (int id : {kEmptyGroupId, kAllSubscribersGroupId}) {
        EXPECT_FALSE(r.updateGroup(id, "Mine", "1"));
        EXPECT_FALSE(r.deleteGroup(id));
    }
    EXPECT_EQ(r.GetGroupName(0), "Empty group");
    EXPECT_TRUE(r.groupById(0)->AbonentIDsComaSeparated.isEmpty());
    EXPECT_EQ(r.GetGroupName(1), "All registered subscribers");
    EXPECT_EQ(r.groups().size(), 2u);

    r.AppendAbonentGroup(2, "Old", {});
    EXPECT_TRUE(r.updateGroup(2, "Renamed", "1"));
    EXPECT_EQ(r.GetGroupName(2), "Renamed");
    EXPECT_FALSE(r.updateGroup(5, "Missing", {}));

    r.reset();
    EXPECT_EQ(groupIds(r), (QList<int>{0, 1}));
    EXPECT_TRUE(r.subscribers().empty());
    EXPECT_TRUE(r.groupById(1)->AbonentIDsComaSeparated.isEmpty());
}

// Contacts match after trimming and regardless of case, and the result names the channel that
// clashes. A subscriber being edited is compared only with the others, so its own contacts do not
// count against it.
TEST(Recipients, DuplicateContactsAreFoundTrimmedAndIgnoringCase)
{
    Recipients r;
    // Read from a file: the first subscriber has id 0.
    addSubscriber(r, 0, "+74951234567", "Ops@Example.com");
    addSubscriber(r, 1, "+74950000000", {}, "chat42");
    addSubscriber(r, 2, {}, {});  // inactive-style entry with no contacts at all

    struct Case {
        const char* tel;
        const char* email;
        const char* telegram;
        const char* expected;
    } const cases[] = {
        {" +74951234567 ", "", "", "phone number"},
        {"+79990000000", " ops@example.COM", "", "Email"},
        {"+79990000000", "", "CHAT42", "telegram id"},
        {"+74950000000", "ops@example.com", "", "phone number"},  // phone is checked first
        {"", "", "", ""},                                         // empty contacts never collide
        {"  ", " ", "", ""},                                      // nor do blank ones
        {"+79990000000", "new@example.com", "chat43", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tel);
        Subscriber candidate;  // being added: no id yet
        candidate.Tel = c.tel;
        candidate.Email = c.email;
        candidate.Telegram = c.telegram;
        EXPECT_EQ(r.duplicateContact(candidate), c.expected);
    }

    // Editing a subscriber compares it with the others only.
    Subscriber edited = *r.subscriberById(0);
    edited.Name = "Ops";
    EXPECT_TRUE(r.duplicateContact(edited).isEmpty());
    edited.Telegram = "chat42";
    // updateSubscriber still accepts the edit despite the clash, so running duplicateContact first
    // is up to the caller.
    EXPECT_EQ(r.duplicateContact(edited), "telegram id");
    EXPECT_TRUE(r.updateSubscriber(edited));
    EXPECT_EQ(r.subscriberById(0)->Name, "Ops");
}
