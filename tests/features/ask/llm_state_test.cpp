/*
 * Exercises the chat and session-history notifiers as state machines, without widgets, over a fake
 * backend and a real cache. Opening a session paints cached rows first, then asks the server for
 * changes and merges pages or a full reload. Asking a question opens an event stream whose "meta",
 * "delta" and "done" events the test writes by hand, while ticks of the fake clock type the text
 * out. The history tests add paging, clearing and deleting, where the list changes before the
 * server has agreed. Cache writes may finish after the state has changed, so tests wait for the
 * cached rows separately.
 */
#include "ask_fixture.h"

#include "dev_log_capture.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/models/llm_message_mapper.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/providers/llm_chat_histories_notifier.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"

#include <QJsonDocument>

using ask::ChatMessage;
using ask::LlmChatHistoriesNotifier;
using ask::LlmMessageNotifier;

namespace {

// Minutes count from 09:00 UTC, so 2 gives "2024-03-01T09:02:00.000Z", the form in which a sync
// cursor is compared below. QTime wraps at midnight, so from 900 minutes on the result would be
// earlier than 09:00 on the same day.
QString llmStateTime(int minute) {
    return QDateTime(QDate(2024, 3, 1), QTime(9, 0).addSecs(minute * 60), Qt::UTC)
        .toString(Qt::ISODateWithMs);
}

QJsonObject llmStateRow(const QString& id, int minute, const QString& role = "assistant") {
    return {{"id", id},
            {"session_id", "s1"},
            {"role", role},
            {"content", "text " + id},
            {"created_at", llmStateTime(minute)}};
}

QJsonObject llmStateSession(const QString& id, int minute) {
    return {{"id", id},
            {"llm_config_id", "cfg"},
            {"provider", "openai"},
            {"title", "T " + id},
            {"created_at", llmStateTime(minute)},
            {"updated_at", llmStateTime(minute)}};
}

QStringList llmStateIds(const ask::MessageList& messages) {
    QStringList ids;
    for (const ChatMessage& m : messages) {
        ids << m.id;
    }
    return ids;
}

// Compact output stays on one line, which matters because a line break ends a data line in an
// event stream.
QByteArray llmStateJson(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class LlmStateTest : public AskTest {
protected:
    void SetUp() override {
        // Read lazily, after repo is made below.
        extraOverrides.push_back(ask::llmRepositoryProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::LlmRepository> { return repo; }));
        AskTest::SetUp();
        repo = std::make_shared<ask::LlmRepositoryImpl>(
            std::make_shared<AiApiService>(*api),
            std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                      db->cachedLlmMessagesDao()),
            h.time);
        h.backend.onDeferred("POST", "/llm/ask",
                             [this](const FakeHttpRequest&, FakeHttpResponder* r) {
                                 responder = r;
                                 r->beginEventStream();
                             });
    }
    // The notifiers hold the repository and the fake clock, so they go before the base class takes
    // its parts down.
    void TearDown() override {
        chat.reset();
        histories.reset();
        AskTest::TearDown();
    }

    // Replaces the notifier and destroys the one before it, so a reference from an earlier call
    // must not be used afterwards. The repository and its cache stay, which lets a test open a
    // second chat on the same rows.
    LlmMessageNotifier& newChat() {
        chat = std::make_unique<LlmMessageNotifier>(repo, "cfg", h.time);
        return *chat;
    }
    // Writes through the repository and waits for it, so the rows are in the cache before a
    // notifier opens the session.
    void seedCache(const QJsonArray& rows, const QString& session = "s1") {
        QList<ChatMessage> messages;
        for (const QJsonValue& row : rows) {
            messages << ask::LlmMessageMapper::toChatMessage(row.toObject());
        }
        awaitVoid(repo->cacheMessages(messages, session));
    }
    QStringList cachedIds(const QString& session = "s1") {
        QStringList ids;
        for (const ChatMessage& m : await(repo->getCachedMessages(session))) {
            ids << m.id;
        }
        // Sorted so that comparisons do not depend on the order in which the cache returns its
        // rows.
        ids.sort();
        return ids;
    }
    void answer(const QByteArray& method, const QString& path, const QJsonValue& body,
                int status = 200) {
        h.backend.on(method, path, [body, status](const FakeHttpRequest&) {
            return FakeHttpReply::json(status, body);
        });
    }
    void load(LlmMessageNotifier& n, const QString& session = "s1") {
        QCoro::Task<void> loading = n.loadSession(session, "Title");
        // Cached rows set hasLoadedOnce before the server has answered, so after this wait a
        // catch-up may still be running; tests that need its outcome wait again. A failed ASSERT
        // leaves just this helper, not the test that called it.
        ASSERT_TRUE(until([&] { return n.state().hasLoadedOnce && !n.state().isLoading; }));
        drainEvents();
    }

