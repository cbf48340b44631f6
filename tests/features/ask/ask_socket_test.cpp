/*
 * Checks how socket events on the user's private channel change the open chat, its cached messages
 * and the session history list. The fixture puts a real repository over the fake backend and the
 * test database, connects the socket and keeps the socket family's provider listened to. Tests
 * then push events through the backend and poll with until() for the expected effect. Where an
 * event must do nothing, drainEvents() lets pending work run before the lists are compared.
 */
#include "ask_fixture.h"
#include "core/socket/families/llm_chat_history_socket_provider.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/ai_api/presentation/ai_providers_notifier.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/data/repositories/llm_repository_impl.h"
#include "features/ask/presentation/providers/llm_chat_providers.h"
#include "features/ask/presentation/providers/llm_message_notifier.h"

using ask::LlmMessageNotifier;

namespace {

// One configured provider, "openai" on configuration "cfg".
class AskSocketProviders final : public AiProvidersNotifier {
protected:
    QList<AiProvider> build(Ref&) override {
        AiProvider provider;
        // The two values are used as separate keys: chat() opens the message list by "cfg", while
        // the history list test reads its provider by "openai".
        provider.id = QStringLiteral("cfg");
        provider.provider = QStringLiteral("openai");
        provider.isSetup = true;
        return {provider};
    }
};

// Minutes count from 09:00 UTC, so 9 gives 09:09 on 1 March 2024. QTime wraps at midnight without
// changing the date, so minutes must stay below 900 for later rows to sort later.
QString askSocketTime(int minute) {
    return QDateTime(QDate(2024, 3, 1), QTime(9, 0).addSecs(minute * 60), Qt::UTC)
        .toString(Qt::ISODateWithMs);
}

// The content is derived from the id, which lets a test recognise a fetched body: row "a8" must
// show "text a8".
QJsonObject askSocketRow(const QString& id, int minute, const QString& role = "assistant") {
    return {{"id", id},
            {"session_id", "s1"},
            {"role", role},
            {"content", "text " + id},
            {"created_at", askSocketTime(minute)}};
}

QStringList askSocketIds(const ask::MessageList& messages) {
    QStringList ids;
    for (const ask::ChatMessage& m : messages) {
        ids << m.id;
    }
    return ids;
}

} // namespace

// The user's channel routed by the real socket family through the assistant's port into
// the open chat and the history lists.
class AskSocketTest : public AskTest {
protected:
    // The overrides are queued before the base setup, while the repository is made after it from
    // api and db. The lambda reads repo only when the provider is built, so reading that provider
    // in between would hand out a null pointer.
    void SetUp() override {
        extraOverrides.push_back(ask::llmRepositoryProvider.overrideWith(
            [this](Ref&) -> std::shared_ptr<ask::LlmRepository> { return repo; }));
        extraOverrides.push_back(aiProvidersProvider.overrideWith(
            [] { return std::make_unique<AskSocketProviders>(); }));
        extraOverrides.push_back(
            reverbServiceProvider.overrideWith([this](Ref&) { return h.service; }));
        AskTest::SetUp();
        repo = std::make_shared<ask::LlmRepositoryImpl>(
            std::make_shared<AiApiService>(*api),
            std::make_shared<ask::LlmLocalDataSource>(db->cachedLlmSessionsDao(),
                                                      db->cachedLlmMessagesDao()),
            h.time);
        // Session s1 starts as m1 from the user and m2 from the assistant, which is why the
        // expected lists below begin with these two ids.
        h.backend.on("GET", "/llm/chat-histories/s1", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(
                200, QJsonObject{{"messages", QJsonArray{askSocketRow("m1", 1, "user"),
                                                         askSocketRow("m2", 2)}}});
        });
        // The server's history list is empty, so a session that shows up in it can only have come
        // from a pushed event.
        h.backend.on("GET", "/llm/chat-histories", [](const FakeHttpRequest&) {
            return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray()}});
        });
        // The order matters: the connection comes first, then the listener that brings the channel
        // subscription, then the wait for its confirmation. push() requires at least one receiver,
        // so an event sent before that would fail the test.
        ASSERT_TRUE(h.connect());
        family = container->listen(llmChatHistorySocketProvider(QStringLiteral("u1")), [] {});
        ASSERT_TRUE(h.waitConfirmed(SocketChannels::privateUser(QStringLiteral("u1"))));
    }
    void TearDown() override {
        // Lets go of the subscription before the base teardown. As a member it would otherwise
        // live on until the fixture itself is destroyed, after the teardown.
        family = {};
        AskTest::TearDown();
    }

    LlmMessageNotifier& chat() {
        return container->read(ask::llmMessageListProvider("cfg")).notifier();
    }
    LlmMessageNotifier& openS1() {
        LlmMessageNotifier& n = chat();
        // The task is not awaited; the loop watches the state it leaves behind. Both flags are
        // checked, since a first load having happened does not say that no load is running.
        QCoro::Task<void> loading = n.loadSession("s1", "Title");
        EXPECT_TRUE(until([&] { return n.state().hasLoadedOnce && !n.state().isLoading; }));
        drainEvents();
        return n;
    }
    void push(const char* event, const QJsonObject& data) {
        // A failed assertion here returns from this helper only, so the calling test goes on and
        // reports its own failures too.
        ASSERT_GT(h.backend.pushEvent(SocketChannels::privateUser("u1"), event, data), 0);
    }
    QStringList ids() { return askSocketIds(chat().state().messages); }
    QStringList cachedIds() {
        QStringList cached;
        for (const ask::ChatMessage& m : await(repo->getCachedMessages("s1"))) {
            cached << m.id;
        }
        // Sorted as text, so "q10" comes before "q9". The result serves to ask whether an id is
        // cached, not to check message order.
        cached.sort();
        return cached;
    }

    std::shared_ptr<ask::LlmRepositoryImpl> repo;
    ProviderSubscription family;
};

