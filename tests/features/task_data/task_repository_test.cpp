/*
 * Runs the task repository against a fake HTTP backend and checks both ends: the request that
 * arrives there, and the result, error text and log lines that come back. A test registers replies
 * on the fixture's backend, runs the operation's coroutine to its end and then looks at what was
 * recorded; a log capture has to be in place before the operation starts. Tables drive much of
 * this, with a new fixture per row so that requests and replies do not carry over. The last test
 * obtains the repository through its provider instead.
 */
#include "api_harness.h"
#include "task_data_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "pinned_local_zone.h"
#include "shared/env.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

namespace {

using Lane = WorkRequestBoardStatus;

// The harness's service under the repository, as the app wires them.
struct RepositoryFixture {
    // Declared before the repository, whose initializer uses its service. Members are built in
    // this order and destroyed in reverse, so the repository is gone before the harness is.
    ApiHarness h;
    TaskRepositoryImpl repository{std::make_shared<TaskRemoteDatasource>(*h.service)};
};

// Results of different types reduced to one shape, which lets a single table hold operations that
// return a page, a summary or a task.
struct Outcome {
    bool success = false;
    QString error;
};

// Takes over the coroutine and drives it with runTask, so the operation has ended when this
// returns.
template <class T> Outcome outcomeOf(QCoro::Task<Result<T>> task) {
    const auto result = runTask(std::move(task));
    // An empty result means the coroutine did not end. The failure is recorded here, and the
    // caller gets an unsuccessful outcome with an empty error text.
    if (!result) {
        ADD_FAILURE() << "the operation did not finish";
        return {};
    }
    // A result without an error gives an empty text.
    return {result->isSuccess(), result->error().value_or(QString())};
}

using Operation = std::function<Outcome(TaskRepository&)>;

QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// Decoding turns the percent-encoded values back into readable text, such as "toner & ink".
// Sorting frees the expected lists from the order of sending, and a parameter sent twice would
// still appear twice.
QStringList sortedQuery(const FakeHttpRequest& request) {
    QStringList items;
    for (const auto& [key, value] : request.query.queryItems(QUrl::FullyDecoded)) {
        items.append(key + QLatin1Char('=') + value);
    }
    items.sort();
    return items;
}

// Unlike the query items, the parts stay in the order they were sent, so the expected lists fix
// that order too.
QStringList partsOf(const FakeHttpRequest& request) {
    QStringList parts;
    for (const FakeHttpPart& part : request.multipartParts()) {
        parts.append(part.name + QLatin1Char('=') + QString::fromUtf8(part.body));
    }
    return parts;
}

// Leaves out what other parts of the program log during the same operation, so a test can demand
// an exact list of lines.
QStringList taskLogLines(const DevLogCapture& log) {
    QStringList lines;
    for (const QString& line : log.lines) {
        if (line.startsWith(QLatin1String("TaskRemoteDatasource: "))) {
            lines.append(line);
        }
    }
    return lines;
}

// A list reply of `count` elements: task rows, except the positions in `texts`.
QJsonObject listReply(int count, QList<int> texts = {}) {
    // Tasks are copies of one row, told apart by an id made from their position plus one. A text
    // uses up its position: listReply(3, {1}) holds task-1, the text "row 1" and task-3.
    const QJsonObject row = taskFixture(QStringLiteral("task_row.json")).toObject();
    QJsonArray data;
    for (int i = 0; i < count; ++i) {
        if (texts.contains(i)) {
            data.append(QStringLiteral("row %1").arg(i));
            continue;
        }
        QJsonObject task = row;
        task.insert("id", QStringLiteral("task-%1").arg(i + 1));
        data.append(task);
    }
    return {{"data", data}};
}

// The dates carry a time of day, 08:00 and 23:30, but the request is expected to hold just the
// dates, 2026-01-05 and 2026-01-31.
TaskQuery everyFilter() {
    TaskQuery query;
    query.scope = TaskScope::createdByMe;
    query.boardStatus = Lane::pending;
    query.search = QStringLiteral("toner & ink");
    query.createdBy = QStringLiteral("u-3");
    query.assigneeId = QStringLiteral("u-7");
    query.priority = TaskPriority::high;
    query.createdFrom = QDateTime(QDate(2026, 1, 5), QTime(8, 0));
    query.createdTo = QDateTime(QDate(2026, 1, 31), QTime(23, 30));
    query.lanes = {TaskLane::external};
    query.page = 2;
    return query;
}

TEST(TaskRepository, EachOperationSendsItsRequestAndLogsItsSuccess) {
    // Pinned before the local times below are built. The due date of 16:00 in Yangon, UTC+6:30,
    // must leave as 09:30:00 in UTC, whereas the creation filters keep their calendar dates.
    PinnedLocalZone zone("Asia/Yangon");
    const QJsonValue taskReply = taskFixture(QStringLiteral("task_reply.json"));
    CreateQuickTaskRequest full{QStringLiteral("Buy toner"),
                                QStringLiteral("Two black"),
                                TaskPriority::urgent,
                                QDateTime(QDate(2026, 3, 1), QTime(16, 0)),
                                {QStringLiteral("u-7"), QStringLiteral("u-9")}};
    // The empty description is still sent as an empty part, while the absent due date and the
    // empty assignee list add no part.
    CreateQuickTaskRequest bare{
        QStringLiteral("Call the landlord"), QString(), TaskPriority::medium, std::nullopt, {}};
    // A row holds the operation together with the whole trace it should leave: method, path,
    // query, body parts and the one log line.
    struct Case {
        const char* what;
        Operation run;
        QByteArray method;
        QString path;
        QStringList query;
        QStringList parts;
        QString logLine;
    } const cases[] = {
        {"tasks with every filter",
         [](TaskRepository& r) { return outcomeOf(r.getTasks(everyFilter())); },
         "GET",
         "/tasks",
         {"assignee_id=u-7", "board_status=pending", "created_by=u-3", "created_by_me=1",
          "created_from=2026-01-05", "created_to=2026-01-31", "lane[]=external", "page=2",
          "per_page=30", "priority=high", "search=toner & ink"},
         {},
         "Tasks fetched: 30 (page 2)"},
        {"summary",
         [](TaskRepository& r) { return outcomeOf(r.getSummary()); },
         "GET",
         "/tasks/summary",
         {"include_undated=1"},
         {},
         "Summary fetched: 2/5"},
        {"one task",
         [](TaskRepository& r) { return outcomeOf(r.getTask(QStringLiteral("task-41"))); },
         "GET",
         "/tasks/task-41",
         {},
         {},
         "Task fetched: TSK-0041"},
        {"a quick task with everything",
         [full](TaskRepository& r) { return outcomeOf(r.createQuickTask(full)); },
         "POST",
         "/tasks",
         {},
         {"title=Buy toner", "description=Two black", "priority=urgent",
          "due_date=2026-03-01 09:30:00", "assignee_ids[0]=u-7", "assignee_ids[1]=u-9"},
         "Quick task created: Buy toner"},
        {"a quick task without due date and assignees",
         [bare](TaskRepository& r) { return outcomeOf(r.createQuickTask(bare)); },
         "POST",
         "/tasks",
         {},
         {"title=Call the landlord", "description=", "priority=medium"},
         "Quick task created: Call the landlord"},
        {"a move with a remark",
         [](TaskRepository& r) {
             return outcomeOf(r.changeStatus(QStringLiteral("task-41"), Lane::rejected,
                                             QStringLiteral("Duplicate of TSK-0040")));
         },
         "POST",
         "/tasks/task-41/status",
         {},
         {"status=rejected", "remark=Duplicate of TSK-0040"},
         "Task status changed: TSK-0041 → rejected"},
        {"a move with an empty remark",
         [](TaskRepository& r) {
             // An empty remark is still a remark and is sent as an empty part; the next row leaves
             // the argument out and sends no such part.
             return outcomeOf(r.changeStatus(QStringLiteral("task-41"), Lane::ongoing, QString()));
         },
         "POST",
         "/tasks/task-41/status",
         {},
         {"status=ongoing", "remark="},
         "Task status changed: TSK-0041 → ongoing"},
        {"a move without remark",
         [](TaskRepository& r) {
             return outcomeOf(r.changeStatus(QStringLiteral("task-41"), Lane::completed));
         },
         "POST",
         "/tasks/task-41/status",
         {},
         {"status=completed"},
         "Task status changed: TSK-0041 → completed"},
        {"complete with a note",
         [](TaskRepository& r) {
             return outcomeOf(
                 r.complete(QStringLiteral("task-41"), QStringLiteral("Receipt attached")));
         },
         "POST",
         "/tasks/task-41/complete",
         {},
         {"note=Receipt attached"},
         "Task completed: TSK-0041"},
        {"complete with a note of blanks",
         [](TaskRepository& r) {
             // Blanks are not trimmed and count as a note, unlike an empty text, which sends no
             // body at all.
             return outcomeOf(r.complete(QStringLiteral("task-41"), QStringLiteral("   ")));
         },
         "POST",
         "/tasks/task-41/complete",
         {},
         {"note=   "},
         "Task completed: TSK-0041"},
        {"force-complete",
         [](TaskRepository& r) { return outcomeOf(r.forceComplete(QStringLiteral("task-41"))); },
         "POST",
         "/tasks/task-41/force-complete",
         {},
         {},
         "Task force-completed: TSK-0041"},
    };
    for (const Case& c : cases) {
        // A new backend per row, so the single request counted below belongs to this operation.
        RepositoryFixture f;
        // The same replies are registered for every row, and the checks on path and method tell
        // which one was used. The 30 rows here are the 30 in the expected log line.
        f.h.backend.onJson("GET", "/tasks", 200, listReply(30));
        f.h.backend.onJson("GET", "/tasks/summary", 200, taskFixture("summary.json"));
        f.h.backend.onJson("GET", "/tasks/task-41", 200, taskReply);
        // The reply carries no task, yet creating succeeds, so the title in the log line comes
        // from the request.
        f.h.backend.onJson("POST", "/tasks", 201, QJsonObject{{"message", "Created"}});
        for (const char* action : {"/status", "/complete", "/force-complete"}) {
            f.h.backend.onJson("POST", QStringLiteral("/tasks/task-41") + QLatin1String(action),
                               200, taskReply);
        }
        // Starts before the operation, as its log line is written while it runs.
        DevLogCapture log;
        const Outcome outcome = c.run(f.repository);
        EXPECT_TRUE(outcome.success) << c.what << ": " << outcome.error.toStdString();
        const auto requests = f.h.backend.requestsTo(c.path, c.method);
        // Exactly one request: a repeated one would fail here, and the checks below index the
        // first.
        ASSERT_EQ(requests.size(), 1) << c.what;
        EXPECT_EQ(sortedQuery(requests[0]), c.query) << c.what;
        EXPECT_EQ(partsOf(requests[0]), c.parts) << c.what;
        EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token)) << c.what;
        // Comparing the whole list also rules out a second line from the datasource.
        EXPECT_EQ(taskLogLines(log),
                  QStringList{QStringLiteral("TaskRemoteDatasource: ") + c.logLine})
            << c.what;
    }
}

