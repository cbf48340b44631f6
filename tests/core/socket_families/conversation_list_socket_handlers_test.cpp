/*
 * Feeds hand-written socket payloads to ConversationListSocketHandlers and checks three outlets:
 * the calls recorded by the fake conversation port, the provider state in the harness's container,
 * and the captured log lines. Payloads go straight into the handler methods, so no socket
 * connection takes part. The fixture ties preferences, harness, handlers and log capture together,
 * and a subclass repeats that setup with an empty company id. Recorded calls and provider state
 * build up within a test, so a later assertion sees everything since the fixture was built, unless
 * the call list is cleared in between.
 */
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/families/conversation_list_socket_handlers.h"
#include "core/socket/families/socket_family_signals.h"
#include "dev_log_capture.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture object for each test, so recorded calls, reply counters and
// refresh timing start afresh every time.
class ConversationListHandlersTest : public testing::Test {
protected:
    // The default argument keeps the class default-constructible, which TEST_F requires, while
    // still letting a subclass choose another company.
    explicit ConversationListHandlersTest(const QString& company = QStringLiteral("c1"))
        : harness(company),
          handlers(std::make_shared<ConversationListSocketHandlers>(*harness.container)) {}

    // Returns a reference rather than a copy, so a result bound with auto& refers to the
    // provider's state instead of a snapshot.
    template <class P> auto& state(const P& provider) {
        return harness.container->read(provider).state();
    }
    QStringList& calls() { return harness.conversations->calls; }
    int silentRefreshes() { return state(conversationListSilentRefreshSignalProvider); }
    int messageRefreshes() { return state(messageRefreshSignalProvider); }

    // Member order matters. The preferences store is installed before the handlers exist and is
    // removed after them, and the handlers' initializer dereferences harness.container, so harness
    // has to come before handlers.
    TestPrefs prefs;
    FamilyHarness harness;
    std::shared_ptr<ConversationListSocketHandlers> handlers;
    DevLogCapture log;
};

class NoCompanyHandlersTest : public ConversationListHandlersTest {
protected:
    NoCompanyHandlersTest() : ConversationListHandlersTest(QString()) {}
};

// --- NewConversation ---

TEST_F(ConversationListHandlersTest, NewConversationIsInsertedIntoItsList) {
    // The conversation sits under "data" here and at the top level in the next tests; both shapes
    // must be accepted. The action "feed" selects the report list, hence the key text "c1/report".
    handlers->onNewConversation(
        json(R"({"data":{"id":"7","slug":"s7","ai_action":"feed","company_id":"c1"}})"));
    EXPECT_EQ(calls(), QStringList{"add c1/report 7"});
    EXPECT_TRUE(log.lines.contains("[ConvListSocket] NewConversation inserted 7 (type: report)"));
}

TEST_F(NoCompanyHandlersTest, ExternalConversationLandsInClientListWithoutCompany) {
    // With is_external_enabled true, the action "none" means the client list. Its key carries no
    // company, so the recorded text starts with a bare slash.
    handlers->onNewConversation(
        json(R"({"id":"7","slug":"s7","ai_action":"none","is_external_enabled":true})"));
    EXPECT_EQ(calls(), QStringList{"add /client 7"});
}