TEST_F(AskSocketTest, EchoedQuestionsReplaceTheNewerOptimisticOneOrAreAppended) {
    // The failing reply ends each send without an answer, so what stays in the list is the
    // question with its local "user_" id.
    h.backend.on("POST", "/llm/ask", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "down"}});
    });
    LlmMessageNotifier& n = openS1();
    UploadedFile picture;
    picture.id = QStringLiteral("up1");
    picture.filePath = dirs.filePath("p.png");
    picture.fileName = QStringLiteral("p.png");
    picture.type = FileType::image;
    n.sendMessage("Same");
    ASSERT_TRUE(until([&] { return !n.state().isSending; }));
    // Separates two questions of the same text in time, so that index 2 holds the older and index
    // 3 the newer.
    h.time.advance(1000);
    // Only the second question carries a picture, which later shows which of the two was replaced.
    n.sendMessage("Same", std::nullopt, QStringList{"up1"}, QList<UploadedFile>{picture});
    ASSERT_TRUE(until([&] { return !n.state().isSending; }));
    const QStringList before = ids();
    ASSERT_EQ(before.size(), 4);
    const QString older = before[2];
    ASSERT_TRUE(older.startsWith("user_"));
    ASSERT_EQ(n.state().messages[3].attachments.size(), 1);

    // The event has the text of both questions and no attachments. q9 must take the place of index
    // 3 and keep that message's picture, while the older question stays.
    push("NewLLMAskQuestion", {{"message_id", "q9"},
                               {"session_id", "s1"},
                               {"role", "user"},
                               {"content", "Same"},
                               {"created_at", askSocketTime(9)}});
    ASSERT_TRUE(until([&] { return ids().contains("q9"); }));
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", older, "q9"}));
    EXPECT_EQ(n.state().messages[3].attachments.size(), 1);

    // Unmatched: appended after the answer; a repeat of a shown id changes nothing.
    push("NewLLMAskQuestion", {{"data", QJsonObject{{"message_id", "q10"},
                                                    {"session_id", "s1"},
                                                    {"role", "user"},
                                                    {"content", "Other"}}}});
    // The older "Same" question is still waiting for its echo. This repeat must be recognised by
    // its id q9 first; matched by text it would replace that older question.
    push("NewLLMAskQuestion",
         {{"message_id", "q9"}, {"session_id", "s1"}, {"role", "user"}, {"content", "Same"}});
    ASSERT_TRUE(until([&] { return ids().contains("q10"); }));
    drainEvents();
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", older, "q9", "q10"}));
    // Polled separately because the cache write may finish after the message is already shown.
    ASSERT_TRUE(until([&] { return cachedIds().contains("q10"); }));
}

TEST_F(AskSocketTest, AnswersDuringOwnStreamOtherSessionsAndBadEventsChangeNothing) {
    // The backend may destroy the responder at any time; a QPointer then turns null instead of
    // dangling, and the wait below checks it.
    QPointer<FakeHttpResponder> responder;
    h.backend.onDeferred("POST", "/llm/ask",
                         [&responder](const FakeHttpRequest&, FakeHttpResponder* r) {
                             responder = r;
                             // The stream is opened and never ended here, so the notifier is still
                             // receiving its own answer while the events arrive.
                             r->beginEventStream();
                         });
    LlmMessageNotifier& n = openS1();
    n.sendMessage("Hello");
    ASSERT_TRUE(until([&] { return responder && responder->hasStarted(); }));
    responder->writeEvent(R"({"text":"Hi"})", "delta");
    ASSERT_TRUE(until([&] { return n.state().streamingMessageId.has_value(); }));
    // Taken only once the streaming answer has its id, so the list is complete and a change after
    // this point would come from the events.
    const QStringList streaming = ids();

    push("NewLLMAskAnswer", {{"message_id", "a5"}, {"session_id", "s1"}, {"content", "mirror"}});
    // Without content this would lead to a fetch of the message, as the next test shows. The
    // request count of zero below proves that the running stream prevents it.
    push("NewLLMAskAnswer", {{"message_id", "a6"}, {"session_id", "s1"}});
    push("NewLLMAskAnswer", {{"message_id", "a7"}, {"session_id", "s2"}, {"content", "x"}});
    push("NewLLMAskAnswer", {{"session_id", "s1"}, {"content", "no id"}});
    // Right session and id, but a date that does not parse and attachments that are not objects.
    // Such a payload must not add a message or disturb the stream.
    push("NewLLMAskAnswer", {{"message_id", "a8"},
                             {"session_id", "s1"},
                             {"content", "bad"},
                             {"created_at", "soon"},
                             {"attachments", QJsonArray{1, "x"}}});
    drainEvents();
    EXPECT_EQ(ids(), streaming);
    EXPECT_EQ(requests("/llm/chat-messages/a6"), 0);
    // The mirrored answer must stay out of the cache as well as out of the visible list.
    EXPECT_FALSE(cachedIds().contains("a5"));
}

