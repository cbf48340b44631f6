/*
 * Exercises the app's task and comment repositories against a seeded DevTaskWorld and compares the
 * answers with the tasks held there. Tests pick a seeded task by a predicate, act on it through a
 * repository, or by a raw form post where a page sends one, and then read the task or list again.
 * Since the world is live, ids and counts needed from before a call are copied first. The tests
 * cover filters and paging, nested details, status rules, creation and edits.
 */
#include "api_harness.h"

#include "base_repositories/api/http_form_data.h"
#include "base_repositories/api/http_request_error.h"
#include "dev_accounts.h"
#include "dev_task_world.h"
#include "dev_world.h"
#include "features/request_ticket/data/datasources/record_comment_remote_datasource.h"
#include "features/request_ticket/data/repositories/record_comment_repository_impl.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"
#include "test_dirs.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace {

using WorldTask = DevTaskWorld::Task;

// The seeded world with Shwe Pyi's owner signed in; the app's own task client.
struct TaskContractWorld {
    TaskContractWorld() {
        seedWorld(h.backend);
        DevAccounts& accounts = DevAccounts::of(h.backend);
        DevAccounts::User* user =
            accounts.userWith({QStringLiteral("email"), "aungminthu@shwepyitrading.com.mm"});
        EXPECT_NE(user, nullptr);
        if (user) {
            h.tokens->setToken(accounts.signIn(*user, QStringLiteral("task-device"),
                                               QStringLiteral("desktop"), QStringLiteral("Desk")));
        }
    }

    // Gives the backend's live tasks, against which the clients' answers are judged. Each fixture
    // has its own harness, so one test's changes do not reach the next.
    DevTaskWorld& world() { return DevTaskWorld::of(h.backend); }

    // Reads one page of a task list. On failure the error text is recorded and an empty page
    // returned, so the checks that follow run on zero rows.
    PaginatedTasks page(const TaskQuery& query) {
        auto result = runTask(repository.getTasks(query));
        EXPECT_TRUE(result && result->isSuccess())
            << (result ? result->error().value_or(QString()).toStdString() : std::string());
        return result && result->isSuccess() ? *result->data() : PaginatedTasks{};
    }

    // Asks the server for the task again, so a test can tell a stored change from one that was
    // just echoed in a reply.
    Task detail(const QString& id) {
        auto result = runTask(repository.getTask(id));
        EXPECT_TRUE(result && result->isSuccess());
        return result && result->isSuccess() ? *result->data() : Task{};
    }

    // The first seeded task that `match` picks.
    const WorldTask& seeded(const std::function<bool(const WorldTask&)>& match) {
        // The result refers to the live task and is no snapshot: a status or history size read
        // after a call is already the new one.
        for (const WorldTask& t : world().tasks()) {
            if (match(t)) {
                return t;
            }
        }
        ADD_FAILURE() << "no seeded task fits";
        // The failure is recorded first; the first task just gives the reference something to
        // point at while the test goes on.
        return world().tasks().first();
    }

    // Counts in the world directly, without the server's filters, so it can serve as the expected
    // number for a filtered query.
    qsizetype count(const std::function<bool(const WorldTask&)>& match) {
        return std::count_if(world().tasks().begin(), world().tasks().end(), match);
    }

    TestDirs dirs;
    ApiHarness h;
    // The data sources take h.service, so h has to be declared above both repositories.
    TaskRepositoryImpl repository{std::make_shared<TaskRemoteDatasource>(*h.service)};
    RecordCommentRepositoryImpl comments{
        std::make_shared<RecordCommentRemoteDatasource>(*h.service)};
};

// The signed-in user's id, kept as a string because the world compares ids as text.
const QString kMe = QStringLiteral("1");

// A task can have status open and still sit in the rejected lane of the board; such a task is not
// counted as open here.
bool open(const WorldTask& t) {
    return t.status == QLatin1String("open") && t.boardStatus != QLatin1String("rejected");
}

// True when no task names this one as its parent. It scans the whole list for each call, which the
// small number of calls here allows.
bool leaf(const DevTaskWorld& world, const WorldTask& t) {
    return std::none_of(world.tasks().begin(), world.tasks().end(),
                        [&](const WorldTask& other) { return other.parentId == t.id; });
}

} // namespace

