/*
 * Tests how one opened collection is loaded, checked for news and kept current, followed by the
 * resolver that finds the collection of a chat and the repository's conversation checks. A detail
 * opens from the cache when both its metadata and its conversation rows are there, and from the
 * server otherwise. After opening from the cache it asks whether anything changed, by a whisper
 * when the socket is up and over HTTP when it is down or no answer comes. Caches and fake replies
 * are set up before start(), and openDetail() follows it. Calls to start(false) leave the socket
 * down.
 */
#include "collection_test_support.h"

#include "features/collection/domain/usecases/resolve_collection_chat_use_case.h"

namespace {

// The same event name serves both directions: the tests count it among the whispers sent, and push
// it on the user's private channel as the answer.
const QString kConvWhisper = QStringLiteral("client-collection-conversations-check");

// Extends a list row to the shape of a detail reply, with the conversations inside the same
// object.
QJsonObject detailOf(const QString& id, const QJsonArray& conversations,
                     bool passwordProtected = false) {
    QJsonObject detail = collectionRow(id);
    detail.insert("is_password_protected", passwordProtected);
    detail.insert("conversations", conversations);
    return detail;
}

class CollectionDetailTest : public CollectionWorldFixture {};

// Both caches are filled first, which would be enough to open an unprotected collection without a
// load. The one request and the slug "s1" show that the protection flag overrides them.
TEST_F(CollectionDetailTest, APasswordProtectedCollectionIsAlwaysLoadedAndNeverCached) {
    QJsonObject locked = collectionRow("p");
    locked.insert("is_password_protected", true);
    cacheCollections({locked});
    cacheConversations("p", {conversationRow("old", "old-slug")});
    details["p"] = detailOf("p", {conversationRow("c1", "s1")}, true);
    start(false);
    openDetail("p");
    ASSERT_TRUE(detail("p").state().hasValue());
    EXPECT_EQ(detail("p").state().value().conversations.first().slug, QStringLiteral("s1"));
    EXPECT_EQ(requests("/collections/p"), 1);
    // Nothing of it was written, and marking read writes nothing either.
    EXPECT_EQ(cachedConversationSlugs("p"), (QStringList{"old-slug"}));
    // The slug "old-slug" exists only in the cache, not in the loaded detail. Its count of 2 must
    // stay, since a protected collection does not write to the cache.
    detail("p").markConversationReadBySlug("old-slug");
    settle();
    EXPECT_EQ(awaitCache(conversationsLocal->getConversations(kCollectionCompany, 10,
                                                              collectionListType("p")))
                  .first()
                  .unreadCount,
              2);
}

// Runs one case with only the metadata cached and one with only the rows. Both must load from the
// server, because half a cache cannot fill the page.
TEST_F(CollectionDetailTest, EitherCacheEmptyLoadsFromTheServer) {
    struct Case {
        const char* name;
        bool metadata;
        bool rows;
    };
    const Case cases[] = {{"metadata without rows", true, false},
                          {"rows without metadata", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The listeners go before the container they listen to, and the container before the cache
        // is wiped, so nothing from the previous case is still running when the next one starts.
        subscriptions.clear();
        if (container) {
            container->dispose();
        }
        container.reset();
        awaitCache(local->clearAll());
        socket.backend.clearRequests();
        // Takes the first four letters of the case name, giving "meta" and "rows". Different ids
        // keep the cached conversations of one case away from the other.
        const QString id = QString::fromLatin1(c.name).left(4);
        if (c.metadata) {
            cacheCollections({collectionRow(id)});
        }
        if (c.rows) {
            cacheConversations(id, {conversationRow("x", "cached-" + id)});
        }
        details[id] = detailOf(id, {conversationRow("c1", "fresh-" + id)});
        start(false);
        openDetail(id);
        EXPECT_EQ(requests("/collections/" + id), 1);
        // The cold load made the cache the complete list.
        EXPECT_EQ(cachedConversationSlugs(id), (QStringList{"fresh-" + id}));
    }
}

// The answer carries a collection id because all details share the user's channel. One for "other"
// must leave the wait of "a" untouched.
TEST_F(CollectionDetailTest, OnlyThisCollectionsAnswerIsAppliedAndItCancelsTheFallback) {
    cacheCollections({collectionRow("a")});
    cacheConversations("a", {conversationRow("c1", "s1")});
    start();
    openDetail("a");
    // Waits until the question has gone out, so that the answers pushed below meet a detail that
    // is already waiting.
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers(kConvWhisper) == 1; }));
    // Another collection's answer: the fallback still runs.
    socket.backend.pushEvent(SocketChannels::privateUser(kCollectionUser), kConvWhisper,
                             QJsonObject{{"collection_id", "other"}, {"need_to_sync", false}});
    settle();
    EXPECT_TRUE(detail("a").isAwaitingReply());
    socket.backend.pushEvent(SocketChannels::privateUser(kCollectionUser), kConvWhisper,
                             QJsonObject{{"collection_id", "a"}, {"need_to_sync", false}});
    ASSERT_TRUE(SocketHarness::spin([&] { return !detail("a").isAwaitingReply(); }));
    // Goes past the five-second limit, where a fallback that was still running would send its HTTP
    // check.
    socket.advance(6000);
    settle();
    EXPECT_EQ(requests("/collections/a/conversations/check"), 0);
}

