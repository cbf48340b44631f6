/*
 * Drives the development backend's task endpoints over HTTP and checks both the JSON replies and
 * the task world held in memory. The fixture seeds and starts a new backend for each test and
 * signs in one user, whose token goes with each request unless another is given. Requests block in
 * wait() until the reply has come, so a test can read the world right after a write. Tests mostly
 * pick their tasks by lane, assignee or proof instead of by fixed ids, and since writes change
 * those properties, the order of picks and writes matters.
 */
#include "dev_accounts.h"
#include "dev_task_world.h"
#include "dev_world.h"
#include "fake_backend.h"
#include "stdout_capture.h"

#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSet>
#include <QTemporaryFile>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <unistd.h>

namespace {

using Task = DevTaskWorld::Task;

// The task world of Shwe Pyi, read and written over HTTP as its owner.
class DevTaskRoutes : public ::testing::Test {
protected:
    // Seeding comes first because the sign-in at the end looks its user up among the seeded
    // accounts. A failed start is fatal here, and googletest then skips the test body.
    void SetUp() override {
        seedWorld(backend_);
        ASSERT_TRUE(backend_.start()) << backend_.errorString().toStdString();
        // Connects directly, whatever proxy the application has set.
        nam_.setProxy(QNetworkProxy::NoProxy);
        token_ = signIn(QStringLiteral("aungminthu@shwepyitrading.com.mm"));
    }

    // Takes the token straight from the accounts object, without an HTTP login. An unknown address
    // is recorded as a failure and gives an empty token; a fatal assertion can't be used in a
    // function that returns a value.
    QString signIn(const QString& email) {
        DevAccounts& accounts = DevAccounts::of(backend_);
        DevAccounts::User* user = accounts.userWith({QStringLiteral("email"), email});
        EXPECT_NE(user, nullptr);
        return user ? accounts.signIn(*user, QStringLiteral("device-tasks"),
                                      QStringLiteral("desktop"), QStringLiteral("Desk"))
                    : QString();
    }

    // The live world behind the routes, not a snapshot: what a request changes can be seen here as
    // soon as its reply is in.
    DevTaskWorld& world() { return DevTaskWorld::of(backend_); }

    // Turns an asynchronous reply into a status and a JSON object by running a local event loop.
    // Refusals such as 403 or 422 come back the same way, with their body. A body that isn't a
    // JSON object gives an empty object.
    QPair<int, QJsonObject> wait(QNetworkReply* reply) {
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        // Ends the wait after ten seconds so that a reply that doesn't come can't hang the test.
        // No status has been received then, and it reads as 0. The loop is the timer's context
        // object, so the timer lapses when the loop goes out of scope.
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        if (!reply->isFinished()) {
            loop.exec();
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QJsonObject json = QJsonDocument::fromJson(reply->readAll()).object();
        // Frees the reply later through the event loop, together with a multipart body that post()
        // has made its child.
        reply->deleteLater();
        return {status, json};
    }

    // The path is appended to the base URL as it is, so callers must percent-encode what needs it,
    // as in "lane%5B%5D" for "lane[]".
    QNetworkRequest request(const QString& pathAndQuery, const QString& token) {
        QNetworkRequest r(QUrl(backend_.httpBaseUrl() + pathAndQuery));
        r.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        return r;
    }

    // An empty token stands for the user signed in by SetUp().
    QPair<int, QJsonObject> get(const QString& pathAndQuery, QString token = {}) {
        return wait(nam_.get(request(pathAndQuery, token.isEmpty() ? token_ : token)));
    }

    QPair<int, QJsonObject> post(const QString& path,
                                 const QList<QPair<QString, QString>>& form = {}) {
        auto* multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (const auto& [name, value] : form) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(name));
            part.setBody(value.toUtf8());
            multipart->append(part);
        }
        // Without fields the request has an empty body instead of a multipart body with no parts.
        QNetworkReply* reply = form.isEmpty() ? nam_.post(request(path, token_), QByteArray())
                                              : nam_.post(request(path, token_), multipart);
        // The body must live until the reply has been sent and read, so the reply owns it. This
        // also frees the multipart object that an empty form leaves unused.
        multipart->setParent(reply);
        return wait(reply);
    }

