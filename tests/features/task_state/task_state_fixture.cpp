/*
 * Plays the task server in memory and puts the app's own repository and datasource on top of it,
 * so state tests replace only the HTTP end. Each route's handler builds its reply from `tasks`
 * when the request comes in and passes it to answer(), which sends it or parks it in `held_` until
 * release(). A parked reply therefore shows the world as it was at the request, and a parked write
 * has already changed `tasks`. The harness adds a provider container that runs on the backend's
 * test clock.
 */
#include "task_state_fixture.h"

#include "fake_http_responder.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"

#include <QJsonArray>
#include <QUrlQuery>

#include <algorithm>

QJsonObject taskJson(const TaskRowSpec& spec) {
    QJsonObject task{
        {"id", spec.id},
        {"tracking_code", "TSK-" + spec.id},
        {"title", spec.title.isEmpty() ? "Task " + spec.id : spec.title},
        {"status", spec.status},
        {"board_status", spec.lane},
        {"priority", "medium"},
        {"assignee_id", spec.assigneeId},
        {"assignee_name", spec.assigneeId == "u1" ? "Me" : "Someone"},
        {"created_by", spec.createdBy},
        {"creator_name", spec.creatorName},
        {"requires_proof", spec.requiresProof},
        {"created_at", "2026-12-01T09:00:00"},
    };
    // An empty lane leaves the key out altogether, so the client meets a task without the field.
    // Such a row does not match a list filtered by a named lane.
    if (spec.lane.isEmpty()) {
        task.remove("board_status");
    }
    return task;
}

// The handlers capture `this`, so the world must stay at its address for as long as the backend
// can call them.
TaskWorld::TaskWorld(FakeBackend& backend) : backend(backend) {
    backend.onDeferred("GET", "/tasks",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           answer(request, responder, listPage(request));
                       });
    backend.onDeferred(
        "GET", "/tasks/{id}", [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            const QJsonObject* task = find(request.param("id"));
            answer(request, responder,
                   task ? FakeHttpReply::json(200, QJsonObject{{"data", *task}})
                        : FakeHttpReply::json(404, QJsonObject{{"message", "No such task"}}));
        });
    // After "/tasks/{id}": the route added last wins.
    backend.onDeferred(
        "GET", "/tasks/summary",
        [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
            // exchange() reads the flag and clears it in one step, so one summary fails and the
            // next is answered normally.
            if (std::exchange(failSummary, false)) {
                answer(request, responder,
                       FakeHttpReply::json(500, QJsonObject{{"message", "Summary is down"}}));
                return;
            }
            const int total = int(tasks.size());
            // Whatever is not "open" counts as done. Three tasks with one completed give total 3,
            // done 1, remaining 2.
            const int done = int(std::count_if(tasks.cbegin(), tasks.cend(), [](const auto& t) {
                return t.value("status").toString() != "open";
            }));
            answer(request, responder,
                   FakeHttpReply::json(
                       200,
                       QJsonObject{{"total", total}, {"done", done}, {"remaining", total - done}}));
        });
    backend.onDeferred("POST", "/tasks/{id}/status",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           // The lane travels in a form part called "status" but is stored as
                           // `board_status`. The task's own `status` stays as it is on this route,
                           // even for lane completed.
                           QString lane;
                           for (const FakeHttpPart& part : request.multipartParts()) {
                               if (part.name == "status") {
                                   lane = QString::fromUtf8(part.body);
                               }
                           }
                           answer(request, responder, write(request, lane, false));
                       });
    backend.onDeferred("POST", "/tasks/{id}/complete",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           answer(request, responder, write(request, "completed", true));
                       });
    backend.onDeferred("POST", "/tasks/{id}/force-complete",
                       [this](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                           answer(request, responder, write(request, "completed", true));
                       });
}

void TaskWorld::answer(const FakeHttpRequest& request, FakeHttpResponder* responder,
                       FakeHttpReply reply) {
    // The hold is asked once, when the reply is ready. Clearing it later affects new replies only;
    // those already parked wait for release().
    if (hold && hold(request)) {
        held_.append(Held{responder, std::move(reply)});
        return;
    }
    responder->send(reply);
}

void TaskWorld::release(int count) {
    // Sends the oldest reply first. A positive count stops at zero, so release(1) sends one; a
    // negative count never reaches zero and empties the queue.
    while (!held_.isEmpty() && count != 0) {
        const Held next = held_.takeFirst();
        // An entry whose responder is null is dropped without a reply but still uses up one of
        // `count`.
        if (next.responder) {
            next.responder->send(next.reply);
        }
        --count;
    }
}

int TaskWorld::held() const {
    return int(held_.size());
}

QList<FakeHttpRequest> TaskWorld::listRequests() const {
    return backend.requestsTo("/tasks", "GET");
}