TEST(TaskRepository, CompleteWithoutANoteSendsNoBodyAtAll) {
    // No note and an empty note must look the same to the server.
    const std::optional<QString> notes[] = {std::nullopt, QString()};
    for (const std::optional<QString>& note : notes) {
        RepositoryFixture f;
        f.h.backend.onJson("POST", "/tasks/task-41/complete", 200, taskFixture("task_reply.json"));
        f.h.backend.onJson("POST", "/tasks/task-41/force-complete", 200,
                           taskFixture("task_reply.json"));
        const auto completed = runTask(f.repository.complete(QStringLiteral("task-41"), note));
        ASSERT_TRUE(completed && completed->isSuccess());
        // The completed task comes from the reply, so the caller gets its new status without a
        // further request.
        EXPECT_EQ(completed->data()->status, TaskStatus::completed);
        ASSERT_TRUE(runTask(f.repository.forceComplete(QStringLiteral("task-41")))->isSuccess());
        for (const char* path : {"/tasks/task-41/complete", "/tasks/task-41/force-complete"}) {
            const auto requests = f.h.backend.requestsTo(QString::fromLatin1(path), "POST");
            ASSERT_EQ(requests.size(), 1) << path;
            // With nothing to send, the request must not turn into an empty multipart form: no
            // body, no multipart type and a declared length of 0.
            EXPECT_TRUE(requests[0].body.isEmpty()) << path;
            EXPECT_FALSE(requests[0].header("Content-Type").startsWith("multipart/")) << path;
            EXPECT_EQ(requests[0].header("Content-Length"), "0") << path;
        }
    }
}