    // Asking: sends and waits until the server holds the question.
    void ask(LlmMessageNotifier& n, const QString& text = "Hello") {
        // Cleared first, otherwise the responder of an earlier question could meet the wait below
        // before the new request has arrived.
        responder.clear();
        n.sendMessage(text);
        ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    }
    void event(const QByteArray& name, const QJsonObject& data) {
        ASSERT_TRUE(responder);
        responder->writeEvent(llmStateJson(data), name);
    }
    void delta(const QString& text) { event("delta", {{"text", text}}); }
    // Advances one interval at a time instead of in one jump, so each step is a tick of its own.
    // No events are drained here: text the server has sent but the notifier has not yet received
    // is not typed out.
    void ticks(int count) {
        for (int i = 0; i < count; ++i) {
            h.time.advance(LlmMessageNotifier::revealIntervalMs);
        }
    }
    // Needs a chat from newChat() with at least one message in it.
    const ChatMessage& lastMessage() const { return chat->state().messages.last(); }

    std::shared_ptr<ask::LlmRepositoryImpl> repo;
    std::unique_ptr<LlmMessageNotifier> chat;
    std::unique_ptr<LlmChatHistoriesNotifier> histories;
    QPointer<FakeHttpResponder> responder;
};

// ---- opening a session -----------------------------------------------------