int TaskWorld::listRequestsWith(const QStringList& parameters) const {
    int count = 0;
    for (const FakeHttpRequest& request : listRequests()) {
        // All parameters must match within the same request, and values are compared whole:
        // "page=1" does not count a request for page 10.
        const bool all = std::all_of(parameters.cbegin(), parameters.cend(), [&](const QString& p) {
            const QStringList pair = p.split('=');
            return request.query.queryItemValue(pair.at(0)) == pair.value(1);
        });
        count += all ? 1 : 0;
    }
    return count;
}

// Returns a pointer into `tasks`, so a change made through it changes the world itself. Use it
// before `tasks` is changed again; it is null when no task has the id.
QJsonObject* TaskWorld::find(const QString& id) {
    for (QJsonObject& task : tasks) {
        if (task.value("id").toString() == id) {
            return &task;
        }
    }
    return nullptr;
}

FakeHttpReply TaskWorld::listPage(const FakeHttpRequest& request) {
    // The failure comes before `listReply`, so it also hits a request that would get a custom
    // reply. A `listReply` that returns nullopt falls through to the normal page.
    if (std::exchange(failNextList, false)) {
        return FakeHttpReply::json(500, QJsonObject{{"message", "The list is down"}});
    }
    if (listReply) {
        if (const std::optional<QJsonObject> shaped = listReply(request)) {
            return FakeHttpReply::json(200, *shaped);
        }
    }
    const QUrlQuery& query = request.query;
    QJsonArray matching;
    for (const QJsonObject& task : tasks) {
        // For `mine` and `created_by_me` only the presence of the parameter counts, not its value.
        // The user of the tests is u1.
        if (query.hasQueryItem("mine") && task.value("assignee_id").toString() != "u1") {
            continue;
        }
        if (query.hasQueryItem("created_by_me") && task.value("created_by").toString() != "u1") {
            continue;
        }
        if (query.hasQueryItem("board_status") &&
            task.value("board_status").toString() != query.queryItemValue("board_status")) {
            continue;
        }
        if (query.hasQueryItem("search") &&
            !task.value("title").toString().contains(query.queryItemValue("search"))) {
            continue;
        }
        matching.append(task);
    }
    // `per_page` is the divisor below, so the query has to carry a number above zero. A missing
    // page reads as 0 and becomes page 1.
    const int perPage = query.queryItemValue("per_page").toInt();
    const int page = std::max(1, query.queryItemValue("page").toInt());
    const int total = int(matching.size());
    // Rounds up: 70 rows at 30 give (70 + 29) / 30 = 3. An empty result still has one page.
    const int lastPage = std::max(1, (total + perPage - 1) / perPage);
    QJsonArray rows;
    // Page 3 of those 70 rows runs from index 60 up to 70, so it has ten rows. A page past the end
    // starts beyond `total` and comes back empty.
    for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i) {
        rows.append(matching.at(i));
    }
    return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                {"meta", QJsonObject{{"current_page", page},
                                                                     {"last_page", lastPage},
                                                                     {"per_page", perPage},
                                                                     {"total", total}}}});
}

FakeHttpReply TaskWorld::write(const FakeHttpRequest& request, const QString& lane, bool complete) {
    // Checked before the lookup, so a refused write changes nothing. The message is used up here,
    // and the next write goes through.
    if (refuseWrite) {
        const QString message = *std::exchange(refuseWrite, std::nullopt);
        return FakeHttpReply::json(422, QJsonObject{{"message", message}});
    }
    QJsonObject* task = find(request.param("id"));
    if (!task) {
        return FakeHttpReply::json(404, QJsonObject{{"message", "No such task"}});
    }
    // Stored in the world's own task, so later lists filter by the new lane. A task without
    // `round` counts as 1: its first write stores 2, the next 3.
    task->insert("board_status", lane);
    if (complete) {
        task->insert("status", "completed");
    }
    // The server's copy differs from any optimistic one in a field the client never sets.
    task->insert("round", task->value("round").toInt(1) + 1);
    return FakeHttpReply::json(200, QJsonObject{{"data", *task}});
}

// The initialiser uses `h` for both the service and the clock, so `h` has to be constructed before
// `container`.
TaskStateHarness::TaskStateHarness()
    : container({taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepositoryImpl>(
                    std::make_shared<TaskRemoteDatasource>(*h.service)))},
                &h.time) {
}

bool TaskStateHarness::settle(const std::function<bool()>& done) {
    const bool reached = spinUntil(done);
    // This condition never holds, so the loop runs on to its limit of 20. An unwanted extra
    // request or rebuild can show up in that time, but the result tells only whether `done` was
    // reached.
    spinUntil([] { return false; }, 20);
    return reached;
}

void TaskStateHarness::letGo(ProviderSubscription& subscription) {
    subscription.close();
    // Lets work that is due now run without moving the clock on, so a test can check right
    // afterwards that the provider is gone.
    h.time.advance(0);
}

QStringList idsOf(const TaskRows& rows) {
    // Keeps order and repeats, so a comparison also catches a row listed twice or out of place.
    QStringList ids;
    for (const Task& row : rows) {
        ids << row.id;
    }
    return ids;
}
