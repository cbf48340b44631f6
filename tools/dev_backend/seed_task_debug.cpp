#include "dev_accounts.h"
#include "dev_console.h"
#include "dev_task_world.h"

#include "fake_backend.h"

#include <QJsonObject>
#include <QUrlQuery>

// A loopback control over the task world, so a person watching the board sees a lane and the
// progress banner change without the app doing anything:
// `POST /debug/tasks` completes the first open task of Aung Min Thu (user 1) that may be
// completed, which moves it to the completed lane and changes his summary;
// `POST /debug/tasks {"lane":"ongoing"}` (or "rejected") moves the first one that may go
// there instead. Answered only over loopback, like /debug/expense-approvers.
namespace {

bool candidate(const DevTaskWorld::Task& task) {
    return task.assigneeId == QLatin1String(DevTaskWorld::companyOwner) &&
           task.parentId.isEmpty() && task.status == QLatin1String("open") &&
           task.boardStatus != QLatin1String("rejected") &&
           task.boardStatus != QLatin1String("completed");
}

// The summary as the progress banner asks for it.
QUrlQuery asTheAppAsks() {
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("include_undated"), QStringLiteral("1"));
    return query;
}

} // namespace

void seedTaskDebug(FakeBackend& backend) {
    DevTaskWorld& world = DevTaskWorld::of(backend);
    backend.on("POST", QStringLiteral("/debug/tasks"), [&world](const FakeHttpRequest& request) {
        if (!request.peerAddress.isLoopback()) {
            return DevAccounts::error(403,
                                      QStringLiteral("Only over loopback (127.0.0.1 or ::1)."));
        }
        const QString lane =
            request.jsonObject().value(QStringLiteral("lane")).toString().trimmed();
        const QString owner = QString::fromLatin1(DevTaskWorld::companyOwner);
        // Ids first: a write may reorder nothing, but it changes the records under us.
        QStringList ids;
        for (const DevTaskWorld::Task& task : world.tasks()) {
            if (candidate(task) && (!lane.isEmpty() || !task.requiresProof) &&
                (lane.isEmpty() || task.boardStatus == QLatin1String("pending") ||
                 task.boardStatus == QLatin1String("todo"))) {
                ids << task.id;
            }
        }
        for (const QString& id : std::as_const(ids)) {
            const DevTaskWorld::Outcome outcome =
                lane.isEmpty() ? world.complete(id, QString(), owner)
                               : world.changeStatus(
                                     id, lane, QStringLiteral("Moved by the debug control"), owner);
            if (outcome.task) {
                printLine(QStringLiteral("TASK debug: %1 now in %2")
                              .arg(outcome.task->trackingCode, outcome.task->boardStatus));
                return FakeHttpReply::json(
                    200, QJsonObject{{"task_id", outcome.task->id},
                                     {"tracking_code", outcome.task->trackingCode},
                                     {"board_status", outcome.task->boardStatus},
                                     {"summary", world.summary(asTheAppAsks(), owner)}});
            }
        }
        return DevAccounts::error(422, QStringLiteral("no_task_to_move"));
    });
}