TEST(TaskRepository, ListPagesCountElementsBeforeSkippingAndFollowTheServersPaging) {
    // Without meta, the number of elements decides: 30 fill a page, so a second page is assumed,
    // while 29 make it the last. Elements count before texts are skipped; counting the 28 kept
    // rows instead would end the paging too early. When the server sends meta, its numbers win: 95
    // tasks at 30 per page make 4 pages, although this reply holds 2 rows.
    struct Case {
        const char* what;
        QJsonValue body;
        qsizetype rows;
        bool hasNext;
        PageMeta meta;
    } const cases[] = {
        {"30 elements without meta", listReply(30), 30, true, {1, 2, 30, 30}},
        {"29 elements without meta", listReply(29), 29, false, {1, 1, 30, 29}},
        {"30 elements of which 2 are texts", listReply(30, {4, 17}), 28, true, {1, 2, 30, 30}},
        {"the server's meta decides", taskFixture("page_with_meta.json"), 2, true, {2, 4, 30, 95}},
        {"a null next link ends a full page",
         [] {
             // A null next link ends the paging even though 30 elements would otherwise promise
             // more. The numbers stay as for a full page; the extra false in the expected meta
             // marks the difference.
             QJsonObject body = listReply(30);
             body.insert("links", QJsonObject{{"next", QJsonValue::Null}});
             return QJsonValue(body);
         }(),
         30,
         false,
         {1, 2, 30, 30, false}},
        {"a body that is a list is no page",
         QJsonArray{QJsonObject{{"id", "task-1"}}},
         0,
         false,
         {1, 1, 30, 0}},
        {"data that is an object is no page",
         QJsonObject{{"data", QJsonObject{{"id", "task-1"}}}},
         0,
         false,
         {1, 1, 30, 0}},
    };
    for (const Case& c : cases) {
        RepositoryFixture f;
        f.h.backend.onJson("GET", "/tasks", 200, c.body);
        DevLogCapture log;
        // A default query asks for page 1, which is the page named in the expected log line.
        const auto result = runTask(f.repository.getTasks(TaskQuery{}));
        ASSERT_TRUE(result && result->isSuccess()) << c.what;
        const PaginatedTasks page = *result->data();
        EXPECT_EQ(page.items.size(), c.rows) << c.what;
        EXPECT_EQ(page.meta.hasNextPage(), c.hasNext) << c.what;
        EXPECT_EQ(page.meta, c.meta) << c.what;
        // The log counts the tasks kept, not the elements received: 28 for the list with two
        // texts.
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("TaskRemoteDatasource: Tasks fetched: %1 (page 1)").arg(c.rows)))
            << c.what;
    }
    // The order of the server is kept.
    RepositoryFixture f;
    // The text in the middle leaves a gap, so the ids show both that it was skipped and that the
    // others kept their order.
    f.h.backend.onJson("GET", "/tasks", 200, listReply(3, {1}));
    const PaginatedTasks page = *runTask(f.repository.getTasks(TaskQuery{}))->data();
    ASSERT_EQ(page.items.size(), 2);
    EXPECT_EQ(page.items[0].id, QStringLiteral("task-1"));
    EXPECT_EQ(page.items[1].id, QStringLiteral("task-3"));
}

