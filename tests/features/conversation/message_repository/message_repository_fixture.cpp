/*
 * Builds the JSON that the fake server answers with and assembles the objects under test over a
 * temporary directory. SetUp creates them from the bottom up, preferences and database first, then
 * the data sources, then the repository that shares them. Tests change what the server says
 * through the harness backend and read the cache through the local data source, so they see what
 * was really stored. TearDown lets unawaited work finish before the repository is destroyed.
 */
#include "message_repository_fixture.h"

#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "json_fixture.h"
#include "test_env_path.h"

QJsonObject messageRepoFixture(const QString& name) {
    return jsonFixture(testEnvPath("MESSAGE_REPOSITORY_FIXTURES_DIR"), name).toObject();
}

QJsonObject messageRow(const QString& id, const QString& createdAt, const QString& updatedAt,
                       const QString& senderId) {
    // Sender name and text are derived from the ids, so rows with different ids stay
    // distinguishable. The conversation id inside the row is fixed and differs from the slug used
    // in the requests.
    return QJsonObject{{"id", id},
                       {"conversation_id", "c1"},
                       {"sender_id", senderId},
                       {"sender", "Sender " + senderId},
                       {"message", "Text " + id},
                       {"message_type", "text"},
                       {"type", "send"},
                       {"created_at", createdAt},
                       {"updated_at", updatedAt},
                       {"attachments", QJsonArray()}};
}

QJsonObject syncReply(const QJsonArray& rows, bool hasMore, const QJsonValue& nextSince,
                      const QJsonValue& nextSinceId, bool reset) {
    // The rows sit two levels deep, beside the reset flag, while the cursor is in meta. The cursor
    // parts are JSON values so that a test can pass null for "no next cursor".
    return QJsonObject{{"data", QJsonObject{{"data", rows}, {"reset", reset}}},
                       {"meta", QJsonObject{{"has_more", hasMore},
                                            {"next_since", nextSince},
                                            {"next_since_id", nextSinceId}}}};
}

QJsonObject listReply(const QJsonArray& rows, int currentPage, int lastPage) {
    // The total counts only the rows given here, and per_page stays 30 whatever size the request
    // asked for.
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", currentPage},
                                            {"last_page", lastPage},
                                            {"per_page", 30},
                                            {"total", rows.size()}}}};
}

QJsonObject mentionableUser(const QString& id, const QString& name, const QString& profile,
                            const QString& updatedAt) {
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"email", id + "@example.test"},
                       {"profile", profile},
                       {"updated_at", updatedAt}};
}

void MessageRepoTest::SetUp() {
    ASSERT_TRUE(dirs.isValid());
    prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    // The stores below are handed these preferences, so loading has to finish first.
    ASSERT_TRUE(runTask(prefs->init(), 10000));
    db = std::make_unique<AppDatabase>(
        openAppDatabaseConnectionAt(dirs.filePath("app_database.sqlite")));
    // The function returns the upper bound it is given, which makes each value drawn through it
    // predictable.
    remote = std::make_shared<MessageRemoteDataSourceImpl>(*h.service, h.time,
                                                           [](std::int64_t max) { return max; });
    local = std::make_shared<MessageLocalDataSource>(db->cachedMessagesDao(),
                                                     db->pendingMessagesDao(), prefs, &h.time);
    mentionable =
        std::make_shared<MentionableUsersLocalDataSource>(db->cachedMentionableUsersDao(), prefs);
    pinned = std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao());
    // The null argument is the missing socket, which is why sendMessageCheck fails in these tests
    // and the check goes by HTTP.
    repo = std::make_unique<MessageRepositoryImpl>(remote, local, mentionable, nullptr, pinned,
                                                   h.time);
}

void MessageRepoTest::TearDown() {
    // Work started without waiting (repairs, loads) ends before the repository goes.
    spinUntil([this] {
        // A test may have destroyed the repository already, so null counts as idle. The wait's
        // result is ignored, and the repository is released even if the wait gave up.
        return !repo ||
               (repo->directoryRepairsInFlight() == 0 && repo->mentionableLoadsInFlight() == 0);
    });
    repo.reset();
}

QStringList MessageRepoTest::cachedIds() {
    // Reads at most 500 rows, far more than a test here stores, so the list is the whole cache of
    // the slug.
    const QList<ChatMessageModel> rows = await(local->getMessages(slug, 500));
    QStringList ids;
    for (const ChatMessageModel& row : rows) {
        ids << row.id;
    }
    return ids;
}

void MessageRepoTest::serveMembers(const QJsonArray& users) {
    h.backend.onJson("GET", QStringLiteral("/conversation/%1/mentionable-users").arg(slug), 200,
                     QJsonObject{{"data", users}});
}

bool MessageRepoTest::waitForCachedCount(int count) {
    // Each poll reads the database again. A count that is passed through only briefly can also
    // satisfy the wait, so callers compare the ids where the content matters.
    return spinUntil([&] { return cachedIds().size() == count; });
}