// The check must be absent before the clock moves and present after exactly 5000 ms, which ties it
// to the timer and not to the opening.
TEST_F(CollectionDetailTest, WithoutAnAnswerTheHttpCheckRunsAfterFiveSeconds) {
    cacheCollections({collectionRow("a")});
    cacheConversations("a", {conversationRow("c1", "s1")});
    start();
    openDetail("a");
    ASSERT_TRUE(SocketHarness::spin([&] { return whispers(kConvWhisper) == 1; }));
    EXPECT_EQ(requests("/collections/a/conversations/check"), 0);
    socket.advance(5000);
    ASSERT_TRUE(
        SocketHarness::spin([&] { return requests("/collections/a/conversations/check") == 1; }));
}

// Each page claims that more follow, so the page limit is what ends the drain. This keeps a server
// that never finishes from holding the client in a loop.
TEST_F(CollectionDetailTest, TheDeltaDrainStopsAtTwentyPagesAndRepaintsFromTheCache) {
    cacheCollections({collectionRow("a")});
    cacheConversations("a", {conversationRow("c0", "s0")});
    conversationCheckBody = QJsonObject{{"need_to_sync", true}};
    // The index starts at 0. Page 0 brings c1 with cursor id "0", and page 19 brings c20 with time
    // 10:19 and cursor id "19". The time and id change with each page, so the drain is not ended
    // early by a cursor that stands still.
    conversationSyncPage = [](int index) {
        QJsonObject page{
            {"data", QJsonArray{conversationRow("c" + QString::number(index + 1),
                                                "s" + QString::number(index + 1), index + 1)}},
            {"has_next", true},
            {"next_since", QStringLiteral("2026-03-02T10:%1:00Z").arg(index, 2, 10, QChar('0'))},
            {"next_since_id", QString::number(index)}};
        return page;
    };
    start(false);
    openDetail("a");
    ASSERT_TRUE(SocketHarness::spin([&] { return conversationSyncCalls >= 20; }));
    // The condition is never true, so this keeps the event loop going for the whole time limit and
    // gives a twenty-first request the chance to show up.
    SocketHarness::spin([] { return false; }, 300);
    EXPECT_EQ(conversationSyncCalls, 20);
    // The cached c0 plus c1 to c20 make 21.
    EXPECT_EQ(detail("a").state().value().conversations.size(), 21);
    // The cursor of the last page read is stored, so a later drain can go on from there instead of
    // starting again.
    EXPECT_EQ(awaitCache(conversationsLocal->getCursor(kCollectionCompany, collectionListType("a")))
                  ->sinceId,
              QStringLiteral("19"));
}