TEST_F(LlmStateTest, OpeningTwiceWhileLoadingStartsOneLoad) {
    LlmMessageNotifier& n = newChat();
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred("GET", "/llm/chat-histories/s1",
                         [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
    // Both calls are made before any reply, and the drain below gives a second request time to
    // show up. The count of 1 therefore means that the second call joined or skipped, not that it
    // was late.
    QCoro::Task<void> first = n.loadSession("s1");
    QCoro::Task<void> second = n.loadSession("s1");
    ASSERT_TRUE(until([&] { return bool(held); }));
    drainEvents();
    EXPECT_EQ(requests("/llm/chat-histories/s1"), 1);
    EXPECT_FALSE(n.state().hasLoadedOnce);
    held->send(
        FakeHttpReply::json(200, QJsonObject{{"messages", QJsonArray{llmStateRow("m1", 1)}}}));
    ASSERT_TRUE(until([&] { return n.state().hasLoadedOnce; }));
    EXPECT_EQ(llmStateIds(n.state().messages), QStringList{"m1"});
    // No title was passed, so it stays unset rather than becoming an empty text.
    EXPECT_FALSE(n.state().sessionTitle.has_value());
    // The messages are shown before their cache write has finished, so the cache is waited for.
    ASSERT_TRUE(until([&] { return cachedIds() == QStringList{"m1"}; }));
}

TEST_F(LlmStateTest, CachedRowsPaintBeforeAnyReplyAndNoChangeRepaints) {
    // Stored newest first on purpose: the state has to put them in time order, m1 before m2.
    seedCache({llmStateRow("m2", 2), llmStateRow("m1", 1, "user")});
    QPointer<FakeHttpResponder> held;
    h.backend.onDeferred("GET", "/llm/chat-histories/s1/check",
                         [&held](const FakeHttpRequest&, FakeHttpResponder* r) { held = r; });
    LlmMessageNotifier& n = newChat();
    QCoro::Task<void> loading = n.loadSession("s1", "Title");
    // The check has been sent but not answered, so whatever is in the state now came from the
    // cache.
    ASSERT_TRUE(until([&] { return bool(held); }));
    EXPECT_EQ(llmStateIds(n.state().messages), QStringList({"m1", "m2"}));
    EXPECT_TRUE(n.state().hasLoadedOnce);
    EXPECT_EQ(n.state().sessionTitle, QString("Title"));

    // "No need to sync" ends the opening: neither a delta page nor the full history may be
    // requested after it.
    held->send(FakeHttpReply::json(200, QJsonObject{{"need_to_sync", false}}));
    drainEvents();
    EXPECT_EQ(requests("/llm/chat-histories/s1/sync"), 0);
    EXPECT_EQ(requests("/llm/chat-histories/s1"), 0);
    EXPECT_EQ(llmStateIds(n.state().messages), QStringList({"m1", "m2"}));
    EXPECT_FALSE(n.state().isLoading);
}

TEST_F(LlmStateTest, DeltaPagesWriteAndPurge) {
    seedCache({llmStateRow("m1", 1), llmStateRow("m2", 2)});
    answer("GET", "/llm/chat-histories/s1/check", QJsonObject{{"need_to_sync", true}});
    QStringList sinces;
    // Serves two pages. The first is nested, brings m3, deletes m1 and points to "c2"; the second
    // is flat, brings m4 and has no has_next, which ends the loop.
    h.backend.on("GET", "/llm/chat-histories/s1/sync", [&sinces](const FakeHttpRequest& r) {
        const QString since = r.query.queryItemValue("since", QUrl::FullyDecoded);
        sinces << since;
        if (since == "c2") {
            return FakeHttpReply::json(200,
                                       QJsonObject{{"data", QJsonArray{llmStateRow("m4", 4)}}});
        }
        return FakeHttpReply::json(
            200,
            QJsonObject{
                {"data",
                 QJsonObject{{"data", QJsonArray{llmStateRow("m3", 3),
                                                 QJsonObject{{"id", "m1"}, {"is_deleted", true}}}},
                             {"has_next", true},
                             {"next_since", "c2"}}}});
    });
    LlmMessageNotifier& n = newChat();
    load(n);
    // The cached rows are painted first; the catch-up follows.
    ASSERT_TRUE(until([&] { return n.state().messages.size() == 3; }));
    // The first cursor is the time of the newest cached row, m2 at minute 2; the second is what
    // the server handed out.
    EXPECT_EQ(sinces, QStringList({"2024-03-01T09:02:00.000Z", "c2"}));
    EXPECT_EQ(llmStateIds(n.state().messages), QStringList({"m2", "m3", "m4"}));
    EXPECT_EQ(cachedIds(), QStringList({"m2", "m3", "m4"}));
}

TEST_F(LlmStateTest, AFaultyCursorStopsTheDeltaLoop) {
    struct Case {
        const char* name;
        QJsonObject page;
        QString line;
    };
    // The second cursor repeats the time of the cached row at minute 1, which is where the loop
    // starts, so following it would request the same page again and again.
    const Case cases[] = {
        {"no next cursor",
         {{"data", QJsonArray{}}, {"has_next", true}},
         "message delta: has_next without a next cursor — stopping"},
        {"the same cursor",
         {{"data", QJsonArray{}}, {"has_next", true}, {"next_since", "2024-03-01T09:01:00.000Z"}},
         "message delta: cursor did not advance — stopping"},
    };
    seedCache({llmStateRow("m1", 1)});
    answer("GET", "/llm/chat-histories/s1/check", QJsonObject{{"need_to_sync", true}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        answer("GET", "/llm/chat-histories/s1/sync", c.page);
        // Requests add up over both cases, so each case counts from its own baseline and must add
        // exactly one.
        const int before = requests("/llm/chat-histories/s1/sync");
        // Made anew for each case, so a line logged in the first cannot satisfy the second.
        DevLogCapture log;
        LlmMessageNotifier& n = newChat();
        load(n);
        ASSERT_TRUE(until([&] { return log.lines.contains("LlmMessageNotifier: " + c.line); }));
        EXPECT_EQ(requests("/llm/chat-histories/s1/sync") - before, 1);
        EXPECT_TRUE(log.lines.contains("LlmMessageNotifier: " + c.line));
        EXPECT_EQ(llmStateIds(n.state().messages), QStringList{"m1"});
    }
}

TEST_F(LlmStateTest, ResetPurgesAndLoadsFromTheNetwork) {
    // "old" is missing from the server's reply below, which is what separates the purged cache
    // from the list on screen.
    seedCache({llmStateRow("m1", 1), llmStateRow("old", 0)});
    answer("GET", "/llm/chat-histories/s1/check", QJsonObject{{"reset", true}});
    answer("GET", "/llm/chat-histories/s1",
           QJsonObject{{"messages", QJsonArray{llmStateRow("m1", 1), llmStateRow("m5", 5)}}});
    LlmMessageNotifier& n = newChat();
    load(n);
    // The cache ends up with the server's rows alone. The list keeps "old" until the session is
    // opened again, so nothing vanishes in front of the user.
    ASSERT_TRUE(until([&] { return cachedIds() == QStringList({"m1", "m5"}); }));
    // Shown messages stay merged with the server's.
    EXPECT_EQ(llmStateIds(n.state().messages), QStringList({"old", "m1", "m5"}));
}

TEST_F(LlmStateTest, AFailedLoadSetsTheErrorOnlyWithNothingShown) {
    // This failing reply stays registered for both halves of the test. First there is nothing
    // cached, so the error is all there is to show.
    answer("GET", "/llm/chat-histories/s1", QJsonObject{{"message", "Gone away"}}, 500);
    LlmMessageNotifier& empty = newChat();
    load(empty);
    EXPECT_TRUE(empty.state().error.has_value());

    seedCache({llmStateRow("m1", 1)});
    // A reset sends the notifier to the full history, which still fails. With m1 on screen the
    // error is held back and the row stays.
    answer("GET", "/llm/chat-histories/s1/check", QJsonObject{{"reset", true}});
    LlmMessageNotifier& shown = newChat();
    load(shown);
    EXPECT_FALSE(shown.state().error.has_value());
    EXPECT_EQ(llmStateIds(shown.state().messages), QStringList{"m1"});
}

// ---- asking ------------------------------------------------------------------

TEST_F(LlmStateTest, RevealCounts) {
    // One emoji takes two UTF-16 units in a QString, and revealCount works in those units.
    const QString emoji = QString::fromUtf8("😀");
    struct Case {
        QString pending;
        qsizetype shown;
    };
    // The step grows with the backlog, from 1 for a single character to 3 for 20 and 8 for 57, and
    // is still 8 for 200. That lets a long backlog catch up without arriving in one block.
    const Case cases[] = {
        {"a", 1},
        {"ab", 2},
        {"abc", 2},
        {QString(20, 'x'), 3},
        {QString(57, 'x'), 8},
        {QString(200, 'x'), 8},
        // The cut of 3 would fall between the halves of the emoji.
        {"ab" + emoji + QString(17, 'x'), 4},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LlmMessageNotifier::revealCount(c.pending), c.shown) << c.pending.size();
    }
}

TEST_F(LlmStateTest, HowACompletionSettlesTheAnswer) {
    struct Case {
        const char* name;
        QString streamed;
        std::optional<QString> content;
        QString shownRightAfterDone;
        QString finalText;
    };
    // The streamed text and the final one are compared as prefixes. "Goodbye" does not continue
    // "Hello wor", so it replaces it at once; a missing content keeps what was streamed; "Hello
    // there, friend" continues "Hello", so the tail is typed out. An empty shownRightAfterDone
    // skips the immediate check.
    const Case cases[] = {
        {"matches neither prefix", "Hello wor", "Goodbye", "Goodbye", "Goodbye"},
        {"without content", "Hello world", std::nullopt, "", "Hello world"},
        {"a longer text types out its tail", "Hello", "Hello there, friend", "",
         "Hello there, friend"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LlmMessageNotifier& n = newChat();
        ask(n);
        // The "meta" event turns the local question into "q1" and names the session, which the
        // cache check at the end of the pass relies on.
        event("meta", {{"session", QJsonObject{{"id", "s1"}, {"title", "New"}}},
                       {"user_message", QJsonObject{{"id", "q1"}}}});
        delta(c.streamed);
        ASSERT_TRUE(until([&] { return n.state().streamingMessageId.has_value(); }));
        ticks(1);
        QJsonObject message{{"id", "a1"}, {"session_id", "s1"}, {"created_at", llmStateTime(5)}};
        if (c.content) {
            message.insert("content", *c.content);
        }
        event("done", {{"message", message}});
        responder->end();
        if (!c.shownRightAfterDone.isEmpty()) {
            // No ticks here: the replacement has to appear without any help from the clock.
            ASSERT_TRUE(until([&] { return lastMessage().content == c.shownRightAfterDone; }));
        }
        // Ticks while the completion arrives and the rest types out.
        ASSERT_TRUE(until([&] {
            // The clock has to move inside the condition, as sending ends only after the remaining
            // text has been typed out.
            ticks(1);
            return !n.state().isSending;
        }));
        EXPECT_FALSE(n.state().isSending);
        EXPECT_EQ(lastMessage().content, c.finalText);
        EXPECT_EQ(lastMessage().id, "a1");
        EXPECT_EQ(lastMessage().status, MessageStatus::read);
        EXPECT_EQ(n.state().messages[0].id, "q1");
        EXPECT_EQ(n.state().sessionId, QString("s1"));
        ASSERT_TRUE(until([&] { return cachedIds() == QStringList({"a1", "q1"}); }));
        // The next case uses the same ids, so rows left behind would let its cache check pass
        // before anything was written.
        awaitVoid(repo->purgeCachedSessionMessages("s1"));
    }
}

TEST_F(LlmStateTest, TypingOutChangesTheStateAtMostOncePerTick) {
    LlmMessageNotifier& n = newChat();
    ask(n);
    delta(QString(100, 'x'));
    ASSERT_TRUE(until([&] { return n.state().streamingMessageId.has_value(); }));
    // Lets the arrival of the delta settle before the listener is attached, so the changes counted
    // are those the ticks cause.
    drainEvents();
    int changes = 0;
    n.setStateListener([&changes](const ask::LlmMessageState&) { ++changes; });
    for (int i = 0; i < 5; ++i) {
        // Reset before each tick, so the limit applies to each tick by itself and not to the sum.
        changes = 0;
        ticks(1);
        EXPECT_LE(changes, 1);
    }
    // The backlog runs 100, 92, 84, 76, 68, long enough for the full step of 8 each time, which
    // makes 40 characters after five ticks.
    EXPECT_EQ(lastMessage().content.size(), 5 * 8);
}

TEST_F(LlmStateTest, DoneBeforeAnyDeltaWithNothingEndsSending) {
    LlmMessageNotifier& n = newChat();
    ask(n);
    // With no text streamed and none in the completion there is nothing to show, so no answer is
    // added: the one message left is the question, and the typing indicator goes.
    event("done", {{"message", QJsonObject{{"id", "a1"}, {"content", ""}}}});
    ASSERT_TRUE(until([&] { return !n.state().isSending; }));
    EXPECT_EQ(n.state().messages.size(), 1);
    EXPECT_TRUE(n.state().typingIndicators.isEmpty());
}

TEST_F(LlmStateTest, StopWhileTypingOutKeepsTheLocalAnswer) {
    LlmMessageNotifier& n = newChat();
    ask(n);
    event("meta",
          {{"session", QJsonObject{{"id", "s1"}}}, {"user_message", QJsonObject{{"id", "q1"}}}});
    // "Hi" is the start of the final text below, so the completion leaves a tail of 27 characters
    // to type out, and the test can stop in the middle of it.
    delta("Hi");
    ASSERT_TRUE(until([&] { return n.state().streamingMessageId.has_value(); }));
    event("done",
          {{"message", QJsonObject{{"id", "a1"},
                                   {"content", "Hi there, this is long enough"},
                                   {"attachments",
                                    QJsonArray{QJsonObject{{"id", "f1"}, {"file_url", "x"}}}}}}});
    // Ticks until the completion has arrived and the rest is typing out.
    for (int i = 0; i < 200 && lastMessage().content.size() <= 2; ++i) {
        ticks(1);
        drainEvents();
    }
    ASSERT_GT(lastMessage().content.size(), 2);
    ASSERT_TRUE(n.state().isSending);
    // Sending while typing out does nothing.
    n.sendMessage("Another");
    // The question and the answer still being typed; a second question would have made it more.
    EXPECT_EQ(n.state().messages.size(), 2);
    // Stopping shows the whole text at once but does not take over the rest of the completion: the
    // message keeps its local id and gets no attachments.
    n.stopStreaming();
    EXPECT_FALSE(n.state().isSending);
    EXPECT_TRUE(lastMessage().id.startsWith("ai_stream_"));
    EXPECT_EQ(lastMessage().content, "Hi there, this is long enough");
    EXPECT_TRUE(lastMessage().attachments.isEmpty());
    EXPECT_EQ(lastMessage().status, MessageStatus::read);
    // An answer that still has a local id is not written to the cache, so the question is the one
    // row stored.
    ASSERT_TRUE(until([&] { return cachedIds() == QStringList{"q1"}; }));
    // Further ticks must not bring the dropped completion back and swap the id for "a1".
    ticks(3);
    EXPECT_TRUE(lastMessage().id.startsWith("ai_stream_"));
}

TEST_F(LlmStateTest, QuestionsThatAreNotSentAndTheLoggedPrompt) {
    LlmMessageNotifier& n = newChat();
    // Text of nothing but spaces adds no message and does not start sending.
    n.sendMessage("   ");
    EXPECT_TRUE(n.state().messages.isEmpty());
    EXPECT_FALSE(n.state().isSending);

    DevLogCapture log;
    ask(n, "Mail me at aye.aye@example.com please");
    for (const QString& line : log.lines) {
        EXPECT_FALSE(line.contains("example.com")) << line.toStdString();
    }
    // The log gives the length of the prompt, here 37, in place of its wording, so nothing a user
    // types ends up in the log.
    EXPECT_TRUE(log.lines.join('\n').contains("Streaming LLM prompt (37 characters)"));
}

TEST_F(LlmStateTest, AStallKeepsTheShownPartAndDropsTheRest) {
    LlmMessageNotifier& n = newChat();
    ask(n);
    // More than 30 s of ticks can show.
    delta(QString(8000, 'x'));
    ASSERT_TRUE(until([&] { return n.state().streamingMessageId.has_value(); }));
    drainEvents();
    ticks(1);
    const QString shown = lastMessage().content;
    ASSERT_FALSE(shown.isEmpty());
    // Moves the clock by the whole watchdog time while the server stays silent. The watchdog has
    // to end the answer even though text is still waiting to be typed out.
    h.time.advance(LlmMessageNotifier::watchdogMs);
    EXPECT_FALSE(n.state().isSending);
    EXPECT_FALSE(n.state().streamingMessageId.has_value());
    // Kept, and marked as cut short.
    EXPECT_EQ(lastMessage().status, MessageStatus::failed);
    EXPECT_LT(lastMessage().content.size(), 8000);
    // Only the answer counts as failed; the question did reach the server.
    EXPECT_EQ(n.state().messages[0].status, MessageStatus::sent);
    // The abandoned stream's reveal does not go on.
    const ask::LlmMessageState before = n.state();
    drainEvents();
    ticks(2);
    EXPECT_EQ(n.state(), before);
}

// An answer ends with its "done": whatever else ends the reply cuts it short. What was shown
// stays, marked failed, and the connection's text is the stream error.
TEST_F(LlmStateTest, AnAnswerWithoutItsEndIsCutShort) {
    struct Case {
        const char* name;
        std::function<void(FakeHttpResponder*)> cut;
    };
    // The three ways to end without "done" differ on the wire, and the last is even an orderly end
    // of the body, yet all must give the same state and the same text.
    const Case cases[] = {
        {"the connection closes between two pieces", [](FakeHttpResponder* r) { r->breakOff(); }},
        {"the connection is reset", [](FakeHttpResponder* r) { r->abort(); }},
        {"the body ends without its end", [](FakeHttpResponder* r) { r->end(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LlmMessageNotifier& n = newChat();
        std::optional<QString> streamError;
        // Caught as it passes through the listener, so the check does not depend on the error
        // still being in the state at the end.
        n.setStateListener([&streamError](const ask::LlmMessageState& s) {
            if (s.streamError) {
                streamError = s.streamError;
            }
        });
        ask(n);
        delta("Half ");
        delta("an answer");
        // Waits until both pieces are fully typed out. Otherwise the cut could fall while text was
        // pending, and the kept part would depend on timing.
        ASSERT_TRUE(until([&] {
            ticks(1);
            return n.state().streamingMessageId && lastMessage().content == "Half an answer";
        }));
        c.cut(responder);
        ASSERT_TRUE(until([&] { return !n.state().isSending; }));
        EXPECT_FALSE(n.state().streamingMessageId.has_value());
        ASSERT_EQ(n.state().messages.size(), 2);
        EXPECT_EQ(lastMessage().content, "Half an answer");
        EXPECT_EQ(lastMessage().status, MessageStatus::failed);
        EXPECT_EQ(n.state().messages[0].status, MessageStatus::sent);
        EXPECT_EQ(streamError, QString::fromLatin1("Please check your internet connection."));
    }
}

TEST_F(LlmStateTest, AMetaWhoseQuestionIdIsListedLeavesTheQuestion) {
    // The question id that the server will name is already in the list, as a cached row.
    seedCache({llmStateRow("q1", 1, "user")});
    answer("GET", "/llm/chat-histories/s1/check", QJsonObject{{"need_to_sync", false}});
    LlmMessageNotifier& n = newChat();
    load(n);
    ask(n);
    event("meta",
          {{"session", QJsonObject{{"id", "s1"}}}, {"user_message", QJsonObject{{"id", "q1"}}}});
    drainEvents();
    ASSERT_TRUE(until([&] { return requests("/llm/ask") == 1; }));
    drainEvents();
    // Taking over "q1" would leave two entries with one id, so the new question keeps its local
    // one.
    EXPECT_TRUE(lastMessage().id.startsWith("user_"));
}

// ---- session histories ----------------------------------------------------------

class LlmHistoriesTest : public LlmStateTest {
protected:
    // Answers whichever page is asked for, with ids such as "p2-0" that differ between pages. The
    // minutes fall from 100 downwards, so each page is newest first.
    void servePage(int lastPage, int perPage = 30) {
        h.backend.on("GET", "/llm/chat-histories", [lastPage, perPage](const FakeHttpRequest& r) {
            const int page = r.query.queryItemValue("page").toInt();
            QJsonArray items;
            for (int i = 0; i < perPage; ++i) {
                items << llmStateSession(QStringLiteral("p%1-%2").arg(page).arg(i), 100 - i);
            }
            return FakeHttpReply::json(
                200, QJsonObject{
                         {"data", items},
                         {"meta", QJsonObject{{"current_page", page}, {"last_page", lastPage}}}});
        });
    }
    // Session i is dated i minutes after 09:00, so with 30 of them "c29" is the newest.
    void seedSessions(int count) {
        QList<ChatHistorySessionModel> sessions;
        for (int i = 0; i < count; ++i) {
            sessions << ChatHistorySessionModel::fromJson(
                llmStateSession(QStringLiteral("c%1").arg(i), i));
        }
        awaitVoid(repo->cacheSessions("openai", sessions));
    }
    // Returns when the first load is over, though a settling request may still follow, so callers
    // wait for the page numbers they expect. The notifier of an earlier call is destroyed here.
    LlmChatHistoriesNotifier& open() {
        histories = std::make_unique<LlmChatHistoriesNotifier>(repo, "openai");
        QCoro::Task<void> loading = histories->loadSessions();
        EXPECT_TRUE(until([&] { return !histories->state().isLoading; }));
        drainEvents();
        return *histories;
    }
};

TEST_F(LlmHistoriesTest, TheSettleRule) {
    struct Case {
        int cached;
        int pageRequests;
        int currentPage;
    };
    answer("GET", "/llm/chat-histories/check", QJsonObject{{"need_to_sync", false}});
    servePage(2);
    // A full page has 30 sessions. With 29 cached there cannot be a second page, so the list
    // settles at page 1 of 1 without a request. With 30 there might be more, so page one is
    // fetched to learn the last page, 2.
    for (const Case c : {Case{29, 0, 1}, Case{30, 1, 1}}) {
        SCOPED_TRACE(c.cached);
        // Empties the cache of the previous pass, so the number of rows is exactly the one the
        // case names.
        awaitVoid(repo->purgeCachedSessionsByProvider("openai"));
        seedSessions(c.cached);
        const int before = requests("/llm/chat-histories");
        LlmChatHistoriesNotifier& n = open();
        ASSERT_TRUE(until([&] { return n.state().currentPage == c.currentPage; }));
        EXPECT_EQ(requests("/llm/chat-histories") - before, c.pageRequests);
        EXPECT_EQ(n.state().lastPage, c.pageRequests == 0 ? 1 : 2);
    }
}

TEST_F(LlmHistoriesTest, NoCursorGoesStraightToPageOneAndPagingStopsAtTheEnd) {
    servePage(2);
    LlmChatHistoriesNotifier& n = open();
    // The cache is empty, so there is no time to check against, and the first page is fetched
    // outright.
    EXPECT_EQ(requests("/llm/chat-histories/check"), 0);
    EXPECT_EQ(n.state().sessions.size(), 30);
    QCoro::Task<void> more = n.loadMoreSessions();
    ASSERT_TRUE(until([&] { return n.state().currentPage == 2 && !n.state().isLoadingMore; }));
    EXPECT_EQ(n.state().sessions.size(), 60);
    // The list stands at page 2 of 2, so this call must return without a request; the total stays
    // at one for each page.
    QCoro::Task<void> none = n.loadMoreSessions();
    drainEvents();
    EXPECT_EQ(requests("/llm/chat-histories"), 2);
    ASSERT_TRUE(until([&] { return await(repo->getCachedSessions("openai")).size() == 60; }));

    // This one has not loaded anything, so its current and last page are both 0 and there is no
    // next page to ask for.
    LlmChatHistoriesNotifier fresh(repo, "openai");
    QCoro::Task<void> idle = fresh.loadMoreSessions();
    drainEvents();
    EXPECT_EQ(requests("/llm/chat-histories"), 2) << "0/0 offers no page";
}

TEST_F(LlmHistoriesTest, AClearWhilePageTwoLoadsDropsPageTwo) {
    servePage(3);
    LlmChatHistoriesNotifier& n = open();
    QPointer<FakeHttpResponder> page2;
    // Registered after open(), so page one was served normally and page two is the first request
    // to be held.
    h.backend.onDeferred("GET", "/llm/chat-histories",
                         [&page2](const FakeHttpRequest&, FakeHttpResponder* r) { page2 = r; });
    QPointer<FakeHttpResponder> clear;
    h.backend.onDeferred("DELETE", "/llm/sessions/by-provider",
                         [&clear](const FakeHttpRequest&, FakeHttpResponder* r) { clear = r; });
    QCoro::Task<void> more = n.loadMoreSessions();
    ASSERT_TRUE(until([&] { return bool(page2); }));
    std::optional<Result<bool>> first;
    std::optional<Result<bool>> second;
    // The notifier and the result slot are passed as parameters because a coroutine keeps those in
    // its own frame, while captures would stay in the lambda object.
    auto run = [](LlmChatHistoriesNotifier& x,
                  std::optional<Result<bool>>& out) -> QCoro::Task<void> {
        QCoro::Task<Result<bool>> clearing = x.clearAllSessions();
        out = co_await clearing;
    };
    QCoro::Task<void> a = run(n, first);
    // Started while the first clear is waiting for the server. It has to share that request, as
    // one DELETE and two equal errors show below.
    QCoro::Task<void> b = run(n, second);
    // The list is emptied at once, before the server has answered.
    EXPECT_TRUE(n.state().sessions.isEmpty());
    ASSERT_TRUE(until([&] { return bool(clear); }));
    // Page two was asked for before the clear and arrives after it. Its row "late" belongs to a
    // list that is gone, so it must not appear.
    page2->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonArray{llmStateSession("late", 1)}},
                         {"meta", QJsonObject{{"current_page", 2}, {"last_page", 3}}}}));
    ASSERT_TRUE(until([&] { return !n.state().isLoadingMore; }));
    EXPECT_TRUE(n.state().sessions.isEmpty());
    clear->send(FakeHttpReply::json(500, QJsonObject{{"message", "Nope"}}));
    ASSERT_TRUE(until([&] { return first && second; }));
    EXPECT_EQ(requests("/llm/sessions/by-provider"), 1);
    EXPECT_TRUE(first->isFailure());
    EXPECT_EQ(first->error(), second->error());
    // A failed clear brings the list back.
    EXPECT_EQ(n.state().sessions.size(), 30);
    EXPECT_EQ(n.state().currentPage, 1);
    EXPECT_TRUE(n.state().error.has_value());
}

TEST_F(LlmHistoriesTest, AFailedDeletePutsTheSessionBackInItsPlace) {
    servePage(1, 3);
    LlmChatHistoriesNotifier& n = open();
    answer("DELETE", "/llm/delete-session/p1-1", QJsonObject{{"message", "Nope"}}, 500);
    QCoro::Task<Result<bool>> deleting = n.deleteSession("p1-1");
    // The row disappears before the reply, leaving "p1-0" and "p1-2".
    EXPECT_EQ(n.state().sessions.size(), 2);
    ASSERT_TRUE(until([&] { return n.state().error.has_value(); }));
    ASSERT_EQ(n.state().sessions.size(), 3);
    // Back at index 1, between its former neighbours, and not at the end of the list.
    EXPECT_EQ(n.state().sessions[1].id, "p1-1");
}

TEST_F(LlmHistoriesTest, TheProviderFamilyLoadsWhenCreated) {
    servePage(1, 2);
    // Reading the provider is all it takes: nobody calls loadSessions() here, so creating the
    // entry must have started the load.
    auto& entry = container->read(ask::llmChatHistoriesProvider("openai"));
    ASSERT_TRUE(until([&] { return entry.state().sessions.size() == 2; }));
}