TEST(DevTaskContract, EachFilterOfTheQueryReachesTheServerAndPicksItsTasks) {
    TaskContractWorld world;
    // A window 20 days wide that ended 20 days ago, so recent tasks fall outside it and the date
    // filter has something to leave out.
    const QDateTime from = QDateTime::currentDateTime().addDays(-40);
    const QDateTime to = QDateTime::currentDateTime().addDays(-20);
    struct Case {
        const char* name;
        TaskQuery query;
        std::function<bool(const WorldTask&)> picks;
    };
    // Both helpers take the query by value and set the scope last, so a case can name just the
    // field it is about.
    auto mine = [](TaskQuery q) {
        q.scope = TaskScope::mine;
        return q;
    };
    auto createdByMe = [](TaskQuery q) {
        q.scope = TaskScope::createdByMe;
        return q;
    };
    // Each row pairs a query with a predicate that says in plain terms which seeded tasks it
    // should pick. Asking for both lanes has to give the same tasks as asking for none, so its
    // predicate does not mention the lane.
    const Case cases[] = {
        {"mine", mine({}), [](const WorldTask& t) { return t.assigneeId == kMe; }},
        {"created by me", createdByMe({}), [](const WorldTask& t) { return t.createdBy == kMe; }},
        {"todo lane", mine({.boardStatus = WorkRequestBoardStatus::todo}),
         [](const WorldTask& t) { return t.assigneeId == kMe && t.boardStatus == "todo"; }},
        {"search", mine({.search = QStringLiteral("CEMENT")}),
         [](const WorldTask& t) {
             // The query is in capitals and the comparison ignores case, so a server that matched
             // case exactly would return too few tasks.
             return t.assigneeId == kMe && (t.title.contains("cement", Qt::CaseInsensitive) ||
                                            t.description.contains("cement", Qt::CaseInsensitive));
         }},
        {"creator", mine({.createdBy = QStringLiteral("101")}),
         [](const WorldTask& t) { return t.assigneeId == kMe && t.createdBy == "101"; }},
        {"assignee of created by me", createdByMe({.assigneeId = QStringLiteral("105")}),
         [](const WorldTask& t) { return t.createdBy == kMe && t.assigneeId == "105"; }},
        // Not sent for mine: every task of the user.
        {"assignee of mine", mine({.assigneeId = QStringLiteral("105")}),
         [](const WorldTask& t) { return t.assigneeId == kMe; }},
        {"priority", mine({.priority = TaskPriority::urgent}),
         [](const WorldTask& t) { return t.assigneeId == kMe && t.priority == "urgent"; }},
        {"creation dates", mine({.createdFrom = from, .createdTo = to}),
         [&](const WorldTask& t) {
             // Compares whole days with both ends included, so a task created early on the first
             // day or late on the last one still counts.
             const QDate day = t.createdAt.toUTC().date();
             return t.assigneeId == kMe && day >= from.date() && day <= to.date();
         }},
        {"external lane", mine({.lanes = {TaskLane::external}}),
         [](const WorldTask& t) { return t.assigneeId == kMe && t.lane == "external"; }},
        {"both lanes", createdByMe({.lanes = {TaskLane::internal, TaskLane::external}}),
         [](const WorldTask& t) { return t.createdBy == kMe; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype expected = world.count(c.picks);
        // A filter that matches no seeded task would prove nothing, so the case stops here if the
        // seed no longer fits it.
        ASSERT_GT(expected, 0) << "the seed has tasks for this filter";
        const PaginatedTasks first = world.page(c.query);
        // The total covers all pages while the rows cover one. With a page size of 20, for
        // example, 23 matches would give a total of 23, 20 rows and a next page.
        EXPECT_EQ(first.meta.total, expected);
        EXPECT_EQ(first.items.size(), std::min<qsizetype>(expected, TaskQuery::pageSize));
        EXPECT_EQ(first.meta.hasNextPage(), expected > TaskQuery::pageSize);
        for (const Task& row : first.items) {
            // Looks the row up in the world by id, so the predicate judges the stored task and not
            // the client's reading of it.
            const WorldTask* seeded = world.world().task(row.id);
            ASSERT_NE(seeded, nullptr);
            EXPECT_TRUE(c.picks(*seeded)) << row.trackingCode.toStdString();
        }
    }

    // The todo lane of the user's tasks runs onto a second page, and stops there.
    const TaskQuery todo{.boardStatus = WorkRequestBoardStatus::todo};
    // The query names no scope, and the expected count shows that it then means the user's own
    // tasks.
    const PaginatedTasks second = world.page(todo.atPage(2));
    EXPECT_EQ(second.meta.currentPage, 2);
    EXPECT_FALSE(second.meta.hasNextPage());
    // What is left after one full page. This fits a second page that is also the last, so the seed
    // needs more than one page of these tasks and no more than two.
    EXPECT_EQ(second.items.size(), world.count([](const WorldTask& t) {
        return t.assigneeId == kMe && t.boardStatus == "todo";
    }) - TaskQuery::pageSize);
    // Matching counts alone would miss a task shown on both pages, so the ids of the two are
    // compared as well.
    const PaginatedTasks firstTodo = world.page(todo);
    for (const Task& row : second.items) {
        EXPECT_TRUE(std::none_of(firstTodo.items.begin(), firstTodo.items.end(),
                                 [&](const Task& t) { return t.id == row.id; }))
            << "pages do not overlap";
    }
}

TEST(DevTaskContract, RowsReadWithTheirNestedPartsAndTheSummaryCountsTheUsersTasks) {
    TaskContractWorld world;
    const PaginatedTasks mine = world.page({});
    ASSERT_FALSE(mine.items.isEmpty());
    // Starts at 1 because each row is compared with the one before it; equal times are allowed.
    for (qsizetype i = 1; i < mine.items.size(); ++i) {
        EXPECT_GE(mine.items[i - 1].createdAt, mine.items[i].createdAt) << "newest first";
    }

    // A task split for colleagues, whose first part was split again back to the user.
    const Task parent = world.detail(QStringLiteral("5006"));
    EXPECT_EQ(parent.assigneeId, kMe);
    EXPECT_TRUE(parent.groupProgress.has_value());
    // Asserted before the parts are indexed, as a missing one would otherwise be read past the end
    // of the list.
    ASSERT_EQ(parent.subtasks.size(), 2);
    EXPECT_EQ(parent.subtasks[0].source, TaskSource::subtask);
    EXPECT_EQ(parent.subtasks[0].parentId, parent.id);
    // The detail carries parts of parts, so the tree below a task is not cut off after one level.
    ASSERT_EQ(parent.subtasks[0].subtasks.size(), 1);
    EXPECT_EQ(parent.subtasks[0].subtasks[0].assigneeId, kMe);
    EXPECT_FALSE(parent.statusHistory.isEmpty());
    EXPECT_FALSE(parent.history.isEmpty());

    // A task made for a ticket step, and its files.
    const WorldTask& step = world.seeded([](const WorldTask& t) {
        return t.assigneeId == kMe && !t.ticketId.isEmpty() && t.status == "open";
    });
    const Task stepTask = world.detail(step.id);
    // The world's ticket id and step number come back under the client's names workRequestId and
    // workRequestStepNo.
    EXPECT_EQ(stepTask.source, TaskSource::workRequest);
    EXPECT_EQ(stepTask.workRequestId, step.ticketId);
    EXPECT_EQ(stepTask.workRequestStepNo, step.stepNo);
    ASSERT_TRUE(stepTask.sourceTicket.has_value());
    EXPECT_EQ(stepTask.sourceTicket->id, step.ticketId);

    const Task withFiles = world.detail(QStringLiteral("5001"));
    // Three kinds of file in a fixed order: one with a preview, a PDF without one, and a purged
    // file whose entry stays although the file itself is gone.
    ASSERT_EQ(withFiles.attachments.size(), 3);
    EXPECT_TRUE(withFiles.attachments[0].previewUrl.has_value());
    EXPECT_FALSE(withFiles.attachments[0].sizeLabel.isEmpty());
    EXPECT_FALSE(withFiles.attachments[1].previewUrl.has_value()) << "a PDF has no preview";
    ASSERT_TRUE(withFiles.attachments[1].attachment.has_value());
    EXPECT_FALSE(withFiles.attachments[2].attachment.has_value()) << "purged";
    QNetworkAccessManager manager;
    // Fetched with a plain network manager and not the app's client, so the link has to work
    // without the token that the client holds.
    QNetworkReply* reply =
        manager.get(QNetworkRequest(QUrl(withFiles.attachments[1].attachment->fileUrl)));
    // The reply arrives through the event loop, which has to keep running until it is finished.
    spinUntil([reply] { return reply->isFinished(); });
    EXPECT_EQ(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
    // A PDF starts with these bytes, so an error page sent with status 200 would not pass.
    EXPECT_TRUE(reply->readAll().startsWith("%PDF-"));
    reply->deleteLater();

    // The first task's thread: a question answered, and a second comment.
    auto thread =
        runTask(world.comments.getComments({RecordCommentKind::task, QStringLiteral("5001")}));
    ASSERT_TRUE(thread && thread->isSuccess());
    ASSERT_EQ(thread->data()->size(), 2);
    ASSERT_EQ(thread->data()->first().replies.size(), 1);
    EXPECT_EQ(thread->data()->first().replies.first().authorName, "Aung Min Thu");

    auto summary = runTask(world.repository.getSummary());
    ASSERT_TRUE(summary && summary->isSuccess());
    const TaskSummary counts = *summary->data();
    EXPECT_EQ(counts.total, world.count([](const WorldTask& t) { return t.assigneeId == kMe; }));
    // Anything that is not open counts as done, so verified tasks are included beside completed
    // ones.
    EXPECT_EQ(counts.done, world.count([](const WorldTask& t) {
        return t.assigneeId == kMe && t.status != "open";
    }));
    EXPECT_EQ(counts.remaining, counts.total - counts.done);
    EXPECT_GT(counts.done, 0);
    ASSERT_TRUE(counts.nextDueAt.has_value());
    // The next due time lies ahead, so a task that is already overdue must not supply it.
    EXPECT_GT(*counts.nextDueAt, QDateTime::currentDateTime());
}

TEST(DevTaskContract, StatusChangesAndCompletionsChangeTheWorldAsTheRulesSay) {
    TaskContractWorld world;
    const WorldTask& todo = world.seeded([&](const WorldTask& t) {
        // The user is the assignee and not the creator, and the task needs no proof and has no
        // parts, so none of these can get in the way of the plain moves below.
        return t.assigneeId == kMe && t.createdBy != kMe && t.boardStatus == "todo" && open(t) &&
               !t.requiresProof && leaf(world.world(), t);
    });
    const QString todoId = todo.id;
    // Copied now, because the reference above would show the grown history after the first move.
    const qsizetype moves = todo.statusHistory.size();

    auto started = runTask(world.repository.changeStatus(todoId, WorkRequestBoardStatus::ongoing));
    ASSERT_TRUE(started && started->isSuccess());
    EXPECT_EQ(started->data()->boardStatus, WorkRequestBoardStatus::ongoing);
    // One move adds exactly one entry to the status history.
    EXPECT_EQ(started->data()->statusHistory.size(), moves + 1);
    EXPECT_EQ(world.detail(todoId).boardStatus, WorkRequestBoardStatus::ongoing);
    auto back = runTask(world.repository.changeStatus(todoId, WorkRequestBoardStatus::todo));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->error(), "task_status_not_allowed");

    // Completing without proof, where none is needed.
    auto done = runTask(world.repository.complete(todoId));
    ASSERT_TRUE(done && done->isSuccess());
    // Completing sets two fields, the task's status and its lane on the board, and both have to
    // follow.
    EXPECT_EQ(done->data()->status, TaskStatus::completed);
    EXPECT_EQ(done->data()->boardStatus, WorkRequestBoardStatus::completed);

    // A task that needs proof is refused without a note and taken with one.
    const WorldTask& proof = world.seeded([&](const WorldTask& t) {
        // The task completed above cannot be picked again, as open() leaves it out; this one
        // differs by needing proof.
        return t.assigneeId == kMe && t.createdBy != kMe && t.requiresProof && open(t) &&
               leaf(world.world(), t);
    });
    const QString proofId = proof.id;
    auto refused = runTask(world.repository.complete(proofId));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->error(), "proof_required");
    // Read again from the server to show that the refusal left the task open.
    EXPECT_EQ(world.detail(proofId).status, TaskStatus::open);
    // Moving the card to the completed lane is a second way to finish a task, so the proof rule
    // has to hold there too.
    auto moved = runTask(world.repository.changeStatus(proofId, WorkRequestBoardStatus::completed));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->error(), "proof_required") << "nor by a board move";
    // The same task is accepted once a note is given, so the two refusals did not block it for
    // good.
    auto proven = runTask(world.repository.complete(proofId, QStringLiteral("Photos attached")));
    ASSERT_TRUE(proven && proven->isSuccess());
    EXPECT_EQ(proven->data()->status, TaskStatus::completed);

    // Force-complete: the creator of a task given to someone else may; the assignee may not.
    const WorldTask& given = world.seeded([](const WorldTask& t) {
        // Tasks of a ticket step are left out, because even their creator may not force-complete
        // them.
        return t.createdBy == kMe && t.assigneeId != kMe && t.ticketId.isEmpty() && open(t);
    });
    const QString givenId = given.id;
    // The client's own rule is checked beside the server's answer, so a button shown by the one is
    // not refused by the other.
    EXPECT_TRUE(world.detail(givenId).canBeForceCompletedBy(kMe));
    auto forced = runTask(world.repository.forceComplete(givenId));
    ASSERT_TRUE(forced && forced->isSuccess());
    // A forced task ends as verified and not as completed, although its board lane is the
    // completed one.
    EXPECT_EQ(forced->data()->status, TaskStatus::verified);
    EXPECT_EQ(forced->data()->boardStatus, WorkRequestBoardStatus::completed);

    const WorldTask& others = world.seeded([](const WorldTask& t) {
        return t.assigneeId == kMe && t.createdBy != kMe && t.ticketId.isEmpty() && open(t);
    });
    const QString othersId = others.id;
    EXPECT_FALSE(world.detail(othersId).canBeForceCompletedBy(kMe));
    // Sent although the client's rule already says no, so that the server's own refusal is seen.
    auto notYours = runTask(world.repository.forceComplete(othersId));
    ASSERT_TRUE(notYours.has_value());
    EXPECT_EQ(notYours->error(), "task_not_yours_to_verify");
    EXPECT_EQ(world.detail(othersId).status, TaskStatus::open);
}

