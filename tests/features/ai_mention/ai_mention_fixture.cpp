/*
 * Builds and takes down the environment that the keyword tests share. SetUp goes from the outside
 * in: fake server, preference file, database and API service first, then a container whose
 * overrides point the providers at them. The API service and the container run on the harness's
 * one virtual clock, so advancing it moves both. The remaining helpers reach into that container
 * or the fake backend, so they need a finished SetUp.
 */
#include "ai_mention_fixture.h"

#include "core/socket/families/conversation_list_socket_provider.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/socket_channels.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/domain/entities/mentionable_keyword.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/auth/presentation/session_providers.h"

#include <QCoreApplication>
#include <QThreadPool>

#include <SQLiteCpp/Database.h>

namespace {

// A session whose current company the test changes.
class SwitchableSession final : public SessionNotifier {
public:
    explicit SwitchableSession(SessionState state) : state_(std::move(state)) {}

    // Copies the current state and replaces just the company, so token and user survive the
    // switch. state_ keeps the starting session, which is what a rebuild of the notifier would
    // return to.
    void switchTo(const QString& companyId) {
        SessionState next = state();
        next.currentCompany = Company{.id = companyId, .name = companyId};
        setState(next);
    }

protected:
    SessionState build(Ref&) override { return state_; }

private:
    SessionState state_;
};

} // namespace

QStringList keywordNames(const QList<MentionableKeyword>& keywords) {
    QStringList names;
    for (const MentionableKeyword& keyword : keywords) {
        names << keyword.name;
    }
    return names;
}

void AiMentionTest::SetUp() {
    ASSERT_TRUE(dirs.isValid());
    server = std::make_unique<FakeKeywordServer>(h.backend);
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    ASSERT_TRUE(runTask(prefs->init(), 10000));
    db = std::make_shared<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));

    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
    config.versionName = QStringLiteral("1.0.0");
    config.links = h.links;
    config.timeSource = &h.time;
    // Always draws the upper bound, so anything that depends on a random draw is the same in each
    // run.
    config.randomDraw = [](std::int64_t max) { return max; };
    api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);

    SessionState session;
    session.token = QStringLiteral("t");
    session.user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};
    session.hasCompany = true;
    session.currentCompany = Company{.id = QStringLiteral("c1"), .name = QStringLiteral("c1")};
    std::vector<ProviderOverride> overrides{
        sessionProvider.overrideWith(
            [session] { return std::make_unique<SwitchableSession>(session); }),
        aiMentionRemoteDatasourceProvider.overrideWithValue(
            std::make_shared<AiMentionRemoteDatasource>(*api)),
        mentionableKeywordsLocalDataSourceProvider.overrideWithValue(
            std::make_shared<MentionableKeywordsLocalDataSource>(db->cachedMentionableKeywordsDao(),
                                                                 prefs)),
        reverbServiceProvider.overrideWithValue(h.service),
    };
    // The one place where extraOverrides is read. An entry added after SetUp has no effect.
    overrides.insert(overrides.end(), extraOverrides.begin(), extraOverrides.end());
    container = std::make_unique<ProviderContainer>(std::move(overrides), &h.time);
}

void AiMentionTest::TearDown() {
    // What the pickers started lands while the database is still there.
    for (int round = 0; round < 5; ++round) {
        // Finished work can start more work, such as a reply whose handling writes to the
        // database. That is why event loop, thread pool and database are drained in turn for five
        // rounds instead of once.
        for (int i = 0; i < 20; ++i) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        QThreadPool::globalInstance()->waitForDone(10000);
        // An empty job, awaited to give the database its turn in the round.
        runTask(db->run([](SQLite::Database&) { return 0; }), 10000);
    }
    // The subscription came from the container, so it is released first.
    family.reset();
    container.reset();
}

std::shared_ptr<AiMentionRepository> AiMentionTest::repository() {
    return container->read(aiMentionRepositoryProvider);
}

std::shared_ptr<MentionableKeywordsLocalDataSource> AiMentionTest::local() {
    return container->read(mentionableKeywordsLocalDataSourceProvider);
}

void AiMentionTest::switchCompany(const QString& companyId) {
    // The cast holds because SetUp overrides sessionProvider with a SwitchableSession. A test that
    // puts another notifier there through extraOverrides must not call this.
    static_cast<SwitchableSession&>(container->read(sessionProvider)).switchTo(companyId);
}

void AiMentionTest::connectSocket() {
    ASSERT_TRUE(h.connect());
    // The family the main layout activates: it reads the check replies of the channel.
    family = std::make_unique<ProviderSubscription>(
        container->listen(conversationListSocketProvider(QStringLiteral("u1")), [] {}));
    const QString channel = SocketChannels::privateUser(QStringLiteral("u1"));
    // Waits for both ends: the backend has counted the subscriber and the client has seen the
    // confirmation. With one of them alone, an event sent right afterwards could come too early.
    ASSERT_TRUE(SocketHarness::spin([&] {
        return h.backend.pusher().subscriberCount(channel) > 0 &&
               h.service->isChannelConfirmed(channel);
    }));
}

// Counts from the start of the test, so callers compare the number before and after a step.
int AiMentionTest::checkEvents() {
    int count = 0;
    for (const FakeClientEvent& e : h.backend.pusher().clientEvents()) {
        count += e.event == QLatin1String("client-mentionable-keywords-check") ? 1 : 0;
    }
    return count;
}
