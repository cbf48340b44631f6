#pragma once

#include "api_harness.h"

#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/async/coro.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class FakeHttpResponder;

// One task as the server sends it; the signed-in user is "u1".
struct TaskRowSpec {
    QString id;
    // Empty: no board_status at all.
    QString lane = QStringLiteral("todo");
    QString status = QStringLiteral("open");
    QString assigneeId = QStringLiteral("u1");
    QString createdBy = QStringLiteral("u2");
    QString creatorName = QStringLiteral("Ko Ko");
    bool requiresProof = false;
    QString title;
};
QJsonObject taskJson(const TaskRowSpec& spec);

// The task endpoints on the fake backend over a small world of tasks. GET "/tasks" honours
// the scope flag, board_status, search and the paging; the writes move the task and answer
// with it. A request the `hold` test matches waits (with its answer made at arrival) until
// release().
struct TaskWorld {
    explicit TaskWorld(FakeBackend& backend);

    void add(const TaskRowSpec& spec) { tasks.append(taskJson(spec)); }
    // Releases the held replies, oldest first (`count` of them, or all).
    void release(int count = -1);
    int held() const;
    QList<FakeHttpRequest> listRequests() const;
    // List requests of one query, by its parameters ("board_status=todo", "page=2", …).
    int listRequestsWith(const QStringList& parameters) const;

    FakeBackend& backend;
    QList<QJsonObject> tasks;
    std::function<bool(const FakeHttpRequest&)> hold;
    // Set: the next write is refused with 422 and this message.
    std::optional<QString> refuseWrite;
    // Set: the next list request fails with 500.
    bool failNextList = false;
    // Set: the next summary fails with 500.
    bool failSummary = false;
    // Set: answers a list request in place of the world (a page shaped by the test).
    std::function<std::optional<QJsonObject>(const FakeHttpRequest&)> listReply;

private:
    struct Held {
        QPointer<FakeHttpResponder> responder;
        FakeHttpReply reply;
    };
    void answer(const FakeHttpRequest& request, FakeHttpResponder* responder, FakeHttpReply reply);
    FakeHttpReply listPage(const FakeHttpRequest& request);
    FakeHttpReply write(const FakeHttpRequest& request, const QString& lane, bool complete);
    QJsonObject* find(const QString& id);

    QList<Held> held_;
};

// A container whose task repository talks to the world over loopback.
struct TaskStateHarness {
    TaskStateHarness();

    // Spins until `done` holds, then a little longer so that follow-ups settle.
    bool settle(const std::function<bool()>& done);
    // Drops the listeners of auto-dispose providers' and lets their disposal run.
    void letGo(ProviderSubscription& subscription);

    ApiHarness h;
    TaskWorld world{h.backend};
    ProviderContainer container;
};

// Counts the rebuilds of an asynchronous provider (each one shows loading first) while it
// listens, so a test can tell a list patched in place from one loaded again.
template <class P> struct RebuildCounter {
    RebuildCounter(ProviderContainer& container, const P& provider)
        : subscription(container.listen(provider, [this](const auto& value) {
              if (value.isLoading()) {
                  ++rebuilds;
              }
          })) {}
    ProviderSubscription subscription;
    int rebuilds = 0;
};

QStringList idsOf(const TaskRows& rows);
