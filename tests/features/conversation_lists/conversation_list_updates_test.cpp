/*
 * Drives the conversation list notifier through socket rows, removals, unread changes, creation
 * and invitations, and compares two results: the state on screen and the rows stored in the cache.
 * Most tests start from paintList, which seeds the cache, lets the list load from it and fixes the
 * order c3, c2, c1. Screen and cache are checked apart because several operations change one and
 * leave the other alone. Cache reads go through the same repository the notifier uses, after
 * pending work has settled.
 */
#include "conversation_lists_fixture.h"

#include <QJsonDocument>

namespace {

class ConversationListUpdatesTest : public ConversationListsTest {
protected:
    // The chat list painted from a cache of c1..c3 (c3 newest), c2 with 4 unread, c3 created
    // by "u9" and confidential.
    void paintList() {
        // The second argument is the minute the list sorts by, so c3 at minute 3 comes first
        // although the rows are seeded oldest first.
        QJsonArray rows{conversationRow(1, 1),
                        conversationRow(2, 2, {{"unseen_messages_count", 4}}),
                        conversationRow(3, 3, {{"creator_id", "u9"}, {"is_confidential", true}})};
        seedCache(rows);
        // The check reply must be registered before ensureLoaded, which may ask for it as soon as
        // the cached rows are painted.
        h.backend.onJson("GET", "/conversation/check", 200, conversationCheckReply(false, 3));
        finish(list().ensureLoaded());
        // A failed ASSERT leaves only this helper, so the calling test would still run on.
        ASSERT_EQ(conversationIds(list().state().conversations), (QStringList{"c3", "c2", "c1"}));
    }
    static Conversation row(int n, int minute, const QJsonObject& fields = {}) {
        return ConversationModel::fromJson(conversationRow(n, minute, fields));
    }
    // Reads the stored count, not the one on screen. A missing row gives -1, which keeps "not
    // cached" apart from a cached count of 0.
    int cachedUnread(const QString& id) {
        // Cache writes may still be under way after an operation returns; reading before they
        // settle could show the old rows.
        settle();
        const QList<ConversationModel> rows =
            awaitCall(container->read(conversationRepositoryProvider)
                          ->getCachedConversations("co1", 50, "chat"));
        for (const ConversationModel& cached : rows) {
            if (cached.id == id) {
                return cached.unreadCount;
            }
        }
        return -1;
    }
};

} // namespace