    // The id of the first seeded task that `match` picks.
    QString seeded(const std::function<bool(const Task&)>& match) {
        // The tasks are tried in the order of the world's list and by their present state, so a
        // call made after a write may pick another task than one made before it.
        for (const Task& t : world().tasks()) {
            if (match(t)) {
                return t.id;
            }
        }
        // The failure is recorded here, but the test goes on with an empty id unless it checks for
        // that itself.
        ADD_FAILURE() << "no seeded task fits";
        return {};
    }

    // Looks at direct children only. The picks use it to keep tasks with unfinished subtasks out,
    // so that a refusal comes from the rule under test and not from a child.
    bool hasOpenSubtasks(const Task& task) {
        return std::any_of(world().tasks().begin(), world().tasks().end(), [&](const Task& t) {
            return t.parentId == task.id && t.status == QLatin1String("open");
        });
    }

    FakeBackend backend_;
    QNetworkAccessManager nam_;
    QString token_;
};

// The signed-in user's id, in the string form that the tasks' assigneeId and createdBy have.
const QString kMe = QStringLiteral("1");

// Goes by the status and not by the lane. A task in the rejected lane still has the status "open",
// so picks that need a movable task must rule that lane out as well.
bool isOpen(const Task& t) {
    return t.status == QLatin1String("open");
}

} // namespace

TEST_F(DevTaskRoutes, TheSeedHoldsEveryKindOfTaskOnBothSides) {
    struct Side {
        const char* name;
        std::function<bool(const Task&)> of;
        qsizetype count;
    };
    // The two sides don't overlap, as the second leaves out tasks the user gave himself. Together
    // they are 120 + 60 = 180 tasks, which fits the code TSK-00181 that another test expects for
    // the next one created.
    const Side sides[] = {
        {"assigned to the user", [](const Task& t) { return t.assigneeId == kMe; }, 120},
        {"given out by the user",
         [](const Task& t) { return t.createdBy == kMe && t.assigneeId != kMe; }, 60},
    };
    // Read once, so that all tasks are judged against the same moment.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        QSet<QString> lanes;
        QSet<QString> statuses;
        // The counters are independent: one task can be a subtask, need proof and be overdue, and
        // then adds to all three.
        qsizetype count = 0, proof = 0, steps = 0, subtasks = 0, past = 0, future = 0, undated = 0;
        for (const Task& t : world().tasks()) {
            if (!side.of(t)) {
                continue;
            }
            ++count;
            lanes.insert(t.boardStatus);
            statuses.insert(t.status);
            proof += t.requiresProof ? 1 : 0;
            steps += t.ticketId.isEmpty() ? 0 : 1;
            subtasks += t.parentId.isEmpty() ? 0 : 1;
            past += t.dueAt && *t.dueAt < now ? 1 : 0;
            future += t.dueAt && *t.dueAt > now ? 1 : 0;
            undated += t.dueAt ? 0 : 1;
            // Statuses and lanes agree: done tasks sit in the completed lane, open ones never.
            EXPECT_EQ(t.boardStatus == QLatin1String("completed"), !isOpen(t))
                << t.trackingCode.toStdString();
            if (!t.ticketId.isEmpty()) {
                // A task's ticketId must lead to a ticket that exists in the other world, or the
                // link would point nowhere.
                EXPECT_NE(DevTicketWorld::of(backend_).ticket(QStringLiteral("1"), t.ticketId),
                          nullptr)
                    << "a ticket of the ticket world";
            }
        }
        EXPECT_EQ(count, side.count);
        EXPECT_EQ(lanes.size(), 5);
        // There are fewer statuses than lanes because "completed" and "verified" share the
        // completed lane, while the tasks of the other four lanes are "open".
        EXPECT_EQ(statuses, QSet<QString>({"open", "completed", "verified"}));
        EXPECT_GT(proof, 0);
        EXPECT_GT(steps, 0);
        EXPECT_GT(subtasks, 0);
        EXPECT_GT(past, 0);
        EXPECT_GT(future, 0);
        EXPECT_GT(undated, 0);
    }
    // Two levels below a task: a subtask of a subtask.
    const QString deepest = seeded([this](const Task& t) {
        // A task without a parent drops out at the null check, before the parent's own parentId is
        // read. What remains is a task whose parent is itself a subtask.
        const Task* parent = world().task(t.parentId);
        return parent && !parent->parentId.isEmpty();
    });
    EXPECT_FALSE(deepest.isEmpty());
}

