#pragma once

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "fake_http_responder.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/ask/presentation/providers/message_notifier.h"
#include "framework/state/provider_container.h"
#include "socket_harness.h"
#include "test_dirs.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

// The assistant's providers over the fake backend on loopback, a real database file, the
// harness's socket service and virtual time, with "u1" signed in.
class AskTest : public ::testing::Test {
public:
    static constexpr char slug[] = "ask-u1";

    // A stored server message `minute` minutes after 09:00 on 2024-03-01, from the assistant
    // unless `own`.
    static QJsonObject askRow(const QString& id, int minute, const QString& text = {},
                              bool own = false);
    static QString askTime(int minute);
    // Rows "m<first>".."m<last>", a minute apart.
    static QJsonArray askRows(int first, int last);

protected:
    void SetUp() override;
    void TearDown() override;

    // GET /message/list answers `pages[page - 1]` (an empty list past the end).
    void servePages(const QList<QJsonArray>& pages);
    // Holds requests to `path` until release().
    void hold(const QByteArray& method, const QString& path);
    int heldCount() const { return int(held_.size()); }
    // Which held requests ask for `page` (by their query), in the order they came.
    QList<int> heldPages(const QString& page) const;
    void release(int index, int status, const QJsonValue& body);
    int requests(const QString& path) const { return int(h.backend.requestsTo(path).size()); }

    // Writes rows to the cache window as the server sent them.
    void seedCache(const QJsonArray& rows);
    QStringList cachedIds();

    ask::MessageNotifier& open(const QString& conversation = QString::fromLatin1(slug));
    // Opens the conversation and waits for its first load to end.
    ask::MessageNotifier& openSettled(const QString& conversation = QString::fromLatin1(slug));
    bool until(const std::function<bool()>& done, int maxWaitMs = 10000) {
        return SocketHarness::spin(done, maxWaitMs);
    }
    // Lets what is already on its way arrive.
    void drainEvents();
    template <class T> static T await(QCoro::Task<T> task) {
        auto result = runTask(std::move(task), 15000);
        if (!result) {
            throw std::runtime_error("the call did not finish");
        }
        return std::move(*result);
    }
    static void awaitVoid(QCoro::Task<void> task) {
        if (!runTask(std::move(task), 15000)) {
            throw std::runtime_error("the call did not finish");
        }
    }

    // Added to the container's overrides by SetUp.
    std::vector<ProviderOverride> extraOverrides;
    // The session's user; SetUp signs in "u1".
    std::optional<User> user = User{.id = QStringLiteral("u1"), .name = QStringLiteral("Aye")};

    TestDirs dirs;
    SocketHarness h;
    std::shared_ptr<AppDatabase> db;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;

private:
    QList<QPointer<FakeHttpResponder>> held_;
    QList<FakeHttpRequest> heldRequests_; // as held_, kept after their replies
};

QStringList askIds(const ask::MessageList& messages);