// Counts in the wrong place are not an error: a summary under data, or a body that is a list,
// succeeds with the default summary.
TEST(TaskRepository, SummaryIsReadFromTheTopLevelOfTheReply) {
    struct Case {
        const char* what;
        QJsonValue body;
        TaskSummary expected;
    } const cases[] = {
        {"counts at the top level", taskFixture("summary.json"), {5, 2, 3, std::nullopt}},
        {"the same counts under data", taskFixture("summary_in_data.json"), {}},
        {"a body that is a list", QJsonArray{5, 2, 3}, {}},
    };
    for (const Case& c : cases) {
        RepositoryFixture f;
        f.h.backend.onJson("GET", "/tasks/summary", 200, c.body);
        const auto result = runTask(f.repository.getSummary());
        ASSERT_TRUE(result && result->isSuccess()) << c.what;
        EXPECT_EQ(*result->data(), c.expected) << c.what;
    }
}

TEST(TaskRepository, ATaskReplyWithoutATaskFailsToFetch) {
    // Each body arrives with status 200, so the failure must come from looking for a task under
    // data, not from the status.
    const QJsonValue bodies[] = {
        QJsonObject{{"message", "ok"}},
        QJsonObject{{"data", QJsonObject()}},
        QJsonObject{{"data", QJsonObject{{"id", ""}, {"title", "Ghost"}}}},
        QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "task-41"}}}}},
        QJsonArray(),
    };
    for (qsizetype i = 0; i < qsizetype(std::size(bodies)); ++i) {
        const QJsonValue& body = bodies[i];
        RepositoryFixture f;
        f.h.backend.onJson("GET", "/tasks/task-41", 200, body);
        DevLogCapture log;
        const Outcome outcome = outcomeOf(f.repository.getTask(QStringLiteral("task-41")));
        EXPECT_FALSE(outcome.success) << "body " << i;
        // The caller gets the short text; the reason in parentheses goes to the log alone.
        EXPECT_EQ(outcome.error, QStringLiteral("Failed to fetch task")) << "body " << i;
        EXPECT_EQ(taskLogLines(log),
                  QStringList{QStringLiteral("TaskRemoteDatasource: Fetch task error: Failed to "
                                             "fetch task (no task in the reply)")});
    }
    // The writes read what they get: the change happened on the server.
    RepositoryFixture f;
    // A write accepts a reply without a task, as reporting a failure could lead the user to repeat
    // a change already made. What comes back is a task with an empty id and no board status, which
    // callers must be ready for.
    f.h.backend.onJson("POST", "/tasks/task-41/complete", 200, QJsonObject{{"message", "ok"}});
    const auto completed = runTask(f.repository.complete(QStringLiteral("task-41")));
    ASSERT_TRUE(completed && completed->isSuccess());
    EXPECT_TRUE(completed->data()->id.isEmpty());
    EXPECT_EQ(completed->data()->boardStatus, std::nullopt);
}