TEST_F(DevTaskRoutes, TwoWorldsSeedTheSameTasks) {
    // This second backend is seeded but not started, since its tasks are read from the object and
    // not over HTTP.
    FakeBackend other;
    seedWorld(other);
    const QList<Task>& ours = world().tasks();
    const QList<Task>& theirs = DevTaskWorld::of(other).tasks();
    // Fatal, because the loop below uses our size to index their list.
    ASSERT_EQ(ours.size(), theirs.size());
    // Times follow the moment of seeding; everything else is the same.
    for (qsizetype i = 0; i < ours.size(); ++i) {
        SCOPED_TRACE(ours[i].trackingCode.toStdString());
        EXPECT_EQ(ours[i].id, theirs[i].id);
        EXPECT_EQ(ours[i].trackingCode, theirs[i].trackingCode);
        EXPECT_EQ(ours[i].title, theirs[i].title);
        EXPECT_EQ(ours[i].assigneeId, theirs[i].assigneeId);
        EXPECT_EQ(ours[i].createdBy, theirs[i].createdBy);
        EXPECT_EQ(ours[i].boardStatus, theirs[i].boardStatus);
        EXPECT_EQ(ours[i].status, theirs[i].status);
        EXPECT_EQ(ours[i].parentId, theirs[i].parentId);
        EXPECT_EQ(ours[i].ticketId, theirs[i].ticketId);
        EXPECT_EQ(ours[i].statusHistory.size(), theirs[i].statusHistory.size());
    }
}

TEST_F(DevTaskRoutes, MovesFollowTheBoardRules) {
    // From each open lane to each target, for a task without and with proof.
    struct Move {
        const char* from;
        const char* to;
        bool proof;
        const char* refusal; // empty: moved
    };
    const Move moves[] = {
        {"pending", "ongoing", false, ""},
        {"pending", "rejected", false, ""},
        {"pending", "completed", false, ""},
        {"pending", "todo", false, "task_status_not_allowed"},
        {"todo", "ongoing", true, ""},
        {"todo", "completed", true, "proof_required"},
        {"todo", "pending", false, "task_status_not_allowed"},
        {"todo", "todo", false, "task_already_moved"},
        {"ongoing", "completed", false, ""},
        {"ongoing", "completed", true, "proof_required"},
        {"ongoing", "rejected", false, "task_status_not_allowed"},
        {"ongoing", "todo", false, "task_status_not_allowed"},
        {"rejected", "ongoing", false, "task_not_open"},
        {"completed", "ongoing", false, "task_not_open"},
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(std::string(move.from) + " to " + move.to + (move.proof ? " with proof" : ""));
        // Picked anew for each row, since earlier rows have moved tasks: the one taken from
        // pending to ongoing by the first row may serve a later row that starts at ongoing. Tasks
        // on a ticket or with open subtasks are left out, so lane and proof alone decide the
        // outcome.
        const QString id = seeded([&](const Task& t) {
            return t.assigneeId == kMe && t.boardStatus == QLatin1String(move.from) &&
                   t.requiresProof == move.proof && t.ticketId.isEmpty() && !hasOpenSubtasks(t);
        });
        ASSERT_FALSE(id.isEmpty());
        // Kept as a number, because the task's history grows in place when the move succeeds.
        const qsizetype before = world().task(id)->statusHistory.size();
        const auto reply = post(QStringLiteral("/tasks/%1/status").arg(id), {{"status", move.to}});
        // Tests the first character: an empty string begins with the terminating zero and so means
        // the move is expected to succeed.
        if (*move.refusal) {
            EXPECT_EQ(reply.second.value("message").toString(), move.refusal);
            // A refused move must leave no trace, neither a new lane nor an entry in the history.
            EXPECT_EQ(world().task(id)->boardStatus, move.from);
            EXPECT_EQ(world().task(id)->statusHistory.size(), before);
        } else {
            EXPECT_EQ(reply.first, 200);
            const QJsonObject task = reply.second.value("data").toObject();
            EXPECT_EQ(task.value("board_status").toString(), move.to);
            // Only completing changes the status; a task moved to rejected keeps "open".
            EXPECT_EQ(task.value("status").toString(),
                      QLatin1String(move.to) == QLatin1String("completed") ? "completed" : "open");
            EXPECT_EQ(task.value("status_history").toArray().size(), before + 1);
        }
    }
}

