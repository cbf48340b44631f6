#pragma once

#include "api_harness.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/repositories/message_repository_impl.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The JSON object of tests/fixtures/conversation/message_repository/<name>.
QJsonObject messageRepoFixture(const QString& name);

// A server message row of conversation "c1".
QJsonObject messageRow(const QString& id, const QString& createdAt, const QString& updatedAt,
                       const QString& senderId = QStringLiteral("u1"));
// A sync reply: rows, has_more, next cursor.
QJsonObject syncReply(const QJsonArray& rows, bool hasMore, const QJsonValue& nextSince,
                      const QJsonValue& nextSinceId, bool reset = false);
// A one-page list reply.
QJsonObject listReply(const QJsonArray& rows, int currentPage = 1, int lastPage = 1);
QJsonObject mentionableUser(const QString& id, const QString& name, const QString& profile,
                            const QString& updatedAt);

// A fake backend behind the real message data source, a real database file, a fresh
// preferences store and the repository over them (no socket: client events never go out).
class MessageRepoTest : public ::testing::Test {
protected:
    static constexpr char slug[] = "chat-1";

    void SetUp() override;
    void TearDown() override;

    template <class T> static auto await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 10000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    // The cached rows' ids, newest first.
    QStringList cachedIds();
    // Serves the mentionable-users full list of `slug`.
    void serveMembers(const QJsonArray& users);
    // Waits (real time) until the database has `count` rows cached for the slug.
    bool waitForCachedCount(int count);

    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<MessageRemoteDataSourceImpl> remote;
    std::shared_ptr<MessageLocalDataSource> local;
    std::shared_ptr<MentionableUsersLocalDataSource> mentionable;
    std::shared_ptr<PinnedMessagesLocalDataSource> pinned;
    std::unique_ptr<MessageRepositoryImpl> repo;
};