TEST(TaskRepository, RefusedStatusesGiveEachOperationsTextAndErrorsTheHandlersText) {
    // refused is the error for a status that the operation does not accept but that raises no
    // error; caughtLine begins the log line written when one is raised. Force-complete has
    // unexpected_error as its refusal where the others have a sentence.
    struct Op {
        const char* what;
        QByteArray method;
        QString path;
        Operation run;
        QString refused;
        QString caughtLine;
    } const ops[] = {
        {"tasks", "GET", "/tasks",
         [](TaskRepository& r) { return outcomeOf(r.getTasks(TaskQuery{})); },
         "Failed to fetch tasks", "Fetch tasks error: "},
        {"summary", "GET", "/tasks/summary",
         [](TaskRepository& r) { return outcomeOf(r.getSummary()); }, "Failed to fetch summary",
         "Fetch summary error: "},
        {"task", "GET", "/tasks/t-1",
         [](TaskRepository& r) { return outcomeOf(r.getTask(QStringLiteral("t-1"))); },
         "Failed to fetch task", "Fetch task error: "},
        {"quick task", "POST", "/tasks",
         [](TaskRepository& r) {
             // Just the title and description are given; the remaining fields take their defaults.
             return outcomeOf(r.createQuickTask({QStringLiteral("Title"), QString()}));
         },
         "Failed to create task", "Create quick task error: "},
        {"status", "POST", "/tasks/t-1/status",
         [](TaskRepository& r) {
             return outcomeOf(r.changeStatus(QStringLiteral("t-1"), Lane::ongoing));
         },
         "Failed to change task status", "Change task status error: "},
        {"complete", "POST", "/tasks/t-1/complete",
         [](TaskRepository& r) { return outcomeOf(r.complete(QStringLiteral("t-1"))); },
         "Failed to complete task", "Complete task error: "},
        {"force-complete", "POST", "/tasks/t-1/force-complete",
         [](TaskRepository& r) { return outcomeOf(r.forceComplete(QStringLiteral("t-1"))); },
         "unexpected_error", "Force complete task error: "},
    };
    // 202 and 204 are success codes, but no operation here accepts them, even when a task is in
    // the body. For the errors the server's message is preferred, cut before "(and 2 more
    // errors)"; a missing or blank message falls back to the handler's text for that status.
    struct Reply {
        const char* what;
        int status;
        QJsonValue body;
        // Empty: the operation's own text.
        QString message;
        // Whether the failure is expected to pass through the error handling, which writes one log
        // line.
        bool logged;
    } const replies[] = {
        {"202", 202, QJsonObject{{"data", QJsonObject{{"id", "t-1"}}}}, {}, false},
        {"204", 204, QJsonValue(), {}, false},
        {"500 with a message", 500,
         QJsonObject{{"message", "Database is down (and 2 more errors)"}},
         QStringLiteral("Database is down"), true},
        {"500 without message", 500, QJsonObject(),
         QString::fromLatin1(ExceptionHandler::serverError), true},
        {"404", 404, QJsonObject{{"message", "  "}},
         QString::fromLatin1(ExceptionHandler::notFound), true},
    };
    // Every operation meets every reply: 7 times 5 gives 35 runs, each with its own fixture.
    for (const Op& op : ops) {
        for (const Reply& reply : replies) {
            RepositoryFixture f;
            f.h.backend.onJson(op.method, op.path, reply.status, reply.body);
            DevLogCapture log;
            const Outcome outcome = op.run(f.repository);
            // For example, a 204 to the summary gives "Failed to fetch summary", while a 404 gives
            // the handler's not-found text whichever operation ran.
            const QString expected = reply.message.isEmpty() ? op.refused : reply.message;
            EXPECT_FALSE(outcome.success) << op.what << " " << reply.what;
            EXPECT_EQ(outcome.error, expected) << op.what << " " << reply.what;
            const QStringList lines = taskLogLines(log);
            if (reply.logged) {
                // Ends the test if the count is off, since the checks below read lines[0].
                ASSERT_EQ(lines.size(), 1) << op.what << " " << reply.what;
                EXPECT_TRUE(
                    lines[0].startsWith(QStringLiteral("TaskRemoteDatasource: ") + op.caughtLine))
                    << lines[0].toStdString();
                // The line ends with the same text the caller receives, so the log and the error
                // can be matched.
                EXPECT_TRUE(lines[0].endsWith(expected)) << lines[0].toStdString();
            } else {
                // A refused status leaves no trace in the datasource's log, neither an error nor a
                // success line.
                EXPECT_TRUE(lines.isEmpty()) << op.what << " " << reply.what;
            }
        }
    }
}