TEST_F(DevTaskRoutes, EveryWritePrintsOneTaskLine) {
    // All four ids are picked before the first write, while the seeded states still hold. This
    // task was created by someone else, which is why the user may move and complete it but gets a
    // 403 when he tries to force-complete it.
    const QString todo = seeded([](const Task& t) {
        return t.assigneeId == kMe && t.boardStatus == QLatin1String("todo") && !t.requiresProof &&
               t.ticketId.isEmpty() && t.createdBy != kMe;
    });
    // Needs proof and isn't finished, so the same request can be refused without a note and
    // accepted with one.
    const QString proof = seeded([this](const Task& t) {
        return t.assigneeId == kMe && t.requiresProof && isOpen(t) &&
               t.boardStatus != QLatin1String("rejected") && t.ticketId.isEmpty() &&
               !hasOpenSubtasks(t);
    });
    // The reverse of the first pick: created by the user and assigned to someone else, which lets
    // him edit it and force-complete it.
    const QString given = seeded([](const Task& t) {
        return t.createdBy == kMe && t.assigneeId != kMe && isOpen(t) &&
               t.boardStatus != QLatin1String("rejected") && t.ticketId.isEmpty();
    });
    // Also created by the user, but tied to a ticket. That tie alone makes force-completing fail,
    // with 422 and not the 403 for a task that isn't his to verify.
    const QString step = seeded(
        [](const Task& t) { return t.createdBy == kMe && !t.ticketId.isEmpty() && isOpen(t); });

    // Starts after seeding and picking, so the lines it holds come from the writes below.
    StdoutCapture capture;
    struct Write {
        QString path;
        QList<QPair<QString, QString>> form;
        int status;
        QString line; // how the printed line reads, after "TASK   "
    };
    const QString code = world().task(todo)->trackingCode;
    // Chosen to differ from the present priority: "low" becomes "high", anything else becomes
    // "low". An equal value would be no change to report.
    const QString priority =
        world().task(given)->priority == QLatin1String("low") ? QStringLiteral("high") : "low";
    const Write writes[] = {
        {"/tasks",
         {{"title", "Load the truck"},
          {"description", ""},
          {"priority", "high"},
          {"assignee_ids[0]", "105"},
          {"assignee_ids[1]", "302"}},
         201,
         "TSK-00181 created \"Load the truck\" for Khin Thida Win, Bo Bo Han (also TSK-00182) by "
         "Aung Min Thu"},
        {"/tasks/" + todo + "/status",
         {{"status", "ongoing"}},
         200,
         code + " moved todo to ongoing by Aung Min Thu"},
        {"/tasks/" + todo + "/complete", {}, 200, code + " completed by Aung Min Thu"},
        {"/tasks/" + proof + "/complete",
         {},
         422,
         world().task(proof)->trackingCode + " complete refused: proof_required"},
        {"/tasks/" + proof + "/complete",
         {{"note", " Photos sent "}},
         200,
         world().task(proof)->trackingCode +
             " completed with proof \"Photos sent\" by Aung Min Thu"},
        {"/tasks/" + todo + "/force-complete",
         {},
         403,
         code + " force-complete refused: task_not_yours_to_verify"},
        {"/tasks/" + step + "/force-complete",
         {},
         422,
         world().task(step)->trackingCode +
             " force-complete refused: task_step_task_not_force_completable"},
        {"/tasks/" + given,
         {{"priority", priority}},
         200,
         world().task(given)->trackingCode + " edited: priority by Aung Min Thu"},
        {"/tasks/" + given + "/force-complete",
         {},
         200,
         world().task(given)->trackingCode + " force-completed by Aung Min Thu"},
    };
    for (const Write& write : writes) {
        SCOPED_TRACE(write.path.toStdString());
        EXPECT_EQ(post(write.path, write.form).first, write.status);
    }
    const QStringList lines = capture.lines().filter(QStringLiteral("TASK "));
    // One line for each of the nine writes. Fatal, because the loop below indexes the table by
    // line.
    ASSERT_EQ(lines.size(), std::size(writes));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], QStringLiteral("TASK   ") + writes[i].line);
    }
    // Force-completing goes past "completed" straight to "verified".
    EXPECT_EQ(world().task(given)->status, "verified");
    EXPECT_EQ(world().task(proof)->proofNote, "Photos sent");
}

