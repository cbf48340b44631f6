/*
 * Checks the app's member, conversation member and contact book clients against the seeded dev
 * backend. A world struct seeds the data, signs one user in, picks a suitable group straight from
 * the backend's chat store and runs each coroutine to its end. The tests compare what the clients
 * return over the API with that store, or with what an earlier call returned. Each test builds its
 * own world, so bans, role changes and new chats do not leak into the next one.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "features/contact_book/data/datasources/contact_book_remote_datasource.h"
#include "features/member/data/datasources/conversation_member_service.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "test_dirs.h"

#include <gtest/gtest.h>

namespace {

// The seeded world with Aung Min Thu signed in; the app's own member clients.
struct MemberWorld {
    // Seeding comes first, because the account is looked up in the seeded data. A failed lookup
    // leaves user null and no token set.
    MemberWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        user = accounts.userWith(
            {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("member-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // A group of the user's with at least three members.
    DevChatWorld::Conversation* group() {
        // Reads user->id, so the constructor must have found the user. The first match wins and
        // null means none fits, which the tests assert against. Starting without bans lets a test
        // expect exactly one banned member after one ban, and three participants leave at least
        // two people besides the user.
        DevChatWorld& world = DevChatWorld::of(h.backend);
        for (DevChatWorld::Conversation* c : world.conversationsFor(user->id, {})) {
            if (c->type == QLatin1String("group") && c->participantIds.size() >= 3 &&
                c->bannedIds.isEmpty() && !c->external) {
                return c;
            }
        }
        return nullptr;
    }

    // Runs the task and moves its result out, so T needs no default value. Running out of time
    // throws, which gtest reports as a failure of the test; callers can therefore use the returned
    // value directly.
    template <class T> T finish(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    TestDirs dirs;
    ApiHarness h;
    DevAccounts::User* user = nullptr;
    // The draw returns its upper bound each time, which keeps chance out of the test.
    MemberRemoteDatasource members{*h.service, h.time, [](std::int64_t max) { return max; }};
    ConversationMemberService conversations{*h.service};
    ContactBookRemoteDatasource contacts{*h.service, h.time, [](std::int64_t max) { return max; }};
};

} // namespace

TEST(DevMemberContract, ListsLeaveOutAConversationsMembersAndRolesAreOffered) {
    MemberWorld world;
    DevChatWorld::Conversation* group = world.group();
    ASSERT_NE(group, nullptr);
    // Passing the group's slug asks for company members who are not already in that conversation.
    const auto page = world.finish(world.members.fetchCompanyMembers(
        1, QStringLiteral("active"), std::nullopt, std::nullopt, {group->slug}));
    ASSERT_TRUE(page.isSuccess()) << page.failure()->message.toStdString();
    // Without this, an empty page would let the loop below pass without checking anyone.
    ASSERT_FALSE(page.data()->members.isEmpty());
    for (const CompanyMember& member : page.data()->members) {
        EXPECT_FALSE(group->participantIds.contains(member.id)) << member.id.toStdString();
    }
    EXPECT_TRUE(page.data()->meta.hasNextPage()) << "Shwe Pyi has more than 30 members";
    const auto roles = world.finish(world.members.fetchChatRoles());
    ASSERT_TRUE(roles.isSuccess());
    EXPECT_EQ(roles.data()->size(), 3);
}

TEST(DevMemberContract, AConversationsMembersCanBeBannedRestoredAndPromoted) {
    MemberWorld world;
    DevChatWorld::Conversation* group = world.group();
    ASSERT_NE(group, nullptr);
    const QList<ConversationMember> all =
        world.finish(world.conversations.fetchMembers(group->slug, std::nullopt));
    ASSERT_GE(all.size(), 3);
    // Roles are compared letter for letter: the group's one existing admin reads "Admin", while
    // the role set further down reads back as "admin".
    EXPECT_EQ(std::count_if(all.begin(), all.end(),
                            [](const auto& member) { return member.conversationRole == "Admin"; }),
              1);
    // Picks someone who is not an admin, so that the promotion at the end is a visible change.
    const auto other = std::find_if(all.begin(), all.end(), [](const auto& member) {
        return member.conversationRole == "observer" || member.conversationRole == "participant";
    });
    ASSERT_NE(other, all.end());
    const ConversationMember target = *other;
    // Member calls take participantId, whereas rows are matched by id; the two are separate fields
    // and must not be swapped.
    EXPECT_TRUE(
        world.finish(world.conversations.banMember(group->slug, target.participantId)).success);
    // The group had no bans, so the filter must return this one member and nobody else.
    const QList<ConversationMember> banned =
        world.finish(world.conversations.fetchMembers(group->slug, MemberStatus::banned));
    ASSERT_EQ(banned.size(), 1);
    EXPECT_EQ(banned.first().id, target.id);
    EXPECT_TRUE(
        world.finish(world.conversations.unbanMember(group->slug, target.participantId)).success);
    // Done after the ban is lifted, since the result is then looked up among the active members.
    EXPECT_TRUE(world
                    .finish(world.conversations.changeRole(group->slug, target.participantId,
                                                           QStringLiteral("admin")))
                    .success);
    const QList<ConversationMember> active =
        world.finish(world.conversations.fetchMembers(group->slug, MemberStatus::active));
    // Searched by id, so the check does not depend on where the member now stands in the list.
    const auto promoted = std::find_if(active.begin(), active.end(),
                                       [&](const auto& member) { return member.id == target.id; });
    ASSERT_NE(promoted, active.end());
    EXPECT_EQ(promoted->conversationRole, "admin");
}

TEST(DevMemberContract, TheMemberBookOpensOnePersonalChatPerColleague) {
    MemberWorld world;
    DevChatWorld::Conversation* group = world.group();
    ASSERT_NE(group, nullptr);
    // Takes the first participant who is not the user. With [user, a, b] that is a, and with [a,
    // user, b] it is also a. group() promises three entries, so index 1 exists.
    const QString colleague = group->participantIds.first() == world.user->id
                                  ? group->participantIds[1]
                                  : group->participantIds.first();
    const auto first = world.finish(world.contacts.startCompanyMemberChat(colleague));
    ASSERT_TRUE(first.isSuccess()) << first.failure()->message.toStdString();
    ASSERT_TRUE(first.data()->conversationSlug);
    EXPECT_EQ(first.data()->id, colleague);
    EXPECT_TRUE(first.data()->isInternalUser);
    // Asking again must return the chat already opened, shown by the same slug, rather than open
    // another.
    const auto again = world.finish(world.contacts.startCompanyMemberChat(colleague));
    ASSERT_TRUE(again.isSuccess());
    EXPECT_EQ(again.data()->conversationSlug, first.data()->conversationSlug);
    // An id that belongs to no colleague must come back as a failure.
    const auto nobody = world.finish(world.contacts.startCompanyMemberChat(QStringLiteral("..")));
    EXPECT_TRUE(nobody.isFailure());
}

TEST(DevMemberContract, TheMemberBookPagesSearchesAndKnowsExistingChats) {
    MemberWorld world;
    const auto first = world.finish(
        world.contacts.getCompanyMembers(1, QString(), ContactBookRepository::pageSize));
    ASSERT_TRUE(first.isSuccess()) << first.error()->toStdString();
    // A reference into first, which therefore has to stay alive for the rest of the test.
    const QList<Contact>& members = first.data()->data;
    ASSERT_EQ(members.size(), ContactBookRepository::pageSize);
    EXPECT_TRUE(first.data()->meta.hasNextPage());
    for (const Contact& member : members) {
        EXPECT_NE(member.id, world.user->id) << "the caller is not in their own book";
        EXPECT_FALSE(member.phone.isEmpty());
    }
    const auto second = world.finish(
        world.contacts.getCompanyMembers(2, QString(), ContactBookRepository::pageSize));
    ASSERT_TRUE(second.isSuccess());
    ASSERT_FALSE(second.data()->data.isEmpty());
    // Shows that the page number really moves the window instead of returning page one again.
    EXPECT_NE(second.data()->data.first().id, members.first().id);

    // Search reaches the phone number as well as the name.
    const Contact& wanted = members.at(3);
    const auto byPhone = world.finish(
        world.contacts.getCompanyMembers(1, wanted.phone, ContactBookRepository::pageSize));
    ASSERT_TRUE(byPhone.isSuccess());
    // Exactly one hit means the number finds its owner and does not match anybody else.
    ASSERT_EQ(byPhone.data()->data.size(), 1);
    EXPECT_EQ(byPhone.data()->data.first().id, wanted.id);

    // A chat started through the book shows up as the member's slug on the next read.
    const auto started = world.finish(world.contacts.startCompanyMemberChat(wanted.id));
    ASSERT_TRUE(started.isSuccess());
    // Repeats the same search, so the slug is the thing under test and not the way the member was
    // found.
    const auto again = world.finish(
        world.contacts.getCompanyMembers(1, wanted.phone, ContactBookRepository::pageSize));
    ASSERT_TRUE(again.isSuccess());
    ASSERT_FALSE(again.data()->data.isEmpty());
    EXPECT_EQ(again.data()->data.first().conversationSlug, started.data()->conversationSlug);
}