// Uses the table that the model test uses, to show what a JsonShapeError becomes on its way out of
// the repository: a failed result with the generic text, not an exception.
TEST(TaskRepository, WrongJsonTypesFailTheWholeReplyWithTheGenericText) {
    const QJsonArray cases = taskFixture(QStringLiteral("strict_keys.json")).toArray();
    const QJsonObject good = taskFixture(QStringLiteral("task_row.json")).toObject();
    for (const QJsonValue& value : cases) {
        const QJsonObject c = value.toObject();
        const std::string what = c.value("case").toString().toStdString();
        RepositoryFixture f;
        // A good row stands beside the bad one. A text among the rows is skipped, but a task with
        // a wrongly typed field fails the whole page, the good row included.
        f.h.backend.onJson("GET", "/tasks", 200,
                           QJsonObject{{"data", QJsonArray{good, c.value("task")}}});
        f.h.backend.onJson("GET", "/tasks/t-1", 200, QJsonObject{{"data", c.value("task")}});
        // A write tolerates a reply without a task, but not one whose task has the wrong types.
        f.h.backend.onJson("POST", "/tasks/t-1/status", 200,
                           QJsonObject{{"data", c.value("task")}});
        DevLogCapture log;
        EXPECT_EQ(outcomeOf(f.repository.getTasks(TaskQuery{})).error, generic()) << what;
        EXPECT_EQ(outcomeOf(f.repository.getTask(QStringLiteral("t-1"))).error, generic()) << what;
        EXPECT_EQ(outcomeOf(f.repository.changeStatus(QStringLiteral("t-1"), Lane::ongoing)).error,
                  generic())
            << what;
        // Three operations share this capture, so the line is looked for among the others instead
        // of comparing the whole list.
        EXPECT_TRUE(log.lines.contains(QStringLiteral("TaskRemoteDatasource: Fetch tasks error: ") +
                                       generic()))
            << what;
    }
    // A summary number sent as text fails it too.
    RepositoryFixture f;
    // The number must be a JSON number: the text "5" is not converted.
    f.h.backend.onJson("GET", "/tasks/summary", 200, QJsonObject{{"total", "5"}});
    EXPECT_EQ(outcomeOf(f.repository.getSummary()).error, generic());
}