TEST_F(DevTaskRoutes, CreatesTieToTicketStepsAndSubtasksWithinTheirRules) {
    const Task& onStep =
        *world().task(seeded([](const Task& t) { return !t.ticketId.isEmpty() && isOpen(t); }));
    // Copied out along with the step number, because onStep refers into the task list, and the
    // creates below append to that list and may move its elements.
    const QString ticketId = onStep.ticketId;
    const int stepNo = onStep.stepNo;
    // Kept as a pointer on purpose: after the creates it shows the ticket's new task count and
    // assignees.
    DevTicketWorld::Ticket* ticket =
        DevTicketWorld::of(backend_).ticket(QStringLiteral("1"), ticketId);
    ASSERT_NE(ticket, nullptr);
    const QString trackingCode = ticket->trackingCode;
    // The count before the creates, copied because the ticket's own count changes in place.
    const int openTasks = ticket->openTaskCount;
    // A top-level task, so a subtask beneath it stays within the allowed depth.
    const QString parent = seeded([](const Task& t) {
        return t.assigneeId == kMe && t.parentId.isEmpty() && isOpen(t) &&
               t.boardStatus != QLatin1String("rejected");
    });
    // Its parent has a parent too, so it's already third in its chain, and a task beneath it would
    // be the fourth.
    const QString deepest = seeded([this](const Task& t) {
        const Task* up = world().task(t.parentId);
        return t.assigneeId == kMe && isOpen(t) && up && !up->parentId.isEmpty();
    });
    // Created by the user but assigned to someone else. The refusal shows that adding a subtask
    // depends on being the assignee; having created the parent isn't enough.
    const QString notMine = seeded(
        [](const Task& t) { return t.assigneeId != kMe && t.createdBy == kMe && isOpen(t); });
    struct Create {
        const char* name;
        QList<QPair<QString, QString>> form;
        int status;
        QString refusal;
    };
    // Each refused form differs from an acceptable one in a single respect. A ticket's step takes
    // exactly one assignee, a title of spaces counts as missing, and step 9 is one the ticket
    // doesn't have. Two rows succeed, the first and the one under the user's own task, and the
    // checks after the loop rely on that order.
    const Create creates[] = {
        {"on a step",
         {{"title", "Fit the laptop"},
          {"tracking_code", trackingCode},
          {"step_no", QString::number(stepNo)},
          {"assignee_ids[0]", "108"}},
         201,
         {}},
        {"on a step, two assignees",
         {{"title", "Fit the laptop"},
          {"tracking_code", trackingCode},
          {"step_no", QString::number(stepNo)},
          {"assignee_ids[0]", "108"},
          {"assignee_ids[1]", "107"}},
         422,
         "task_linked_single_assignee"},
        {"on a ticket without a step",
         {{"title", "Fit the laptop"}, {"tracking_code", trackingCode}},
         422,
         "work_request_task_on_step_only"},
        {"on a step the ticket lacks",
         {{"title", "Fit the laptop"}, {"tracking_code", trackingCode}, {"step_no", "9"}},
         422,
         "task_step_not_linkable"},
        {"under the user's task", {{"title", "Half of it"}, {"parent_id", parent}}, 201, {}},
        {"three levels deep",
         {{"title", "Too deep"}, {"parent_id", deepest}},
         422,
         "task_parent_is_subtask"},
        {"under another's task",
         {{"title", "Not mine"}, {"parent_id", notMine}},
         403,
         "task_parent_not_yours"},
        {"without a title", {{"title", "  "}}, 422, "The title field is required."},
        {"with a bad due date",
         {{"title", "Soon"}, {"due_date", "tomorrow"}},
         422,
         "task_due_date_invalid"},
    };
    for (const Create& create : creates) {
        SCOPED_TRACE(create.name);
        // Measured again for each row, so an accepted form must add exactly one task and a refused
        // one none.
        const qsizetype before = world().tasks().size();
        const auto reply = post(QStringLiteral("/tasks"), create.form);
        EXPECT_EQ(reply.first, create.status);
        if (!create.refusal.isEmpty()) {
            EXPECT_EQ(reply.second.value("message").toString(), create.refusal);
            EXPECT_EQ(world().tasks().size(), before);
        } else {
            EXPECT_EQ(world().tasks().size(), before + 1);
        }
    }
    // The two accepted creates are the last two tasks in the list: the linked one second to last,
    // the subtask last.
    const Task& linked = world().tasks()[world().tasks().size() - 2];
    EXPECT_EQ(linked.ticketId, ticketId);
    EXPECT_EQ(linked.stepNo, stepNo);
    EXPECT_EQ(linked.source, "work_request");
    // Up by one and not two: the refused form with two assignees named the same step but must not
    // be counted.
    EXPECT_EQ(ticket->openTaskCount, openTasks + 1);
    EXPECT_TRUE(ticket->taskAssigneeIds.contains(QStringLiteral("108")));
    const Task& split = world().tasks().last();
    EXPECT_EQ(split.parentId, parent);
    EXPECT_EQ(split.source, "subtask");
    EXPECT_EQ(split.assigneeId, kMe) << "no assignee: the creator's own";
}