TEST(DevTaskContract, CreatedTasksJoinTheListsOfTheirCreatorAndAssignees) {
    TaskContractWorld world;
    // Both totals are taken before anything is created, since the checks below look at how far
    // each list grows.
    const qint64 createdBefore = world.page({.scope = TaskScope::createdByMe}).meta.total;
    const qint64 mineBefore = world.page({}).meta.total;

    CreateQuickTaskRequest request;
    request.title = QStringLiteral("Count the tiles in Yard B");
    request.priority = TaskPriority::high;
    request.dueDate = QDateTime::currentDateTime().addDays(2);
    // One request with two assignees makes two separate tasks, one for each person.
    request.assigneeIds = {QStringLiteral("105"), QStringLiteral("302")};
    auto created = runTask(world.repository.createQuickTask(request));
    ASSERT_TRUE(created && created->isSuccess());

    const PaginatedTasks byMe = world.page({.scope = TaskScope::createdByMe});
    EXPECT_EQ(byMe.meta.total, createdBefore + 2);
    // Guards the call to first(2) below, which needs at least two rows.
    ASSERT_GE(byMe.items.size(), 2);
    QStringList assignees;
    // The list is newest first, so the two tasks just made are its first two rows.
    for (const Task& t : byMe.items.first(2)) {
        EXPECT_EQ(t.title, request.title);
        EXPECT_EQ(t.boardStatus, WorkRequestBoardStatus::pending);
        EXPECT_EQ(t.priority, TaskPriority::high);
        ASSERT_TRUE(t.dueAt.has_value());
        // Allows a difference of one second either way, so a fraction of a second lost on the way
        // does not fail the test.
        EXPECT_LE(std::abs(t.dueAt->secsTo(*request.dueDate)), 1);
        assignees.append(t.assigneeName);
    }
    // Sorted because the order of the two tasks, made in one request, is not part of what is
    // checked.
    assignees.sort();
    EXPECT_EQ(assignees, QStringList({"Bo Bo Han", "Khin Thida Win"}));
    EXPECT_EQ(world.page({}).meta.total, mineBefore) << "given to others only";

    // Without assignees the task is the creator's own.
    auto own = runTask(world.repository.createQuickTask({.title = QStringLiteral("Note to self")}));
    ASSERT_TRUE(own && own->isSuccess());
    // Grows by one and not three: the two tasks given to others never joined this list.
    EXPECT_EQ(world.page({}).meta.total, mineBefore + 1);

    // A task for a ticket's step (as the ticket page sends it) carries the ticket.
    const WorldTask& step =
        world.seeded([](const WorldTask& t) { return !t.ticketId.isEmpty() && open(t); });
    // Copied before the post, so the later comparison does not depend on the reference into the
    // task list, which is about to grow.
    const QString ticketId = step.ticketId;
    const DevTicketWorld::Ticket* ticket =
        DevTicketWorld::of(world.h.backend).ticket(QStringLiteral("1"), ticketId);
    ASSERT_NE(ticket, nullptr);
    // Built field by field and posted through the general repository, since this form has fields
    // that the quick task request above does not set.
    HttpFormData form;
    form.addField("title", "Check the delivered laptop");
    form.addField("description", "");
    form.addField("priority", "medium");
    form.addField("requires_proof", "1");
    // The form names the ticket by its tracking code, while the task read back carries the
    // ticket's id, so the server has to look one up from the other.
    form.addField("tracking_code", ticket->trackingCode);
    form.addField("assignee_ids[0]", "108");
    form.addField("step_no", QString::number(step.stepNo));
    auto reply = runTask(world.h.repo->post(QStringLiteral("/tasks"), form));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ(reply->statusCode, 201);
    // The new id is taken from the reply's data object and the task read again, so the checks see
    // what was stored.
    const Task linked =
        world.detail(reply->data[QStringLiteral("data")][QStringLiteral("id")].toString());
    EXPECT_EQ(linked.source, TaskSource::workRequest);
    EXPECT_EQ(linked.workRequestId, ticketId);
    EXPECT_EQ(linked.workRequestStepNo, step.stepNo);
    EXPECT_TRUE(linked.requiresProof);
    // The user created this task for someone else, which would normally allow it; the link to the
    // ticket is what rules it out.
    EXPECT_FALSE(linked.canBeForceCompletedBy(kMe)) << "a ticket step's task";
}

