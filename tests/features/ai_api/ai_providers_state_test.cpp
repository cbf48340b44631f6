/*
 * Checks how the served provider configurations are merged into the built-in catalogue and how
 * loading, key tests, disconnecting and socket events change that state. Except for the merge
 * test, each test registers its replies first, then calls start and reads providers from the
 * container. Deferred replies are kept in pointers, so a test can look at the state while a
 * request is still out. The catalogue's order is fixed, and index 2 is the Claude entry
 * throughout.
 */
#include "ai_api_fixture.h"
#include "qt_printers.h"

#include "common_widget/dialogs/common_info_dialog.h"
#include "core/socket/families/llm_chat_history_socket_provider.h"
#include "dev_log_capture.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"

#include <QLabel>

namespace {

// Builds a server record on top of the catalogue entry for the key. It counts as set up exactly
// when an API key is given.
AiProvider configured(const QString& key, const QString& id,
                      const std::optional<QString>& apiKey = {}) {
    AiProvider p = AiProvider::fromKey(key);
    p.id = id;
    p.apiKey = apiKey;
    p.isSetup = apiKey.has_value();
    return p;
}

// Turns each entry into "key/id/name", with "-" for a missing id, so a failed comparison shows
// readable rows. "claude/-/Claude" is an untouched default.
QStringList describe(const QList<AiProvider>& list) {
    QStringList rows;
    for (const AiProvider& p : list) {
        rows << p.provider + "/" + p.id.value_or("-") + "/" + p.name;
    }
    return rows;
}

} // namespace

// A record for a known key replaces the default at its place; a record for another key is appended
// behind the defaults.
TEST(AiProvidersMergeTest, ServerRecordsReplaceDefaultsInPlaceAndOthersFollow) {
    struct Case {
        const char* name;
        QList<AiProvider> configs;
        QStringList expected;
    };
    const QStringList defaults{
        "chatgpt/-/ChatGPT", "gemini/-/Google Gemini",  "claude/-/Claude", "deepseek/-/DeepSeek",
        "mimo/-/Mimo",       "openrouter/-/OpenRouter", "nvidia/-/Nvidia", "superai/-/Super AI"};
    QStringList claudeAndOllama = defaults;
    // The records arrive with ollama first, yet claude still lands at index 2 and ollama at the
    // end: the catalogue's order wins over the server's.
    claudeAndOllama[2] = "claude/c1/Claude";
    claudeAndOllama << "ollama/o1/Tolvinex";
    QStringList geminiTwice = defaults;
    // Of two records for one key the later one stays, here g2 over g1.
    geminiTwice[1] = "gemini/g2/Google Gemini";
    QStringList unknownKeys = defaults;
    // A repeated unknown key keeps its first position but takes its last record: m0, k1, m1 become
    // mistral with m1, then grok. With no catalogue entry the key itself serves as the name.
    unknownKeys << "mistral/m1/mistral"
                << "grok/k1/grok";
    const Case cases[] = {
        {"claude and ollama",
         {configured("ollama", "o1"), configured("claude", "c1")},
         claudeAndOllama},
        {"gemini twice", {configured("gemini", "g1"), configured("gemini", "g2")}, geminiTwice},
        {"unknown keys keep their order",
         {configured("mistral", "m0"), configured("grok", "k1"), configured("mistral", "m1")},
         unknownKeys},
        {"empty list", {}, defaults},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(describe(AiProvidersNotifier::mergeWithDefaults(c.configs)), c.expected)
            << c.name;
    }
}

class AiProvidersStateTest : public AiApiFixture {};