TEST_F(DevTaskRoutes, ASupportTicketTakesItsTaskWithoutAStep) {
    QList<DevTicketWorld::Ticket>& tickets =
        DevTicketWorld::of(backend_).tickets(QStringLiteral("1"));
    // The first support ticket in the list. The iterator refers to the live ticket, so its task
    // count can be read again after the requests.
    const auto support = std::find_if(tickets.begin(), tickets.end(), [](const auto& t) {
        return t.kind == QLatin1String("support");
    });
    ASSERT_NE(support, tickets.end());
    const int openTasks = support->openTaskCount;
    // The single-assignee rule holds here as it does for steps. This refused request goes first,
    // so the count of one more at the end also shows that it added nothing.
    const auto two = post(QStringLiteral("/tasks"), {{"title", "Swap the screen"},
                                                     {"tracking_code", support->trackingCode},
                                                     {"assignee_ids[0]", "108"},
                                                     {"assignee_ids[1]", "107"}});
    EXPECT_EQ(two.first, 422);
    EXPECT_EQ(two.second.value("message").toString(), "task_linked_single_assignee");
    // Leaves out step_no just as before. For a ticket that goes by steps this gives
    // "work_request_task_on_step_only", but a support ticket accepts it.
    const auto one = post(QStringLiteral("/tasks"), {{"title", "Swap the screen"},
                                                     {"tracking_code", support->trackingCode},
                                                     {"assignee_ids[0]", "108"}});
    EXPECT_EQ(one.first, 201);
    EXPECT_EQ(world().tasks().last().ticketId, support->id);
    EXPECT_EQ(support->openTaskCount, openTasks + 1);
}

