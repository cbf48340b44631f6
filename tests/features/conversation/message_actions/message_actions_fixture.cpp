/*
 * Builds the message repository that the tests call, on real data sources that use the test's own
 * preferences file and database. SetUp works from the bottom up: the API client takes its links
 * and clock from the harness, the data sources take the client and the DAOs, and the repository
 * takes them all. The remaining functions read JSON fixtures and connect or watch the fake
 * backend.
 */
#include "message_actions_fixture.h"

#include "core/socket/socket_channels.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QJsonArray>

QJsonValue actionsFixture(const QString& name) {
    return jsonFixture(testEnvPath("MESSAGE_ACTIONS_FIXTURES_DIR"), name);
}

QJsonObject actionsMessageJson(const QString& name) {
    return actionsFixture(name).toObject().value("data").toObject();
}

void MessageActionsTest::SetUp() {
    // A fatal assertion here returns from SetUp. GoogleTest then skips the test body but still
    // runs TearDown, where resetting a null repo does nothing.
    ASSERT_TRUE(dirs.isValid());
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    ASSERT_TRUE(runTask(prefs->init(), 10000));
    db = std::make_unique<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));

    BaseAPIService::Config config;
    config.apiKey = QString::fromLatin1(SocketHarness::apiKey);
    config.versionName = QStringLiteral("1.0.0");
    config.links = h.links;
    config.timeSource = &h.time;
    // Returning the upper bound takes chance out of the run: the same call draws the same number.
    config.randomDraw = [](std::int64_t max) { return max; };
    api = std::make_unique<BaseAPIService>(h.backend.httpBaseUrl(), config);

    remote = std::make_shared<MessageRemoteDataSourceImpl>(*api, h.time,
                                                           [](std::int64_t max) { return max; });
    local = std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                     db->pendingMessagesDao(), prefs, &h.time);
    mentionable =
        std::make_shared<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(), prefs);
    pinned = std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao());
    repo = std::make_unique<MessageRepositoryImpl>(remote, local, mentionable, h.service, pinned,
                                                   h.time);

    QList<MentionableUserModel> members;
    for (const auto& [id, name, avatar] :
         {std::tuple{"u1", "Aye", aveAvatar}, std::tuple{"u2", "Bo", boAvatar}}) {
        members.append(
            MentionableUserModel::fromJson(QJsonObject{{"id", id},
                                                       {"name", name},
                                                       {"email", QString(id) + "@example.test"},
                                                       {"profile", avatar},
                                                       {"updated_at", "2024-05-01T00:00:00Z"}}));
    }
    // The repository takes names and avatars from this directory when it fills in messages, so it
    // must be stored before a test makes its first call.
    ASSERT_TRUE(awaitAction(mentionable->replaceAllForSlug(
        h.time.now(), QString("2024-05-01T00:00:00Z"), slug, members)));
}

void MessageActionsTest::TearDown() {
    // Drops the repository while the harness and data sources it was built from still exist.
    repo.reset();
}

bool MessageActionsTest::connectAs(const QString& userId) {
    if (!h.connect()) {
        return false;
    }
    h.subscribe(SocketChannels::privateUser(userId), {});
    return h.waitConfirmed(SocketChannels::privateUser(userId));
}

bool MessageActionsTest::waitForRequests(const QString& path, int count) {
    return SocketHarness::spin([&] { return requestCount(path) >= count; });
}