TEST_F(AiProvidersStateTest, TheFirstLoadStartsRightAfterCreationAndAFailureKeepsTheList) {
    serveConfigs(
        {QJsonObject{{"provider", "claude"}, {"id", "c1"}, {"api_key", "sk-claude-0000000000"}}});
    start();
    AiProvidersNotifier& notifier = container_->read(aiProvidersProvider);
    // Read straight after creation: the defaults are there at once, while the first load is
    // already under way.
    EXPECT_EQ(notifier.state(), defaultAiProviders());
    EXPECT_TRUE(container_->read(aiConfigsLoadingProvider).state());
    ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
    EXPECT_EQ(configLoads_, 1);
    EXPECT_EQ(notifier.state()[2].apiKey, QString("sk-claude-0000000000"));

    // From here on the server answers with an error; the entry loaded before must survive it.
    serveConfigs({}, 500);
    runTask(notifier.loadConfigs());
    EXPECT_EQ(notifier.state()[2].id, QString("c1"));
    EXPECT_EQ(container_->read(aiConfigsErrorProvider).state(), QString("server_down"));
    EXPECT_FALSE(container_->read(aiConfigsLoadingProvider).state());

    serveConfigs({});
    TaskResult<void> reload(notifier.loadConfigs());
    // The old error is gone as soon as the reload starts, before its reply arrives.
    EXPECT_EQ(container_->read(aiConfigsErrorProvider).state(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return reload.isDone(); }));
    // A successful empty reply does reset the list to the defaults, unlike a failed one.
    EXPECT_EQ(notifier.state(), defaultAiProviders());
}

TEST_F(AiProvidersStateTest, ASavedKeyPatchesOnlyItsEntryKeepingTheCatalogueFields) {
    serveConfigs({});
    serveKeyTests();
    start();
    AiProvidersNotifier& notifier = container_->read(aiProvidersProvider);
    // The first load must be finished, or its reply could overwrite the entry that the key test is
    // about to patch.
    ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
    const QList<AiProvider> before = notifier.state();

    runTask(notifier.testAndSaveApiKey("claude", "sk-claude-1234567890"));
    const QList<AiProvider> after = notifier.state();
    // Fatal, because the loop indexes both lists with the same position.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i) {
        if (after[i].provider != "claude") {
            EXPECT_EQ(after[i], before[i]) << after[i].provider.toStdString();
        }
    }
    const AiProvider& claude = after[2];
    EXPECT_EQ(claude.id, QString("cfg-claude"));
    EXPECT_EQ(claude.apiKey, QString("sk-claude-1234567890"));
    EXPECT_TRUE(claude.isSetup);
    // Name, icon and address must still be those of the catalogue after the saved record is merged
    // in.
    EXPECT_EQ(claude.name, "Claude");
    EXPECT_EQ(claude.icon, before[2].icon);
    EXPECT_EQ(claude.url, before[2].url);
    EXPECT_TRUE(container_->read(apiKeySavedProvider).state());
    EXPECT_EQ(container_->read(aiApiLoadingProviderIdProvider).state(), std::nullopt);
    ASSERT_TRUE(waitFor([&] { return find<CommonInfoDialog>() != nullptr; }));
    EXPECT_EQ(find<CommonInfoDialog>()->messageLabel()->text(), "API key connected successfully.");

    // A refused key leaves the list alone and says why.
    runTask(notifier.testAndSaveIndividualApiKey("gemini", "nope"));
    EXPECT_EQ(notifier.state(), after);
    EXPECT_EQ(toasts_.texts(ToastKind::error), QStringList{"The API key is invalid."});
    // The key was refused by the server and not beforehand: the request did go out, on the
    // individual route.
    EXPECT_EQ(requestsTo("/llm/individual-configs/provider").size(), 1);
}

TEST_F(AiProvidersStateTest, OneBusyMarkMovesToTheLatestTestAndTheFirstToEndClearsIt) {
    serveConfigs({});
    // Holds the responders in order of arrival, so the test decides which request ends first.
    QList<QPointer<FakeHttpResponder>> pending;
    h_.backend.onDeferred(
        "POST", QStringLiteral("/llm/company-config/provider"),
        [&pending](const FakeHttpRequest&, FakeHttpResponder* r) { pending << r; });
    start();
    AiProvidersNotifier& notifier = container_->read(aiProvidersProvider);
    auto busy = [&] { return container_->read(aiApiLoadingProviderIdProvider).state(); };

    // The mark is set during the call itself, so it can be checked without waiting.
    TaskResult<void> first(notifier.testAndSaveApiKey("gemini", "sk-gemini-1234567890"));
    EXPECT_EQ(busy(), QString("gemini"));
    TaskResult<void> second(notifier.testAndSaveApiKey("claude", "sk-claude-1234567890"));
    EXPECT_EQ(busy(), QString("claude"));
    ASSERT_TRUE(waitFor([&] { return pending.size() == 2; }));

    pending[0]->send(FakeHttpReply::json(422, QJsonObject{{"message", "bad key"}}));
    ASSERT_TRUE(waitFor([&] { return first.isDone(); }));
    // There is one mark for all tests. The first to end clears it, even though it named claude by
    // now and that test is still running.
    EXPECT_EQ(busy(), std::nullopt);
    EXPECT_FALSE(second.isDone());
    pending[1]->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", "c2"}, {"api_key", "k"}}}}));
    ASSERT_TRUE(waitFor([&] { return second.isDone(); }));
    EXPECT_EQ(busy(), std::nullopt);
    // The second test still stores its result after the mark has gone.
    EXPECT_EQ(notifier.state()[2].id, QString("c2"));
}

