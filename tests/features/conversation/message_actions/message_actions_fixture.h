#pragma once

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/repositories/message_repository_impl.h"
#include "socket_harness.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

// The JSON of tests/fixtures/conversation/message_actions/<name>.
QJsonValue actionsFixture(const QString& name);
// The message object of a fixture's "data".
QJsonObject actionsMessageJson(const QString& name);

// The repository over the real data sources: REST and Pusher on a fake backend on loopback,
// a real database file, virtual time. The conversation "team" has two members in its
// directory: u1 "Aye" and u2 "Bo", each with an avatar.
class MessageActionsTest : public ::testing::Test {
protected:
    static constexpr char slug[] = "team";
    static constexpr char aveAvatar[] = "https://cdn.test/aye.png";
    static constexpr char boAvatar[] = "https://cdn.test/bo.png";

    void SetUp() override;
    void TearDown() override;

    template <class T> static auto awaitAction(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }

    // Connects the socket and waits until the user's private channel is confirmed.
    bool connectAs(const QString& userId);
    // Waits (real time, bounded) until `count` requests reached `path`.
    bool waitForRequests(const QString& path, int count);
    int requestCount(const QString& path) const { return int(h.backend.requestsTo(path).size()); }
    // Lines of the developer log equal to `line`.
    int logCount(const QString& line) const { return h.countLog(line); }

    TestDirs dirs;
    SocketHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::shared_ptr<MessageRemoteDataSourceImpl> remote;
    std::shared_ptr<MessageLocalDataSource> local;
    std::shared_ptr<MentionableUsersLocalDataSource> mentionable;
    std::shared_ptr<PinnedMessagesLocalDataSource> pinned;
    std::unique_ptr<MessageRepositoryImpl> repo;
};