// Listeners are told only when a value differs. A change of the count also has to reach the cache,
// not just the shown state.
TEST_F(CollectionDetailTest, BadgeChangesPublishOnlyRealChanges) {
    cacheCollections({collectionRow("a")});
    cacheConversations("a", {conversationRow("c1", "s1")});
    start(false);
    openDetail("a");
    int published = 0;
    subscriptions.push_back(
        container->listen(collectionDetailNotifierProvider("a"), [&published] { ++published; }));
    // The row already has 2 unread, so this sets the same value again. The next call names a slug
    // that is not in the list. Neither may notify.
    detail("a").setConversationUnreadBySlug("s1", 2);
    detail("a").setConversationUnreadBySlug("missing", 5);
    EXPECT_EQ(published, 0);
    detail("a").setConversationUnreadBySlug("s1", 7);
    EXPECT_EQ(published, 1);
    detail("a").markConversationReadBySlug("s1");
    EXPECT_EQ(detail("a").state().value().conversations.first().unreadCount, 0);
    // The shown state changes at once, but the cache write ends later, so the cache is read only
    // after this.
    settle();
    EXPECT_EQ(awaitCache(conversationsLocal->getConversations(kCollectionCompany, 10,
                                                              collectionListType("a")))
                  .first()
                  .unreadCount,
              0);
    // Removal goes by conversation id "c1", while the badge calls above go by slug "s1".
    detail("a").removeConversationLocal("c1");
    settle();
    EXPECT_TRUE(detail("a").state().value().conversations.isEmpty());
    EXPECT_TRUE(cachedConversationSlugs("a").isEmpty());
}

// The resolver over the real caches and the fake backend.
class ResolveCollectionChatTest : public CollectionWorldFixture {
protected:
    // The helper takes the collection hint first, but the use case expects it last. All three
    // values have the same type, so mixing them up would compile without a warning.
    std::optional<CollectionChat> resolve(std::optional<QString> collectionId,
                                          std::optional<QString> conversationId,
                                          std::optional<QString> slug) {
        const auto resolver = container->read(resolveCollectionChatUseCaseProvider);
        return *runTask(resolver->call(kCollectionCompany, std::move(conversationId),
                                       std::move(slug), std::move(collectionId)));
    }
};

