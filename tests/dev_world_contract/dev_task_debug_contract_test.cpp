/*
 * Drives the loopback control at /debug/tasks with raw HTTP and checks that the app's own task
 * repository sees the result. Building the world seeds the backend and puts a session token in the
 * harness, so summaries are read as the signed-in owner. The test reads the summary, posts to the
 * control, then compares the reply, the backend's own task record and a second summary, so the
 * three views have to agree.
 */
#include "api_harness.h"

#include "dev_accounts.h"
#include "dev_task_world.h"
#include "dev_world.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"
#include "test_dirs.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

namespace {

// The seeded world with Shwe Pyi's owner signed in, and the loopback task control.
struct TaskDebugWorld {
    TaskDebugWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("task-debug-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    TaskSummary summary() {
        auto result = runTask(repository.getSummary());
        EXPECT_TRUE(result && result->isSuccess());
        // A failed read has been recorded by the line above; the empty summary lets the test run
        // on and report its other checks.
        return result && result->isSuccess() ? *result->data() : TaskSummary{};
    }

    // The reply of the control, with its status.
    std::pair<int, QJsonObject> poke(const QJsonObject& body) {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(h.url("/debug/tasks")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        // The post returns before the answer has come, so status and body are read after the reply
        // has finished.
        spinUntil([reply] { return reply->isFinished(); });
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        // Status and body are already copied out, so nothing returned points into the reply or the
        // local manager.
        reply->deleteLater();
        return {status, answer};
    }

    TestDirs dirs;
    // Must stay above the repository, whose initializer takes the service from this harness.
    ApiHarness h;
    TaskRepositoryImpl repository{std::make_shared<TaskRemoteDatasource>(*h.service)};
};

} // namespace

TEST(DevTaskDebugContract, TheControlMovesOneOfTheOwnersTasksAndChangesHisSummary) {
    TaskDebugWorld w;
    const TaskSummary before = w.summary();

    // An empty object names neither task nor lane, so the control picks both; the id in its answer
    // is the way to find the task.
    const auto [status, answer] = w.poke({});
    ASSERT_EQ(status, 200);
    const QString id = answer.value("task_id").toString();
    const DevTaskWorld::Task* moved = DevTaskWorld::of(w.h.backend).task(id);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->boardStatus, QStringLiteral("completed"));
    EXPECT_EQ(moved->assigneeId, QStringLiteral("1"));
    const TaskSummary after = w.summary();
    // Compared with the earlier reading, not with fixed numbers: one task moves across, so done
    // gains one and remaining loses one.
    EXPECT_EQ(after.done, before.done + 1);
    EXPECT_EQ(after.remaining, before.remaining - 1);
    EXPECT_EQ(answer.value("summary").toObject().value("done").toInt(), after.done);

    const auto [laneStatus, laneAnswer] = w.poke({{"lane", "ongoing"}});
    ASSERT_EQ(laneStatus, 200);
    EXPECT_EQ(laneAnswer.value("board_status").toString(), QStringLiteral("ongoing"));
    // The first task now sits in completed, and the second call has to pick another one.
    EXPECT_NE(laneAnswer.value("task_id").toString(), id);
}
