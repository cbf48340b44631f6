/*
 * Builds the environment the conversation provider tests run in. SetUp opens a preference file and
 * a database in a temporary folder, points one API service at the harness's HTTP backend, and
 * gives a ProviderContainer overrides for the session, the data sources and the socket service, so
 * whatever a test reads from the container works over these objects. API service, message data
 * sources and container take the harness clock, so a test moves their time through the harness.
 * TearDown lets started work finish before it drops the container.
 */
#include "conversation_providers_fixture.h"

#include "core/socket/reverb_providers.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/translate/data/datasources/translate_remote_datasource.h"
#include "features/translate/presentation/translate_providers.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <SQLiteCpp/Database.h>

namespace {

// Answers build() with the state it was given, so the container has a signed-in user without any
// login step or stored session.
class ProvidersFixedSession final : public SessionNotifier {
public:
    explicit ProvidersFixedSession(SessionState state) : state_(std::move(state)) {}

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

} // namespace

QJsonValue conversationProvidersFixture(const QString& name) {
    return jsonFixture(testEnvPath("CONVERSATION_PROVIDERS_FIXTURES_DIR"), name);
}

void ConversationProvidersTest::SetUp() {
    ASSERT_TRUE(dirs.isValid());
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    // The data sources below are built over prefs, so loading must have finished first. A fatal
    // failure in SetUp makes googletest skip the test body.
    ASSERT_TRUE(runTask(prefs->init(), 10000));
    db = std::make_shared<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));

    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
    config.versionName = QStringLiteral("1.0.0");
    config.links = h.links;
    config.timeSource = &h.time;
    // Returning the upper bound each time makes whatever the service draws the same on every run.
    config.randomDraw = [](std::int64_t max) { return max; };
    api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);

    SessionState session;
    session.token = QStringLiteral("t");
    session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
    const auto noDraw = [](std::int64_t max) { return max; };
    // Only the edges of the system are replaced here; the repositories and notifiers above them
    // stay real. The attachment auto-download service is overridden with null, so no test here
    // gets a working one.
    std::vector<ProviderOverride> overrides{
        sessionProvider.overrideWith(
            [session] { return std::make_unique<ProvidersFixedSession>(session); }),
        messageRemoteDataSourceProvider.overrideWithValue(
            std::make_shared<MessageRemoteDataSourceImpl>(*api, h.time, noDraw)),
        conversationRemoteDataSourceProvider.overrideWithValue(
            std::make_shared<ConversationRemoteDataSourceImpl>(*api, h.time, noDraw)),
        messageDraftRemoteDataSourceProvider.overrideWithValue(
            std::make_shared<MessageDraftRemoteDataSourceImpl>(*api)),
        messageLocalDataSourceProvider.overrideWithValue(std::make_shared<MessageLocalDataSource>(
            db->cachedMessagesDao(), db->pendingMessagesDao(), prefs, &h.time)),
        mentionableUsersLocalDataSourceProvider.overrideWithValue(
            std::make_shared<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(),
                                                              prefs)),
        pinnedMessagesLocalDataSourceProvider.overrideWithValue(
            std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao())),
        conversationLocalDataSourceProvider.overrideWithValue(
            std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao(), prefs)),
        aiMentionRemoteDatasourceProvider.overrideWithValue(
            std::make_shared<AiMentionRemoteDatasource>(*api)),
        mentionableKeywordsLocalDataSourceProvider.overrideWithValue(
            std::make_shared<MentionableKeywordsLocalDataSource>(db->cachedMentionableKeywordsDao(),
                                                                 prefs)),
        reverbServiceProvider.overrideWithValue(h.service),
        attachmentAutoDownloadServiceProvider.overrideWithValue(nullptr),
        translateRemoteDatasourceProvider.overrideWithValue(
            std::make_shared<TranslateRemoteDatasource>(*api)),
    };
    // A test that needs further overrides must fill extraOverrides before this SetUp runs; later
    // additions do not reach the container.
    overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
    container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
}

void ConversationProvidersTest::TearDown() {
    // A conversation's notifier starts loading as soon as it is read; what it started must
    // land while the repositories and the database it uses are still there. Cache writes
    // encode their rows on the thread pool, and the database answers in order, so a no-op
    // that is back means earlier reads are too. Requests that follow one another (a
    // refresh after a refresh) are let run out as well.
    const auto drain = [] {
        // processEvents returns early when nothing is pending, so the repeated calls give
        // continuations posted by one pass a turn in the next.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    };
    qsizetype seen = -1;
    // Ends once a whole round adds no request. Starting at -1 forces at least one round: with 3
    // requests on entry and one more sent during round 0, round 1 records 4, sees no fifth and the
    // loop stops. The limit of 50 keeps endless requests from hanging the test.
    for (int round = 0; round < 50 && h.backend.requests().size() != seen; ++round) {
        seen = h.backend.requests().size();
        drain();
        // The pool comes before the no-op, because rows still being encoded there have not yet
        // been queued as database writes.
        QThreadPool::globalInstance()->waitForDone(10000);
        for (int pass = 0; pass < 3; ++pass) {
            runTask(db->run([](SQLite::Database&) { return 0; }), 10000);
            drain();
        }
    }
    // The container goes while the API service, database, preferences and harness its providers
    // use still exist.
    container.reset();
}