// An id becomes a segment of the path. An empty one would address the list, and ".." would step
// out of /tasks, so both must fail before anything is sent.
TEST(TaskRepository, AnIdThatNamesNoTaskFailsWithoutARequest) {
    RepositoryFixture f;
    EXPECT_EQ(outcomeOf(f.repository.getTask(QString())).error, generic());
    EXPECT_EQ(outcomeOf(f.repository.complete(QStringLiteral(".."))).error, generic());
    // The error text alone could also come from a failed request; this shows that none reached the
    // backend.
    EXPECT_TRUE(f.h.backend.requests().isEmpty());
}

TEST(TaskRepositoryProvider, OneRepositoryOutlivesItsReadersAndNeedsTheApiAddress) {
    RepositoryFixture f;
    // Set before the provider is first read, because the repository is built then and needs the
    // address. The fixture's backend stands in for the server.
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), f.h.url(QString()));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"),
                               QString::fromLatin1(ApiHarness::apiKey));
    {
        // Runs on the harness's clock, which the test moves by hand. The inner scope ends the
        // container before the address is changed below.
        ProviderContainer container(&f.h.time);
        std::shared_ptr<TaskRepository> first;
        ProviderSubscription reading = container.listen(
            taskRepositoryProvider, [](const std::shared_ptr<TaskRepository>&) {}, false);
        first = container.read(taskRepositoryProvider);
        ASSERT_TRUE(first);
        // From here on no subscription reads the provider. The pointer in first keeps the object
        // itself alive, so what follows asks about the container's entry, not the object's
        // lifetime.
        reading.close();
        // Moves time on, so that a disposal put off until after the last reader left would have
        // had its chance.
        f.h.time.advance(60'000);
        // Kept alive: still there with nothing reading it, and the same one on the next read.
        EXPECT_TRUE(container.exists(taskRepositoryProvider));
        // Because first still owns the object, its address cannot have been reused, and equal
        // pointers do mean the same repository.
        EXPECT_EQ(container.read(taskRepositoryProvider), first);
    }
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QString());
    // A new container is needed, as one that has already built the repository would hand out the
    // same one again.
    ProviderContainer bare;
    EXPECT_THROW(bare.read(taskRepositoryProvider), std::logic_error);
    // The overrides are set through static calls and do not end with the fixture, so they are
    // removed before other tests run.
    Env::clearOverridesForTesting();
}

} // namespace
