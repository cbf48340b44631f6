/*
 * Calls the LLM chat history handlers directly with JSON payloads and compares the calls recorded
 * by the harness's LLM port, and sometimes the captured log, with what each payload should cause.
 * No socket takes part. Tests fill the port's lists after the handlers exist, so the handlers have
 * to look them up when a payload arrives. Call order counts, since whole call lists are compared.
 */
#include "core/socket/families/llm_chat_history_socket_provider.h"
#include "dev_log_capture.h"
#include "family_test_support.h"

#include <gtest/gtest.h>

namespace {

class LlmChatHandlersTest : public testing::Test {
protected:
    LlmChatHandlersTest()
        : handlers(std::make_shared<LlmChatHistorySocketHandlers>(*harness.container)) {
        // Gemini is set up; the second provider is listed but not configured.
        harness.llm->providers = {{QStringLiteral("cfg-1"), QStringLiteral("gemini")},
                                  {QString(), QStringLiteral("openai")},
                                  {QStringLiteral("cfg-3"), QStringLiteral("claude")}};
    }
    QStringList& calls() { return harness.llm->calls; }

    // Declared before the handlers, whose initializer dereferences its container; the reverse
    // order would use the harness before it is constructed.
    FamilyHarness harness;
    std::shared_ptr<LlmChatHistorySocketHandlers> handlers;
    DevLogCapture log;
};

TEST_F(LlmChatHandlersTest, NewSessionsGoToTheirProvidersList) {
    handlers->onNewLlmChatSession(json(R"({"data":{"id":"s1","provider":"gemini","title":"Hi"}})"));
    // A payload without a "data" wrapper is read as the object itself. Here the provider is
    // missing, so nothing is added.
    handlers->onNewLlmChatSession(json(R"({"id":"s2"})"));
    handlers->onNewLlmChatSession(QJsonValue(3));
    EXPECT_EQ(calls(), QStringList{"addSession gemini s1"});
    EXPECT_TRUE(log.lines.contains(
        "[LlmChatHistorySocket] Missing id/provider — skipping (id=s2, provider=)"));
    EXPECT_TRUE(log.lines.contains("[LlmChatHistorySocket] Unexpected payload type: number"));
}

TEST_F(LlmChatHandlersTest, DeletingTheSelectedSessionEmptiesTheSelectedProvidersChat) {
    // The delete payload names no provider, so the id is removed from each existing list; openai
    // has none and gets no call. Session s1 is also the selected one, so the selection is cleared
    // and claude, resolved to cfg-3, starts a new chat.
    harness.llm->existingLists = {QStringLiteral("gemini"), QStringLiteral("claude")};
    harness.llm->selectedSession = QStringLiteral("s1");
    harness.llm->selectedProvider = QStringLiteral("claude");
    handlers->onDeleteLlmChatSession(json(R"({"id":"s1"})"));
    EXPECT_EQ(calls(), (QStringList{"removeSession gemini s1", "removeSession claude s1",
                                    "clearSelectedSession", "startNewChat cfg-3"}));
}

TEST_F(LlmChatHandlersTest, DeletingAnotherSessionOnlyRemovesIt) {
    harness.llm->existingLists = {QStringLiteral("claude")};
    harness.llm->selectedSession = QStringLiteral("s1");
    // The numeric id becomes the text "77", which differs from the selected s1, so the selection
    // stays.
    handlers->onDeleteLlmChatSession(json(R"({"id":77})"));
    // An empty id is treated like a missing one.
    handlers->onDeleteLlmChatSession(json(R"({"id":""})"));
    EXPECT_EQ(calls(), QStringList{"removeSession claude 77"});
    EXPECT_TRUE(
        log.lines.contains("[LlmChatHistorySocket] Missing id in delete payload — skipping"));
}

TEST_F(LlmChatHandlersTest, AsksReachOnlyTheOpenChatShowingTheSession) {
    harness.llm->openChats = {{QStringLiteral("cfg-1"), QStringLiteral("other")},
                              {QStringLiteral("cfg-3"), QStringLiteral("sess")}};
    // With content present the message is applied at once, with the role defaulting to assistant.
    // The attachment "junk" is no object and is dropped, leaving one of two.
    handlers->routeAskMessage(json(
        R"({"data":{"message_id":"m1","session_id":"sess","content":"Hello",
                    "attachments":[{"id":"a1"},"junk"]}})"));
    // Without content the message is fetched instead; "id" is accepted in place of "message_id".
    handlers->routeAskMessage(json(R"({"id":"m2","session_id":"sess","role":"user"})"));
    EXPECT_EQ(calls(), (QStringList{"apply cfg-3 m1 assistant", "fetch cfg-3 m2 user sess"}));
    ASSERT_EQ(harness.llm->applied.size(), 1);
    EXPECT_EQ(harness.llm->applied[0].attachments.size(), 1);
    // No created_at: the time of receipt.
    EXPECT_EQ(harness.llm->applied[0].createdAt, harness.time.now());
}

TEST_F(LlmChatHandlersTest, AsksForSessionsNobodyShowsAreDropped) {
    handlers->routeAskMessage(json(R"({"message_id":"m1","session_id":"sess","content":"x"})"));
    handlers->routeAskMessage(json(R"({"message_id":"m1","content":"x"})"));
    EXPECT_TRUE(calls().isEmpty());
    EXPECT_TRUE(log.lines.contains(
        "[LlmChatHistorySocket] No open chat for session sess — ignoring ask assistant"));
    EXPECT_TRUE(log.lines.contains(
        "[LlmChatHistorySocket] Missing message_id/session_id in ask assistant — skipping"));
}

TEST_F(LlmChatHandlersTest, QuotaChangeRefetchesBehaviourAndChecksAreIgnored) {
    // A null payload is enough, as the event alone triggers the refetch.
    handlers->onAiBehaviorProviderQuotaUpdated(QJsonValue());
    handlers->onLlmSessionsCheckResult(json(R"({"need_to_sync":true})"));
    handlers->onLlmSessionMessagesCheckResult(json(R"({"need_to_sync":true})"));
    EXPECT_EQ(calls(), QStringList{"invalidateBotBehavior"});
}

} // namespace