TEST_F(AiProvidersStateTest, ASecondTestOfTheSameKeyWhileOneIsOutSendsNothing) {
    serveConfigs({});
    QList<QPointer<FakeHttpResponder>> pending;
    h_.backend.onDeferred(
        "POST", QStringLiteral("/llm/company-config/provider"),
        [&pending](const FakeHttpRequest&, FakeHttpResponder* r) { pending << r; });
    start();
    AiProvidersNotifier& notifier = container_->read(aiProvidersProvider);
    TaskResult<void> first(notifier.testAndSaveApiKey("claude", "sk-claude-1234567890"));
    TaskResult<void> second(notifier.testAndSaveApiKey("claude", "sk-claude-1234567890"));
    // Finished at once: the repeated call returns without waiting for the test that is already
    // out.
    EXPECT_TRUE(second.isDone());
    ASSERT_TRUE(waitFor([&] { return pending.size() == 1; }));
    pending[0]->send(FakeHttpReply::json(
        200, QJsonObject{{"data", QJsonObject{{"id", "c2"}, {"api_key", "k"}}}}));
    ASSERT_TRUE(waitFor([&] { return first.isDone(); }));
    // Counted after the first test has ended, so a request that was merely delayed would be
    // noticed.
    EXPECT_EQ(requestsTo("/llm/company-config/provider").size(), 1);
}

TEST_F(AiProvidersStateTest, WithoutANavigatorNothingIsTestedAndTheMarkIsCleared) {
    serveConfigs({});
    serveKeyTests();
    start();
    // Detached after start, so the providers are running but have no navigator to work with.
    navigatorKey.attach(nullptr);
    runTask(
        container_->read(aiProvidersProvider).testAndSaveApiKey("claude", "sk-claude-1234567890"));
    EXPECT_TRUE(requestsTo("/llm/company-config/provider").isEmpty());
    EXPECT_EQ(container_->read(aiApiLoadingProviderIdProvider).state(), std::nullopt);
}

TEST_F(AiProvidersStateTest, ADisconnectOutlivesItsSheetAndStillReloadsTheList) {
    serveConfigs(
        {QJsonObject{{"provider", "claude"}, {"id", "c1"}, {"api_key", "sk-claude-0000000000"}}});
    QPointer<FakeHttpResponder> disconnect;
    h_.backend.onDeferred(
        "POST", QStringLiteral("/llm/company-config/provider/{id}"),
        [&disconnect](const FakeHttpRequest&, FakeHttpResponder* r) { disconnect = r; });
    start();
    container_->read(aiProvidersProvider);
    ASSERT_TRUE(waitFor([&] { return !container_->read(aiConfigsLoadingProvider).state(); }));
    // Declared outside the block so that the running task outlives the subscription inside it.
    std::optional<TaskResult<bool>> running;
    {
        // This subscription plays the part of the open sheet. It ends with the block, leaving the
        // provider without a listener while the request is still unanswered.
        auto sheet = container_->listen(apiDisconnectProvider, [](const ApiDisconnectState&) {});
        running.emplace(container_->read(apiDisconnectProvider).disconnect("c1"));
        EXPECT_TRUE(container_->read(apiDisconnectProvider).state().isLoading);
    }
    settle();
    ASSERT_TRUE(waitFor([&] { return disconnect != nullptr; }));
    // Changes the served list before the disconnect is answered, so only a reload after it can see
    // the entry gone.
    serveConfigs({});
    disconnect->send(FakeHttpReply::json(200, QJsonObject{}));
    ASSERT_TRUE(waitFor([&] { return running->isDone(); }));
    EXPECT_TRUE(running->get());
    // One load at the start and one after the disconnect.
    EXPECT_EQ(configLoads_, 2);
    EXPECT_FALSE(container_->read(aiProvidersProvider).state()[2].isConnected());
}