TEST_F(AskSocketTest, AnnouncedAnswersAreFetchedUnlessTheSessionChanged) {
    LlmMessageNotifier& n = openS1();
    h.backend.on("GET", "/llm/chat-messages/a8", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"data", askSocketRow("a8", 8)}});
    });
    h.backend.on("GET", "/llm/chat-messages/a9", [](const FakeHttpRequest&) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "gone"}});
    });
    // An answer event with an id but no content is only an announcement, and the body is then
    // fetched by that id. a8 is served; a9 fails and must add nothing.
    push("NewLLMAskAnswer", {{"message_id", "a8"}, {"session_id", "s1"}});
    push("NewLLMAskAnswer", {{"message_id", "a9"}, {"session_id", "s1"}});
    ASSERT_TRUE(until([&] { return ids().contains("a8"); }));
    ASSERT_TRUE(until([&] { return requests("/llm/chat-messages/a9") > 0; }));
    // The request is counted before its reply has been handled, so the failing reply still needs
    // time to have any effect.
    drainEvents();
    EXPECT_EQ(ids(), (QStringList{"m1", "m2", "a8"}));
    EXPECT_EQ(n.state().messages.last().content, "text a8");

    hold("GET", "/llm/chat-messages/a10");
    push("NewLLMAskAnswer", {{"message_id", "a10"}, {"session_id", "s1"}});
    ASSERT_TRUE(until([&] { return heldCount() == 1; }));
    // The chat is left while the fetch of a10 is in flight. The reply still names s1, which is no
    // longer open, so it must not appear in the new chat.
    n.startNewChat();
    release(0, 200, QJsonObject{{"data", askSocketRow("a10", 10)}});
    drainEvents();
    EXPECT_TRUE(n.state().messages.isEmpty());
}

TEST_F(AskSocketTest, SessionEventsKeepOneEntryAndDeletingTheOpenOneStartsANewChat) {
    auto& list = container->read(ask::llmChatHistoriesProvider("openai"));
    // The first load has to end before events are pushed, or its empty result could compete with
    // the entry they add.
    ASSERT_TRUE(until([&] { return !list.state().isLoading; }));
    const QJsonObject session{
        {"id", "s7"},     {"llm_config_id", "cfg"},         {"provider", "openai"},
        {"title", "New"}, {"created_at", askSocketTime(7)}, {"updated_at", askSocketTime(7)}};
    push("NewLLMChatSession", session);
    // The same session again, this time wrapped in "data". Both forms are read, and the shared id
    // s7 keeps it to one entry.
    push("NewLLMChatSession", {{"data", session}});
    push("NewLLMChatSession", {{"id", "s8"}, {"title", "no provider"}});
    push("DeleteLLMChatSession", {{"id", "unknown"}});
    ASSERT_TRUE(until([&] { return list.state().sessions.size() == 1; }));
    // The wait above ends as soon as one entry exists. Draining and checking again would catch a
    // second one added late.
    drainEvents();
    ASSERT_EQ(list.state().sessions.size(), 1);
    EXPECT_EQ(list.state().sessions.first().id, "s7");
    EXPECT_EQ(list.state().sessions.first().title, "New");

    LlmMessageNotifier& n = openS1();
    container->read(ask::selectedAiProviderIdProvider).set(QStringLiteral("openai"));
    // The selection is set by hand so that its clearing can be observed. s1 is not in the history
    // list, so the deletion has to act on the open chat by id alone.
    container->read(ask::selectedLlmSessionProvider).set(QStringLiteral("s1"));
    push("DeleteLLMChatSession", {{"id", "s1"}});
    ASSERT_TRUE(until([&] { return !container->read(ask::selectedLlmSessionProvider).state(); }));
    EXPECT_FALSE(n.state().sessionId.has_value());
    EXPECT_TRUE(n.state().messages.isEmpty());

    // s7 is listed but not open, so this deletion shows the other half: the entry goes from the
    // list.
    push("DeleteLLMChatSession", {{"id", "s7"}});
    ASSERT_TRUE(until([&] { return list.state().sessions.isEmpty(); }));
}