TEST(DevTaskContract, AQuickTaskDueInThePastIsRefusedAndNothingIsCreated) {
    TaskContractWorld world;
    // Taken before the attempt, so that a task created in spite of the error would show as a
    // higher total.
    const qint64 createdBefore = world.page({.scope = TaskScope::createdByMe}).meta.total;
    // The due time lies two minutes back, well clear of any rounding to whole minutes or of the
    // time the call takes.
    auto refused = runTask(
        world.repository.createQuickTask({.title = QStringLiteral("Too late"),
                                          .description = QStringLiteral("Call @[Bo Bo Han](302)"),
                                          .dueDate = QDateTime::currentDateTime().addSecs(-120)}));
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->error(), QString("due_time_passed"));
    EXPECT_EQ(world.page({.scope = TaskScope::createdByMe}).meta.total, createdBefore);
}

TEST(DevTaskContract, EditsAreTheCreatorsAndLeaveAnEntryInTheHistory) {
    TaskContractWorld world;
    const WorldTask& given = world.seeded([](const WorldTask& t) {
        // The task needs a due date to begin with, otherwise clearing it would show no change.
        return t.createdBy == kMe && t.assigneeId != kMe && open(t) && t.dueAt.has_value();
    });
    const QString givenId = given.id;
    // Read before the edit, because the history behind the reference gains an entry with it.
    const qsizetype entries = given.history.size();

    // As the ticket page's task editor sends it: an empty due date clears it.
    HttpFormData form;
    // Just two fields are sent, and the history entry below names exactly these two as changed.
    form.addField("title", "Count the cement stock again");
    form.addField("due_date", "");
    auto edited = runTask(world.h.repo->post(QStringLiteral("/tasks/") + givenId, form));
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->statusCode, 200);
    const Task after = world.detail(givenId);
    EXPECT_EQ(after.title, "Count the cement stock again");
    EXPECT_FALSE(after.dueAt.has_value());
    // One edit leaves one entry, however many fields it changes.
    ASSERT_EQ(after.history.size(), entries + 1);
    EXPECT_EQ(after.history.last().action, RecordHistoryAction::edited);
    // The keys are the form's field names, in the order title and then due_date; the comparison is
    // sensitive to that order.
    EXPECT_EQ(after.history.last().changedKeys, QStringList({"title", "due_date"}));

    // Any open task made by someone else will do, as editing depends on the creator and not on the
    // assignee.
    const WorldTask& others =
        world.seeded([](const WorldTask& t) { return t.createdBy != kMe && open(t); });
    HttpFormData rename;
    rename.addField("title", "Mine now");
    // Held in a TaskResult and not run through runTask, so the error that the refused post ends
    // with can be taken out afterwards.
    TaskResult<HttpResponse> refused(
        world.h.repo->post(QStringLiteral("/tasks/") + others.id, rename));
    spinUntil([&refused] { return refused.isDone(); });
    const std::optional<HttpRequestError> error = requestErrorOf(refused);
    // A request can also fail without an answer, so the response is checked before its status and
    // message are read.
    ASSERT_TRUE(error && error->response());
    EXPECT_EQ(error->response()->statusCode, 403);
    EXPECT_EQ(error->response()->data[QStringLiteral("message")], "task_not_yours_to_edit");
    // The title is read back from the server, so a rename that was stored before the refusal would
    // be caught.
    EXPECT_NE(world.detail(others.id).title, "Mine now");
}
