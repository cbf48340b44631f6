/*
 * Sends collection events and check replies to CollectionSocketHandlers and compares the calls
 * recorded by the collection and conversation fakes as exact, ordered lists. Events that can be
 * applied change just what they name, with extra work when the collection is the selected one;
 * events that cannot be used fall back to reloading the list. Conversation events also post
 * signals to the container, whose counters tell repeated events apart.
 */
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/collection_socket_provider.h"
#include "core/socket/families/family_payload.h"
#include "core/socket/families/socket_family_signals.h"
#include "dev_log_capture.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

namespace {

class CollectionHandlersTest : public testing::Test {
protected:
    // The company is a parameter so that a derived fixture can start without one.
    explicit CollectionHandlersTest(const QString& company = QStringLiteral("c1"))
        : harness(company),
          handlers(std::make_shared<CollectionSocketHandlers>(*harness.container)) {}

    template <class P> auto& state(const P& provider) {
        return harness.container->read(provider).state();
    }
    // Returns a reference, which lets a test clear the record between steps.
    QStringList& collections() { return harness.collections->calls; }
    QStringList& conversations() { return harness.conversations->calls; }

    // Must stay above `handlers`: members are built in the order of declaration, and the handlers
    // are made from harness.container.
    FamilyHarness harness;
    std::shared_ptr<CollectionSocketHandlers> handlers;
    DevLogCapture log;
};

class NoCompanyCollectionHandlersTest : public CollectionHandlersTest {
protected:
    // TEST_F builds its fixture without arguments, so a test with an empty company needs a class
    // of its own.
    NoCompanyCollectionHandlersTest() : CollectionHandlersTest(QString()) {}
};

TEST_F(CollectionHandlersTest, NewAndModifiedCollectionsAreApplied) {
    harness.collections->selected = QStringLiteral("12");
    // The numeric id 12 matches the selected "12" once it is text. Adding it does not refresh the
    // detail, modifying it does, and 13 is not selected, so it is only updated.
    handlers->onNewCollection(json(R"({"data":{"id":12,"title":"Work"}})"));
    handlers->onCollectionModified(json(R"({"id":"12","title":"Work 2"})"));
    handlers->onCollectionModified(json(R"({"id":"13"})"));
    EXPECT_EQ(collections(), (QStringList{"add 12", "update 12", "refreshDetail 12", "update 13"}));
}

TEST_F(CollectionHandlersTest, UnusableCollectionPayloadsReloadTheList) {
    // Text instead of an object, a missing id and a title of the wrong type each cost one full
    // reload; nothing is applied in part.
    handlers->onNewCollection(QJsonValue(QStringLiteral("nope")));
    handlers->onNewCollection(json(R"({"title":"no id"})"));
    handlers->onCollectionModified(json(R"({"id":"1","title":5})"));
    EXPECT_EQ(collections(), (QStringList{"refreshList", "refreshList", "refreshList"}));
    EXPECT_TRUE(log.lines.contains("[CollectionSocket] NewCollection missing id — refreshing"));
    // filter() matches part of a line, so the test does not depend on what follows this text in
    // the log.
    EXPECT_EQ(
        log.lines.filter("[CollectionSocket] CollectionModified parse failed: title is number")
            .size(),
        1);
}

TEST_F(CollectionHandlersTest, DeletedCollectionIsRemovedAndLeftWhenSelected) {
    harness.collections->selected = QStringLiteral("5");
    // The collection is removed first and the selection cleared after it.
    handlers->onCollectionDeleted(json(R"({"id":5})"));
    EXPECT_EQ(collections(), (QStringList{"remove 5", "clearSelection"}));

    collections().clear();
    // collection_id wins over id, so 6 is removed and not 7. Since 5 is still the selected id in
    // the fake, no selection is cleared. An empty object names nothing and reloads the list.
    handlers->onCollectionDeleted(json(R"({"collection_id":"6","id":"7"})"));
    handlers->onCollectionDeleted(json(R"({})"));
    EXPECT_EQ(collections(), (QStringList{"remove 6", "refreshList"}));
}

TEST_F(CollectionHandlersTest, ConversationAddedMovesItOutOfTheFlatLists) {
    harness.collections->selected = QStringLiteral("9");
    handlers->onCollectionConversationAdded(json(R"({"collection_id":9,"conversation_id":"c-3"})"));
    EXPECT_EQ(collections(), (QStringList{"syncList", "refreshDetail 9"}));
    // The conversation is marked first, then dropped from the three flat lists. The client list is
    // cached without a company, hence the two spaces in its entry.
    EXPECT_EQ(conversations(),
              (QStringList{"markInCollection 9 c1 c-3", "deleteCached c1 c-3 chat",
                           "deleteCached  c-3 client", "deleteCached c1 c-3 report"}));
    EXPECT_EQ(state(conversationFlatListEvictionSignalProvider),
              (ConversationFlatListEviction{QStringLiteral("c-3"), 1}));
    EXPECT_EQ(state(conversationListSilentRefreshSignalProvider), 1);

    // A second event replaces the eviction held by the signal and raises gen to 2.
    handlers->onCollectionConversationAdded(
        json(R"({"collection_id":"9","conversation_id":"c-4"})"));
    EXPECT_EQ(state(conversationFlatListEvictionSignalProvider)->gen, 2u);
}

TEST_F(CollectionHandlersTest, ConversationAddedWithoutConversationIdOnlyRefreshes) {
    // Without a conversation id there is nothing to mark or evict, but the lists are still brought
    // up to date.
    handlers->onCollectionConversationAdded(json(R"({"collection_id":"9"})"));
    EXPECT_EQ(collections(), QStringList{"syncList"});
    EXPECT_TRUE(conversations().isEmpty());
    EXPECT_EQ(state(conversationListSilentRefreshSignalProvider), 1);
    EXPECT_FALSE(state(conversationFlatListEvictionSignalProvider).has_value());
}

TEST_F(NoCompanyCollectionHandlersTest, ConversationAddedWithoutCompanyTouchesOnlyTheClientCache) {
    handlers->onCollectionConversationAdded(
        json(R"({"collection_id":"9","conversation_id":"c-3"})"));
    // With an empty company the chat and report caches are skipped, while marking still happens
    // with the company left blank.
    EXPECT_EQ(conversations(),
              (QStringList{"markInCollection 9  c-3", "deleteCached  c-3 client"}));
}

TEST_F(CollectionHandlersTest, ConversationRemovedLeavesTheCollection) {
    harness.collections->selected = QStringLiteral("9");
    handlers->onCollectionConversationRemoved(
        json(R"({"collection_id":"9","conversation_id":"c-3"})"));
    // The selected detail loses just this one conversation instead of being refreshed, and only
    // the cached list of that collection, "collection:9", is cleaned.
    EXPECT_EQ(collections(), (QStringList{"syncList", "removeFromDetail 9 c-3"}));
    EXPECT_EQ(conversations(), QStringList{"deleteCached c1 c-3 collection:9"});
    EXPECT_EQ(state(conversationListSilentRefreshSignalProvider), 1);

    collections().clear();
    // Without a collection_id the handler reloads the list and stops there, so the silent refresh
    // counter stays at 1.
    handlers->onCollectionConversationRemoved(json(R"({"conversation_id":"c-3"})"));
    EXPECT_EQ(collections(), QStringList{"refreshList"});
    EXPECT_EQ(state(conversationListSilentRefreshSignalProvider), 1);
}

TEST_F(CollectionHandlersTest, CollectionCheckRepliesArePostedUnlessEchoes) {
    handlers->onCollectionCheckResult(json(R"({"company_id":"c1","since":"x"})"));
    EXPECT_FALSE(state(collectionSocketCheckResultProvider).has_value());
    handlers->onCollectionCheckResult(json(R"({"data":{"need_to_sync":true}})"));
    EXPECT_EQ(state(collectionSocketCheckResultProvider)->result.needToSync, true);
    // Wrong types fail the handler; the socket service logs it and nothing is posted.
    EXPECT_THROW(handlers->onCollectionCheckResult(json(R"({"need_to_sync":1})")),
                 PayloadFormatError);
    // gen is still 1, which shows that the reader threw before anything was posted.
    EXPECT_EQ(state(collectionSocketCheckResultProvider)->gen, 1u);
}

TEST_F(CollectionHandlersTest, CollectionConversationsReplyNeedsACollectionIdFirst) {
    // The id is checked before the gate keys, so even a reply with need_to_sync is dropped without
    // it. The next payload has the id but no gate key and is dropped as well.
    handlers->onCollectionConversationsCheckResult(json(R"({"need_to_sync":true})"));
    EXPECT_TRUE(log.lines.contains(
        "[CollectionSocket] Ignoring client-collection-conversation-check — no collection_id"));
    handlers->onCollectionConversationsCheckResult(json(R"({"collection_id":3})"));
    EXPECT_FALSE(state(collectionConversationsSocketCheckResultProvider).has_value());

    // latest_updated_at alone lets this reply through the gate; `reset` would not have done so.
    // The two dropped replies did not count, so gen is 1.
    handlers->onCollectionConversationsCheckResult(
        json(R"({"collection_id":3,"reset":true,"latest_updated_at":"2024-02-02T00:00:00Z"})"));
    const auto& posted = state(collectionConversationsSocketCheckResultProvider);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->collectionId, QStringLiteral("3"));
    EXPECT_EQ(posted->gen, 1u);
    EXPECT_TRUE(posted->result.reset);
}

TEST_F(CollectionHandlersTest, ReconnectReloadsOnlyAnExistingList) {
    // No list has been loaded yet, so a reconnect must not cause a first load. Once the list
    // exists, it is reloaded.
    handlers->onReconnect();
    EXPECT_TRUE(collections().isEmpty());
    harness.collections->listExists = true;
    handlers->onReconnect();
    EXPECT_EQ(collections(), QStringList{"refreshList"});
}

} // namespace