TEST_F(ConversationListUpdatesTest, RowOperationsAsATable) {
    struct Case {
        const char* name;
        std::function<void(ConversationListNotifier&)> apply;
        // Order matters in both lists: shown is newest first, while cached is compared in
        // ascending id order.
        QStringList shown;
        QStringList cached;
    };
    const QStringList all{"c1", "c2", "c3"};
    // The first case has a tie: c9 arrives at minute 2, the minute of c2, and lands above it. The
    // cache stays at c1..c3 there, so a socket add changes the screen alone. The update cases
    // leave the cached ids alone too, unless the row is archived.
    const std::vector<Case> cases = {
        {"add inserts by time",
         [](auto& l) { l.addConversationFromSocket(row(9, 2)); },
         {"c3", "c9", "c2", "c1"},
         all},
        {"add of a listed id does nothing",
         [](auto& l) { l.addConversationFromSocket(row(2, 50)); },
         {"c3", "c2", "c1"},
         all},
        {"update moves the row to its time",
         [](auto& l) { l.updateConversationFromSocket(row(1, 9), false); },
         {"c1", "c3", "c2"},
         all},
        {"update of an unlisted row changes nothing",
         [](auto& l) { l.updateConversationFromSocket(row(8, 9), false); },
         {"c3", "c2", "c1"},
         all},
        {"archived update removes row and cache",
         [](auto& l) {
             // Minute 9 would make c2 the newest row, but the archived flag wins: the row leaves
             // the list instead of moving to the top.
             l.updateConversationFromSocket(row(2, 9, {{"is_archived", true}}), false);
         },
         {"c3", "c1"},
         {"c1", "c3"}},
        {"remove by slug of an unlisted slug leaves the cache",
         [](auto& l) { l.removeConversationBySlug("s8"); },
         {"c3", "c2", "c1"},
         all},
        {"remove by slug",
         [](auto& l) { l.removeConversationBySlug("s1"); },
         {"c3", "c2"},
         {"c2", "c3"}},
        {"remove by id",
         [](auto& l) { l.removeConversationById("c3"); },
         {"c2", "c1"},
         {"c1", "c2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs the full list again, since the one before may have removed or moved
        // rows.
        paintList();
        c.apply(list());
        EXPECT_EQ(conversationIds(list().state().conversations), c.shown);
        EXPECT_EQ(cachedIds(), c.cached);
        // Dropping the notifier and then its cached rows keeps one case out of the next: without
        // the first, ensureLoaded would meet a list that is already loaded; without the second,
        // old rows could mix with the seeded ones.
        container->invalidate(conversationListProvider);
        finish(container->read(conversationRepositoryProvider)
                   ->deleteCachedConversationsForList("co1", "chat"));
        h.backend.clearRequests();
    }
}

TEST_F(ConversationListUpdatesTest, RemovingAnUnlistedIdStillDeletesItsCachedRow) {
    seedCache(QJsonArray{conversationRow(5, 5)});
    // ensureLoaded is not called here, so c5 sits in the cache without being on screen. Removal by
    // id needs no listed row to find what to delete.
    list().removeConversationById("c5");
    EXPECT_TRUE(cachedIds().isEmpty());
}

TEST_F(ConversationListUpdatesTest, EqualTimesPutTheLaterArrivalFirst) {
    paintList();
    // All three rows share minute 2. c7 goes above c2, then c8 above c7, so a tie is settled by
    // arrival and not by id.
    list().addConversationFromSocket(row(7, 2));
    list().addConversationFromSocket(row(8, 2));
    EXPECT_EQ(conversationIds(list().state().conversations),
              (QStringList{"c3", "c8", "c7", "c2", "c1"}));
}

TEST_F(ConversationListUpdatesTest, AnUpdateKeepsCreatorConfidentialityAndOnRequestTheUnreadCount) {
    paintList();
    // The incoming row names neither "u9" nor the confidential flag, so both must come from the
    // listed row. With false as the last argument the incoming count of 1 is taken over. Minute 9
    // keeps c3 first, where first() finds it.
    list().updateConversationFromSocket(row(3, 9, {{"unseen_messages_count", 1}}), false);
    const Conversation& merged = list().state().conversations.first();
    EXPECT_EQ(merged.creatorId, QStringLiteral("u9"));
    EXPECT_TRUE(merged.isConfidential);
    EXPECT_EQ(merged.unreadCount, 1);

    // With true the row still moves by its new time, minute 10 against minute 9 for c3, but the
    // listed count of 4 stays and the incoming 9 is dropped.
    list().updateConversationFromSocket(row(2, 10, {{"unseen_messages_count", 9}}), true);
    EXPECT_EQ(list().state().conversations.first().id, QStringLiteral("c2"));
    EXPECT_EQ(list().state().conversations.first().unreadCount, 4);
}

TEST_F(ConversationListUpdatesTest, BadgeOperationsAndTheCache) {
    paintList();
    int published = 0;
    // The subscription has to stay in scope, because the callback counts state changes for as long
    // as it is held.
    const ProviderSubscription subscription =
        container->listen(conversationListProvider(chatKey()), [&] { ++published; });

    list().setConversationUnreadBySlug("s1", 6);
    EXPECT_EQ(list().state().conversations.last().unreadCount, 6);
    EXPECT_EQ(cachedUnread("c1"), 0) << "setting a count never writes the cache";

    // Puts a 3 into the cache behind the notifier's back. Without it the cached count would
    // already be 0 and the later check could not tell whether marking as read had written
    // anything.
    finish(container->read(conversationRepositoryProvider)
               ->cacheConversations("co1",
                                    {ConversationModel::fromJson(
                                        conversationRow(1, 1, {{"unseen_messages_count", 3}}))},
                                    "chat"));
    // Counting starts afresh, as the change to 6 was published too.
    published = 0;
    list().setConversationUnreadBySlug("s1", 0);
    ASSERT_EQ(published, 1);
    list().markConversationReadBySlug("s1");
    EXPECT_EQ(published, 1) << "already 0 on screen: no new state";
    EXPECT_EQ(cachedUnread("c1"), 0) << "but the cached count is cleared";

    // c2 goes from 4 to 0 and keeps its place: reading a conversation does not reorder the list.
    list().markConversationReadBySlug("s2");
    EXPECT_EQ(list().state().conversations.at(1).unreadCount, 0);
    EXPECT_EQ(conversationIds(list().state().conversations), (QStringList{"c3", "c2", "c1"}));
}

TEST_F(ConversationListUpdatesTest, CreateReplyBodiesAsATable) {
    struct Case {
        // A QJsonValue can hold an object, a string or null, the three shapes tried below. A
        // string is parsed as JSON first, so the nested object gives "new-1" in either form.
        QJsonValue body;
        std::optional<QString> slug;
        std::optional<QString> message;
    };
    const QJsonObject nested{{"data", QJsonObject{{"slug", "new-1"}}}};
    const Case cases[] = {
        {nested, "new-1", std::nullopt},
        {QJsonObject{{"slug", "top"}}, "top", std::nullopt},
        {QString::fromUtf8(QJsonDocument(nested).toJson()), "new-1", std::nullopt},
        {QJsonObject{{"message", "Name taken"}}, std::nullopt, "Name taken"},
        {QJsonObject{{"data", QJsonObject{{"slug", 5}}}}, std::nullopt, std::nullopt},
        {QStringLiteral("{not json"), std::nullopt, std::nullopt},
        {QJsonValue(), std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        // Both readers run on each body, so a body with a message must also yield no slug. A slug
        // of 5 is a number, not text, and counts as absent; text that does not parse and a null
        // body give nothing either.
        EXPECT_EQ(ConversationListNotifier::extractSlug(c.body), c.slug);
        EXPECT_EQ(ConversationListNotifier::extractApiMessage(c.body), c.message);
    }
}

TEST_F(ConversationListUpdatesTest, CreatingAGroupSendsTheListScopeAndReadsTheSlug) {
    // The reply is JSON held in a string, so the slug has to be found by parsing the text.
    h.backend.onJson("POST", "/conversation/create", 200,
                     QString::fromUtf8(R"({"data":{"slug":"g-1"}})"));
    const auto outcome = awaitCall(list().createConversation(true, false, QStringLiteral("Team")));
    EXPECT_EQ(outcome.slug, QStringLiteral("g-1"));
    EXPECT_FALSE(outcome.error);
    const QJsonObject sent =
        QJsonDocument::fromJson(h.backend.requestsTo("/conversation/create").first().body).object();
    EXPECT_EQ(sent.value("type").toString(), "group");
    // No company is passed to createConversation; "co1" comes from the scope of the list itself.
    EXPECT_EQ(sent.value("company_id").toString(), "co1");
    EXPECT_EQ(sent.value("name").toString(), "Team");
    EXPECT_TRUE(list().state().conversations.isEmpty()) << "the caller reloads";
}

TEST_F(ConversationListUpdatesTest, AcceptingAnInvitationPostsTheIdAndReloads) {
    h.backend.onJson("POST", "/conversation/accept-invitation/c42", 200, QJsonObject{{"ok", true}});
    h.backend.onJson("POST", "/conversation/decline-invitation/c43", 422, QJsonObject{});
    // This reply serves the reload after accepting. The list starts empty, so c42 can appear on
    // screen only through that request.
    h.backend.onJson("GET", "/conversation/list", 200,
                     QJsonObject{{"data", QJsonArray{conversationRow(42, 1)}}});
    const Result<QJsonValue> accepted = awaitCall(list().acceptInvitation("c42"));
    EXPECT_TRUE(accepted.isSuccess());
    EXPECT_FALSE(list().state().isAcceptingInvitation);
    EXPECT_EQ(conversationIds(list().state().conversations), QStringList{"c42"});

    awaitCall(list().declineInvitation("c43"));
    // The decline is answered with 422, and its busy flag must drop all the same. The single
    // request below shows that the refusal was not sent again.
    EXPECT_FALSE(list().state().isDecliningInvitation);
    EXPECT_EQ(h.backend.requestsTo("/conversation/decline-invitation/c43").size(), 1);
}