// Collection a is both cached and on the server, b is only on the server, and z is in neither
// place. Conversation c2 in b shares the slug "s1" with c1 in a, so a match by slug must stay
// within the hinted collection.
TEST_F(ResolveCollectionChatTest, FindsTheCollectionByCacheHintAndDetail) {
    cacheCollections({collectionRow("a", 0, "Cached A")});
    cacheConversations("a", {conversationRow("c1", "s1")});
    details["a"] = detailOf("a", {conversationRow("c1", "s1")});
    details["b"] = detailOf("b", {conversationRow("c9", "s9"), conversationRow("c2", "s1")});
    start(false);
    struct Case {
        const char* name;
        std::optional<QString> hint;
        std::optional<QString> id;
        std::optional<QString> slug;
        std::optional<QString> collection;
        std::optional<QString> conversation;
        int detailRequests;
    };
    // With no hint the cache alone decides, which is why the first two rows expect no request. In
    // the fourth row the id "zz" matches nothing in b, so the slug "s1" leads to c2. In the last
    // row the fetch of z fails and the answer is none.
    const Case cases[] = {
        {"in no collection: none, without a request", std::nullopt, QStringLiteral("flat"),
         std::nullopt, std::nullopt, std::nullopt, 0},
        {"cached membership and collection: no request", std::nullopt, QStringLiteral("c1"),
         std::nullopt, QStringLiteral("a"), QStringLiteral("c1"), 0},
        {"a hint for another collection fetches that one", QStringLiteral("b"),
         QStringLiteral("c9"), std::nullopt, QStringLiteral("b"), QStringLiteral("c9"), 1},
        {"an id that differs still matches by slug", QStringLiteral("b"), QStringLiteral("zz"),
         QStringLiteral("s1"), QStringLiteral("b"), QStringLiteral("c2"), 1},
        {"a detail without the conversation answers none", QStringLiteral("b"),
         QStringLiteral("nope"), std::nullopt, std::nullopt, std::nullopt, 1},
        {"a hinted collection that is not cached is fetched", QStringLiteral("z"),
         QStringLiteral("c1"), std::nullopt, std::nullopt, std::nullopt, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Makes the request count below belong to this case alone.
        socket.backend.clearRequests();
        const std::optional<CollectionChat> found = resolve(c.hint, c.id, c.slug);
        // Reduces the result to an optional id, so that finding nothing and finding the wrong
        // collection are caught by the same comparison.
        EXPECT_EQ(found ? std::optional(found->collection.id) : std::nullopt, c.collection);
        EXPECT_EQ(found ? std::optional(found->conversation.id) : std::nullopt, c.conversation);
        int detailRequests = 0;
        for (const FakeHttpRequest& request : socket.backend.requests()) {
            // Adds one for each match. The slash at the end leaves out requests for the plain list
            // at "/collections".
            detailRequests += request.path.startsWith("/collections/");
        }
        EXPECT_EQ(detailRequests, c.detailRequests);
    }
    // A failed fetch is not passed on to the caller; it leaves this one log line.
    EXPECT_EQ(socket
                  .logLines(QStringLiteral("ResolveCollectionChatUseCase: Collection z detail "
                                           "failed: "))
                  .size(),
              1);
}

// The repository's joined conversation check and its whispers.
class CollectionRepositoryTest : public CollectionWorldFixture {};

// Two checks are identical when both the collection and the time agree. Here "t1" is asked twice
// and "t2" once.
TEST_F(CollectionRepositoryTest, JoinsIdenticalConversationChecksWhileOneRuns) {
    start(false);
    auto repository = std::static_pointer_cast<CollectionRepositoryImpl>(
        container->read(collectionRepositoryProvider));
    // All three are started before the first is waited for. Waiting after each call would let it
    // finish, and there would be nothing left to join.
    auto first = repository->checkCollectionConversations("a", "t1");
    auto second = repository->checkCollectionConversations("a", "t1");
    auto other = repository->checkCollectionConversations("a", "t2");
    EXPECT_TRUE(runTask(std::move(first)));
    EXPECT_TRUE(runTask(std::move(second)));
    EXPECT_TRUE(runTask(std::move(other)));
    // Three calls lead to two requests, one for "t1" and one for "t2".
    EXPECT_EQ(requests("/collections/a/conversations/check"), 2);
    EXPECT_EQ(repository->pendingConversationChecks(), 0);
    // Joining lasts only while a check runs. The same arguments asked again afterwards send a
    // third request, so an old answer is not reused.
    EXPECT_TRUE(runTask(repository->checkCollectionConversations("a", "t1")));
    EXPECT_EQ(requests("/collections/a/conversations/check"), 3);
}

// A whisper that cannot be sent comes back as a failure with a message, which lets the caller turn
// to another way of checking.
TEST_F(CollectionRepositoryTest, AWhisperWithTheSocketDownSendsNothing) {
    start(false);
    const auto repository = container->read(collectionRepositoryProvider);
    const Result<bool> sent =
        repository->sendCollectionCheck(kCollectionCompany, "t", kCollectionUser);
    ASSERT_TRUE(sent.failure());
    EXPECT_EQ(sent.failure()->message,
              QStringLiteral("Collection check not sent — socket unavailable"));
    // The socket is down here too, yet the message names the missing user id, so the id is tested
    // before the socket.
    const Result<bool> anonymous =
        repository->sendCollectionConversationsCheck("a", "t", std::nullopt);
    EXPECT_EQ(anonymous.failure()->message,
              QStringLiteral("Collection conversations check not sent — no user id"));
    EXPECT_TRUE(socket.backend.clientEvents().isEmpty());
}

} // namespace