TEST_F(AiProvidersStateTest, AQuotaUpdateFromTheSocketFetchesTheBotBehaviourAgain) {
    serveConfigs({});
    int fetches = 0;
    h_.backend.on("GET", QStringLiteral("/bot-behaviors"), [&fetches](const FakeHttpRequest&) {
        ++fetches;
        // The first fetch fails and later ones succeed, so the name can appear only if the
        // provider fetches again.
        if (fetches == 1) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "later"}});
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonObject{{"id", "b1"}, {"name", "Mya"}}}});
    });
    start();
    AsyncValue<std::optional<BotBehavior>> seen;
    auto subscription = container_->listen(
        botBehaviorProvider, [&seen](const AsyncValue<std::optional<BotBehavior>>& v) { seen = v; },
        true);
    // Must exist before the failing fetch is awaited, as the logged line is checked afterwards.
    DevLogCapture log;
    ASSERT_TRUE(waitFor([&] { return seen.hasValue() && !seen.isLoading(); }));
    // A failed fetch is no error: there is simply no behaviour.
    EXPECT_FALSE(seen.hasError());
    EXPECT_EQ(seen.value(), std::nullopt);
    EXPECT_TRUE(
        log.lines.contains("botBehaviorResponseProvider: Failed to fetch bot behavior: later"));

    auto handlers = std::make_shared<LlmChatHistorySocketHandlers>(*container_);
    // Calls the handler directly with a null payload. The behaviour seen afterwards therefore has
    // to come from a new request and not from the event.
    handlers->onAiBehaviorProviderQuotaUpdated(QJsonValue());
    ASSERT_TRUE(waitFor([&] { return seen.hasValue() && seen.value().has_value(); }));
    EXPECT_EQ(seen.value()->name, QString("Mya"));
    EXPECT_EQ(fetches, 2);
}

TEST_F(AiProvidersStateTest, ModelsAreFetchedPerProviderWhileWatchedAndAFailureCarriesItsMessage) {
    serveConfigs({});
    h_.backend.on("GET", QStringLiteral("/llm/models"), [](const FakeHttpRequest& r) {
        if (r.query.queryItemValue("provider") == "nvidia") {
            return FakeHttpReply::json(422,
                                       QJsonObject{{"message", "The model list is unavailable."}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{"gpt-4o", "o3-mini"}}});
    });
    start();
    for (const char* key : {"chatgpt", "nvidia"}) {
        // The inner block limits how long the models are watched: the subscription ends with it,
        // while the last value stays readable.
        AsyncValue<QStringList> seen;
        {
            auto watching = container_->listen(
                aiBehaviorModelsProvider(QString::fromLatin1(key)),
                [&seen](const AsyncValue<QStringList>& v) { seen = v; }, true);
            ASSERT_TRUE(waitFor([&] { return !seen.isLoading(); })) << key;
        }
        if (QByteArray(key) == "chatgpt") {
            EXPECT_EQ(seen.value(), (QStringList{"gpt-4o", "o3-mini"}));
        } else {
            ASSERT_TRUE(seen.hasError());
            EXPECT_EQ(seen.error().message, "The model list is unavailable.");
        }
    }
    // Nothing watches them any more: watching again fetches again.
    settle();
    AsyncValue<QStringList> again;
    auto watching = container_->listen(
        aiBehaviorModelsProvider(QStringLiteral("chatgpt")),
        [&again](const AsyncValue<QStringList>& v) { again = v; }, true);
    ASSERT_TRUE(waitFor([&] { return !again.isLoading(); }));
    // Three requests in all: chatgpt, nvidia, and chatgpt once more. A kept result would have left
    // it at two.
    EXPECT_EQ(requestsTo("/llm/models").size(), 3);
}