TEST_F(DevTaskRoutes, AnEditChangesOnlyTheFieldsSent) {
    // Fills all four fields, so that one lost in a later edit would be noticed. No assignee is
    // given, which makes the task the user's own.
    const auto made = post(QStringLiteral("/tasks"),
                           {{"title", "Count the stock"},
                            {"description", "Shelves A to C"},
                            {"priority", "urgent"},
                            {"due_date", QDateTime::currentDateTimeUtc().addDays(2).toString(
                                             QStringLiteral("yyyy-MM-dd HH:mm:ss"))}});
    ASSERT_EQ(made.first, 201);
    const QString id = world().tasks().last().id;
    const QString path = QStringLiteral("/tasks/") + id;
    // Sends the title alone. The other three fields are absent from the form, which must not be
    // taken as a wish to empty them.
    ASSERT_EQ(post(path, {{"title", "Count the whole stock"}}).first, 200);
    const Task* task = world().task(id);
    EXPECT_EQ(task->title, "Count the whole stock");
    EXPECT_EQ(task->description, "Shelves A to C");
    EXPECT_EQ(task->priority, "urgent");
    EXPECT_TRUE(task->dueAt.has_value());
    // Sent but empty is different from not sent: here the due date is cleared, while the title,
    // which isn't sent, stays.
    ASSERT_EQ(post(path, {{"due_date", ""}}).first, 200);
    // Looked up again after the write, so the check doesn't depend on the earlier pointer still
    // being valid.
    task = world().task(id);
    EXPECT_FALSE(task->dueAt.has_value()) << "an empty due date removes it";
    EXPECT_EQ(task->title, "Count the whole stock");
}

TEST_F(DevTaskRoutes, ListsRefuseUnknownFiltersAndOtherCompaniesHaveNoTasks) {
    // Each query has one value that the filter doesn't know, or a date in day-month-year order.
    // The whole list is refused; the bad filter isn't passed over, which would return unfiltered
    // tasks.
    for (const char* query :
         {"board_status=later", "priority=soon", "lane%5B%5D=outside", "created_from=31-12-2026"}) {
        SCOPED_TRACE(query);
        EXPECT_EQ(get(QStringLiteral("/tasks?mine=1&") + query).first, 422);
    }
    // Su Myat Noe works in Golden Land, which has no tasks.
    const QString other = signIn(QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm"));
    // Passes the other user's token for this request; token_ still belongs to the first user.
    const auto list = get(QStringLiteral("/tasks?mine=1"), other);
    EXPECT_EQ(list.first, 200);
    EXPECT_TRUE(list.second.value("data").toArray().isEmpty());
    EXPECT_EQ(list.second.value("meta").toObject().value("total").toInt(), 0);
    // The summary has its totals at the top level of the reply, unlike the list, which puts rows
    // in "data" and the total in "meta".
    const auto summary = get(QStringLiteral("/tasks/summary?include_undated=1"), other);
    EXPECT_EQ(summary.second.value("total").toInt(), 0);
    EXPECT_FALSE(summary.second.contains("data"));
    // Asking for a single task by id gives 404 here and not 403, so the reply says the same as the
    // empty list: there is no such task for this user.
    EXPECT_EQ(get(QStringLiteral("/tasks/5001"), other).first, 404);
}