TEST_F(ConversationListHandlersTest, SlimNewConversationRefetchesQuietlyAndInsertsNothing) {
    // Unlike the external frame above, this one lacks is_external_enabled. The handler must not
    // guess a list from it: nothing is inserted, and the silent refresh counter goes from 0 to 1.
    handlers->onNewConversation(
        json(R"({"id":"7","slug":"s7","ai_action":"none","company_id":"c1"})"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(silentRefreshes(), 1);
    EXPECT_TRUE(log.lines.contains(
        "[ConvListSocket] NewConversation frame too slim — silent refetch fallback"));
}

// Three separate reasons to drop a frame: text that is not JSON, a numeric id, and company c2
// while c1 is active. The refresh count of 0 sets these apart from the slim frame, which does ask
// for a refetch.
TEST_F(ConversationListHandlersTest, BadNewConversationPayloadsAreLoggedAndDropped) {
    handlers->onNewConversation(QJsonValue(QStringLiteral("not json")));
    handlers->onNewConversation(
        json(R"({"id":7,"slug":"s7","ai_action":"feed","company_id":"c1"})"));
    handlers->onNewConversation(
        json(R"({"id":"7","slug":"s7","ai_action":"feed","company_id":"c2"})"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_EQ(silentRefreshes(), 0);
    EXPECT_TRUE(log.lines.contains("[ConvListSocket] Unexpected payload type: string"));
    EXPECT_TRUE(
        log.lines.filter("[ConvListSocket] Error processing conversation payload: id is number")
            .size() == 1);
    EXPECT_TRUE(
        log.lines.contains("[ConvListSocket] NewConversation for another company — ignored"));
}

// --- ConversationModified ---

TEST_F(ConversationListHandlersTest, ModifiedConversationIsUpdatedLeavesOtherListsAndCatchesUp) {
    handlers->onConversationModified(
        json(R"({"id":"7","slug":"s7","ai_action":"none","is_external_enabled":true})"));
    // The order is part of the expectation: update the list the conversation belongs to, remove it
    // from the other two, then catch up. The update line shows the id, but removals go by slug.
    EXPECT_EQ(calls(), (QStringList{"update /client 7", "remove c1/chat s7", "remove c1/report s7",
                                    "catchUp 7"}));
    EXPECT_EQ(messageRefreshes(), 0);
}

// A chat list key needs a company, so with none active the list update is dropped. The catch-up
// does not depend on the list and must still happen.
TEST_F(NoCompanyHandlersTest, ModifiedChatWithoutCompanyIsSkippedButStillCaughtUp) {
    handlers->onConversationModified(json(R"({"id":"7","slug":"s7","ai_action":"none"})"));
    EXPECT_EQ(calls(), QStringList{"catchUp 7"});
    EXPECT_TRUE(log.lines.contains("[ConvListSocket] No active company — skipping chat update"));
}

// A frame without ai_action is logged with an empty action and stops everything, including the
// catch-up that the test above keeps.
TEST_F(ConversationListHandlersTest, ModifiedWithUnknownAiActionChangesNothing) {
    handlers->onConversationModified(json(R"({"id":"7","slug":"s7"})"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(log.lines.contains("[ConvListSocket] Unknown aiAction \"\" — skipping"));
}

TEST_F(ConversationListHandlersTest, OpenChatKeepsUnreadAndRefreshesAtMostEveryThreeSeconds) {
    // The open chat is identified by this preference, which the fixture's own store supplies; it
    // must be set before the frame arrives.
    prefs.set(QStringLiteral("active_chat_slug"), QStringLiteral("s7"));
    const QJsonObject frame =
        json(R"({"id":"7","slug":"s7","ai_action":"none","is_external_enabled":false,
                  "latest_message":{"id":"m1"}})");
    handlers->onConversationModified(frame);
    EXPECT_EQ(calls().first(), QStringLiteral("update c1/chat 7 keepUnread"));
    EXPECT_EQ(messageRefreshes(), 1);

    // First refresh at 0 ms, so the frame at 2000 ms falls inside the three-second window and the
    // count stays 1. The skipped frame must not restart the window: if it did, the frame at 4000
    // ms would be only 2000 ms into a new one and the count would not reach 2.
    harness.time.advance(2000);
    handlers->onConversationModified(frame);
    EXPECT_EQ(messageRefreshes(), 1);

    harness.time.advance(2000); // 4 s after the first refresh
    handlers->onConversationModified(frame);
    EXPECT_EQ(messageRefreshes(), 2);
}

TEST_F(ConversationListHandlersTest, AnotherChatThanTheOpenOneIsNotRefreshed) {
    prefs.set(QStringLiteral("active_chat_slug"), QStringLiteral("other"));
    handlers->onConversationModified(json(R"({"id":"7","slug":"s7","ai_action":"none"})"));
    // Without the " keepUnread" suffix the port was told not to keep the listed unread count,
    // because slug s7 is not the open chat.
    EXPECT_EQ(calls().first(), QStringLiteral("update c1/chat 7"));
    EXPECT_EQ(messageRefreshes(), 0);
}

// --- references: deleted, banned, unbanned ---

TEST_F(ConversationListHandlersTest, DeletedConversationLeavesEveryList) {
    // When both keys are present, conversation_slug wins over slug. The payload names no list, so
    // the removal goes to all three.
    handlers->onConversationDeleted(json(R"({"conversation_slug":"s7","slug":"ignored"})"));
    EXPECT_EQ(calls(),
              (QStringList{"remove c1/chat s7", "remove /client s7", "remove c1/report s7"}));
}

// Conversation frames may be wrapped in "data", but reference payloads may not. The two wrapped
// objects give two "missing slug" lines, and the number 42 fails earlier, with the "not a map"
// line.
TEST_F(ConversationListHandlersTest, ReferencesAreReadFromTheTopLevelOnly) {
    handlers->onConversationDeleted(json(R"({"data":{"slug":"s7"}})"));
    handlers->onConversationMemberBanned(json(R"({"data":{"conversation_slug":"s7"}})"));
    handlers->onConversationMemberUnbanned(QJsonValue(42));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_FALSE(state(selfMembershipEventProvider).has_value());
    EXPECT_EQ(log.lines.filter("Conversation ref payload missing slug").size(), 2);
    EXPECT_TRUE(log.lines.contains("[ConvListSocket] Conversation ref payload not a map: number"));
}

TEST_F(ConversationListHandlersTest, BanAndReadmissionAreToldToTheChatList) {
    // The display name comes from conversation_name here and from name in the readmission below,
    // so both spellings must be read.
    handlers->onConversationMemberBanned(json(R"({"slug":"s7","conversation_name":"Ops"})"));
    EXPECT_EQ(calls(), (QStringList{"remove c1/chat s7", "remove /client s7", "remove c1/report s7",
                                    "roster s7"}));
    EXPECT_EQ(state(selfMembershipEventProvider),
              (SelfMembershipEvent{true, QStringLiteral("Ops"), QStringLiteral("s7")}));

    // Clearing drops the ban's four lines, so the next check sees only what the readmission does.
    // It refreshes the roster and refetches quietly; no direct list insertion is expected.
    calls().clear();
    handlers->onConversationMemberUnbanned(json(R"({"slug":"s7","name":"Ops 2"})"));
    EXPECT_EQ(calls(), QStringList{"roster s7"});
    EXPECT_EQ(silentRefreshes(), 1);
    EXPECT_EQ(state(selfMembershipEventProvider),
              (SelfMembershipEvent{false, QStringLiteral("Ops 2"), QStringLiteral("s7")}));
}

// --- archive ---

TEST_F(ConversationListHandlersTest, ArchivedConversationLeavesListsAndIsAnnounced) {
    // A page above 0 stands for an archive that has been loaded, which is what permits the reload.
    harness.conversations->archivedPage = 1;
    handlers->onConversationArchived(json(R"({"data":{"slug":"s7","id":"7"}})"));
    handlers->onConversationArchived(json(R"({"slug":"s8"})"));
    // Counts exact matches only, so other recorded calls are left open by this test. The event's
    // first field is 2 after two archivings, which keeps successive events distinct.
    EXPECT_EQ(calls().count("reloadArchived"), 2);
    EXPECT_EQ(state(conversationArchivedEventProvider),
              (ConversationArchivedEvent{2, QStringLiteral("s8")}));
}

TEST_F(ConversationListHandlersTest, ArchivedWithOnlyAnIdReloadsLoadedArchiveButAnnouncesNothing) {
    handlers->onConversationArchived(json(R"({"id":"7"})"));
    EXPECT_TRUE(calls().isEmpty()); // archive not loaded yet
    harness.conversations->archivedPage = 2;
    handlers->onConversationArchived(json(R"({"id":"7"})"));
    EXPECT_EQ(calls(), QStringList{"reloadArchived"});
    // The event is keyed by slug, so an id alone can reload the archive but cannot be announced.
    EXPECT_FALSE(state(conversationArchivedEventProvider).has_value());

    handlers->onConversationArchived(json(R"({"name":"x"})"));
    EXPECT_TRUE(
        log.lines.contains("[ConvListSocket] ConversationArchived payload missing id/slug"));
}

TEST_F(ConversationListHandlersTest, UnarchivedConversationRefetchesLists) {
    // A numeric id is accepted here and recorded as text, whereas a new conversation with a
    // numeric id is rejected. The empty object removes nothing but still refetches, which makes
    // two refreshes in all.
    handlers->onConversationUnarchived(json(R"({"id":7})"));
    handlers->onConversationUnarchived(json(R"({})"));
    EXPECT_EQ(calls(), QStringList{"removeArchived 7"});
    EXPECT_EQ(silentRefreshes(), 2);
}

// --- buzz ---

TEST_F(ConversationListHandlersTest, BuzzNeedsTheConversationSlug) {
    // This payload is a string holding JSON text, so it has to be parsed and then unwrapped from
    // "data". The second payload gives conversation as plain text instead of an object and is
    // dropped, as is the unparsable string.
    handlers->onMessageBuzzed(
        QJsonValue(QStringLiteral(R"({"data":{"conversation":{"slug":"s7"},"message_id":"m9"}})")));
    handlers->onMessageBuzzed(json(R"({"conversation":"s7","message_id":"m9"})"));
    handlers->onMessageBuzzed(QJsonValue(QStringLiteral("garbage")));
    EXPECT_EQ(calls(), QStringList{"buzz s7 m9 sound"});
    EXPECT_TRUE(
        log.lines.contains("[ConvListSocket] MessageBuzzed payload missing conversation.slug"));
}

// --- check replies ---

TEST_F(ConversationListHandlersTest, ConversationCheckReplyGoesToThePendingListAndClearsIt) {
    const ConversationListKey key{QStringLiteral("c1"), ConversationListType::report};
    // The reply does not say which list it answers, so the key stored when the check was sent is
    // what attributes it. It must be set before the reply arrives.
    harness.container->read(pendingConversationCheckKeyProvider).set(key);
    handlers->onConversationCheckResult(json(R"({"need_to_sync":true,"reset":false})"));

    const auto& posted = state(conversationSocketCheckResultProvider);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->key, key);
    EXPECT_EQ(posted->result.needToSync, true);
    EXPECT_FALSE(state(pendingConversationCheckKeyProvider).has_value());
}

TEST_F(ConversationListHandlersTest, EchoesAndMalformedRepliesPostNothing) {
    const ConversationListKey key{QStringLiteral("c1"), ConversationListType::chat};
    harness.container->read(pendingConversationCheckKeyProvider).set(key);
    // The first payload has neither need_to_sync nor reset, so it counts as an echo. The second
    // has the field, but as text instead of a boolean, so it counts as malformed.
    handlers->onConversationCheckResult(json(R"({"company_id":"c1","since":"x"})"));
    handlers->onConversationCheckResult(json(R"({"need_to_sync":"yes"})"));
    EXPECT_FALSE(state(conversationSocketCheckResultProvider).has_value());
    // The coordinator's fallback still needs the key.
    EXPECT_EQ(state(pendingConversationCheckKeyProvider), key);
    EXPECT_TRUE(log.lines.contains(
        "[ConvListSocket] Ignoring client-conversation-check echo (no gate fields)"));
    EXPECT_TRUE(
        log.lines.contains("[ConvListSocket] Malformed conversation-check reply — ignored"));
}

// Equal replies would leave an equal value in the provider, so gen rises with each post to make
// the second one a change. Both families end at 2, not 2 and 4, so they count separately.
// Conversation replies are posted even with no pending key and are then logged as unattributed.
TEST_F(ConversationListHandlersTest, TwoEqualRepliesAreTwoPosts) {
    handlers->onMentionableKeywordsCheckResult(json(R"({"need_to_sync":false})"));
    handlers->onMentionableKeywordsCheckResult(json(R"({"need_to_sync":false})"));
    EXPECT_EQ(state(mentionableKeywordsSocketCheckResultProvider)->gen, 2u);

    handlers->onConversationCheckResult(json(R"({"need_to_sync":false})"));
    handlers->onConversationCheckResult(json(R"({"need_to_sync":false})"));
    EXPECT_EQ(state(conversationSocketCheckResultProvider)->gen, 2u);
    EXPECT_TRUE(log.lines.filter("list=unattributed").size() == 2);
}

TEST_F(ConversationListHandlersTest, MessageCheckReplyFindsItsSlug) {
    auto& pending = harness.container->read(pendingMessageCheckSlugProvider);

    // Three cases in order: a reply without a slug takes the pending one, a reply's own slug takes
    // precedence, and a reply with neither is ignored. The ignored one uses up no number, so gen
    // stays at 2.
    pending.set(QStringLiteral("pending-slug"));
    handlers->onMessageCheckResult(json(R"({"need_to_sync":true})"));
    EXPECT_EQ(state(messageSocketCheckResultProvider)->slug, QStringLiteral("pending-slug"));
    EXPECT_FALSE(pending.state().has_value());

    pending.set(QStringLiteral("pending-slug"));
    handlers->onMessageCheckResult(
        json(R"({"data":{"conversation_slug":"named","reset":true,"need_to_sync":false}})"));
    EXPECT_EQ(state(messageSocketCheckResultProvider)->slug, QStringLiteral("named"));
    EXPECT_EQ(state(messageSocketCheckResultProvider)->gen, 2u);
    EXPECT_FALSE(pending.state().has_value()); // cleared although it named another slug

    handlers->onMessageCheckResult(json(R"({"need_to_sync":true})"));
    EXPECT_EQ(state(messageSocketCheckResultProvider)->gen, 2u);
    EXPECT_TRUE(log.lines.contains(
        "[ConvListSocket] Ignoring client-message-check — no slug and no pending check"));
}

TEST_F(ConversationListHandlersTest, MentionableUsersReplyClearsPendingBeforeParsing) {
    auto& pending = harness.container->read(pendingMentionableCheckSlugProvider);
    pending.set(QStringLiteral("s1"));
    // The pending slug goes even though the reply is malformed, in contrast to the conversation
    // check, which keeps its key in that case.
    handlers->onMentionableUsersCheckResult(json(R"({"need_to_sync":"maybe"})"));
    EXPECT_FALSE(pending.state().has_value());
    EXPECT_FALSE(state(mentionableUsersSocketCheckResultProvider).has_value());
    EXPECT_TRUE(
        log.lines.contains("[ConvListSocket] Malformed mentionable-users-check reply — ignored"));

    handlers->onMentionableUsersCheckResult(
        json(R"({"slug":"s2","need_to_sync":true,"latest_updated_at":"2024-01-01T00:00:00Z"})"));
    EXPECT_EQ(state(mentionableUsersSocketCheckResultProvider)->slug, QStringLiteral("s2"));
}

TEST_F(ConversationListHandlersTest, PinnedListReplyNeedsAConversationSlugText) {
    // Neither a plain slug nor a numeric conversation_slug identifies the list, so both replies
    // are dropped. They consume no number, hence gen 1 for the valid reply that follows.
    handlers->onPinnedListCheckResult(json(R"({"slug":"s1","need_to_sync":true})"));
    handlers->onPinnedListCheckResult(json(R"({"conversation_slug":5,"need_to_sync":true})"));
    EXPECT_FALSE(state(pinnedMessagesSocketCheckResultProvider).has_value());

    handlers->onPinnedListCheckResult(
        json(R"({"conversation_slug":"s1","need_to_sync":true,"reset":"odd"})"));
    const auto& posted = state(pinnedMessagesSocketCheckResultProvider);
    ASSERT_TRUE(posted.has_value());
    EXPECT_EQ(posted->gen, 1u);
    // A reset that is not a boolean reads as false instead of making the whole reply malformed,
    // unlike a bad need_to_sync in the tests above.
    EXPECT_FALSE(posted->result.reset);
}

TEST_F(ConversationListHandlersTest, ARestartedFamilyCountsItsRepliesFromOne) {
    handlers->onPinnedListCheckResult(json(R"({"conversation_slug":"s1","need_to_sync":true})"));
    handlers->onPinnedListCheckResult(json(R"({"conversation_slug":"s1","need_to_sync":true})"));
    EXPECT_EQ(state(pinnedMessagesSocketCheckResultProvider)->gen, 2u);

    // The second instance shares the container, yet gen falls from 2 to 1. The counter therefore
    // lives in the handlers object, and gen can be compared for difference but not relied on to
    // grow across a restart.
    auto restarted = std::make_shared<ConversationListSocketHandlers>(*harness.container);
    restarted->onPinnedListCheckResult(json(R"({"conversation_slug":"s1","need_to_sync":false})"));
    EXPECT_EQ(state(pinnedMessagesSocketCheckResultProvider)->gen, 1u);
}

} // namespace
