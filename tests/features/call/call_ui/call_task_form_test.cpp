/*
 * Tests the standalone task form through its notifier, without the sheet. Every test starts from
 * the same valid form, changes what it is about, and then asks whether the form can be saved or
 * submits it to a fake backend. The due moment is set relative to the virtual clock, and the
 * signed-in user is the assignee unless members are chosen.
 */
#include "call_ui_harness.h"

#include "features/auth/presentation/session_providers.h"
#include "features/request_ticket/presentation/offered/request_ticket_create_task_notifier.h"

#include <gtest/gtest.h>

namespace {

// The standalone task form as the call note sheet's task tab watches it, "u-me" signed in.
struct TaskFormHarness : CallUiHarness {
    // The user is set before the form is first listened to. The key here must equal the one in
    // `form()`, or the subscription would hold a different form from the one being filled.
    TaskFormHarness() {
        User user;
        user.id = QStringLiteral("u-me");
        container.read(sessionProvider).updateUser(user);
        sheet = container.listen(
            requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}), [] {});
    }
    RequestTicketCreateTaskNotifier& form() {
        return container.read(
            requestTicketCreateTaskNotifierProvider(RequestTicketCreateTaskKey{}));
    }
    // The outer spaces in the title and description are deliberate: the form stores them and the
    // posted fields must come without them.
    void fillValid() {
        form().setTitle(QStringLiteral(" Send the quote "));
        form().setDescription(QStringLiteral("Caller wants it by Friday "));
        form().setDueDate(api.time.now().date().addDays(1));
        form().setDueTime(QTime(10, 15));
    }
    ProviderSubscription sheet;
};

} // namespace

TEST(CallTaskForm, CanSaveNeedsADueMomentAheadAndAnAssignee) {
    struct Case {
        const char* what;
        std::function<void(TaskFormHarness&)> change;
        bool canSave;
    };
    // Each case spoils one thing in a form that is otherwise valid, so a wrong answer points at a
    // single rule.
    const Case cases[] = {
        {"a complete form", [](TaskFormHarness&) {}, true},
        {"no due date", [](TaskFormHarness& h) { h.form().setDueDate(std::nullopt); }, false},
        {"no due time", [](TaskFormHarness& h) { h.form().setDueTime(std::nullopt); }, false},
        {"a due moment passed",
         [](TaskFormHarness& h) {
             // Date and time are taken from one moment, so the step back holds across midnight:
             // 00:00:30 becomes 23:59:30 on the day before.
             const QDateTime past = h.api.time.now().toLocalTime().addSecs(-60);
             h.form().setDueDate(past.date());
             h.form().setDueTime(past.time());
         },
         false},
        {"members with nobody picked", [](TaskFormHarness& h) { h.form().setAssignToMe(false); },
         false},
        {"a blank title", [](TaskFormHarness& h) { h.form().setTitle(" "); }, false},
    };
    for (const Case& c : cases) {
        TaskFormHarness h;
        h.fillValid();
        c.change(h);
        EXPECT_EQ(h.form().canSave(), c.canSave) << c.what;
    }
}

TEST(CallTaskForm, PostsTheStandaloneTaskAndRefreshesTicketLists) {
    struct Case {
        RequestTicketPriority priority;
        QStringList members;
        QString priorityWord;
        QStringList assignees;
    };
    // With no members the task goes to the signed-in user. The priority has its own word in the
    // request, so `scheduled` is sent as "medium".
    const Case cases[] = {
        {RequestTicketPriority::scheduled, {}, "medium", {"u-me"}},
        {RequestTicketPriority::urgent, {"m-1", "m-2"}, "urgent", {"m-1", "m-2"}},
    };
    for (const Case& c : cases) {
        TaskFormHarness h;
        h.api.backend.onJson("POST", "/tasks", 201, QJsonObject{{"data", QJsonObject{{"id", 5}}}});
        h.fillValid();
        h.form().setPriority(c.priority);
        if (!c.members.isEmpty()) {
            h.form().setAssignToMe(false);
            h.form().setAssignees(c.members);
        }
        runTask(h.form().submit());
        const auto posts = h.api.backend.requestsTo("/tasks", "POST");
        ASSERT_EQ(posts.size(), 1);
        QMap<QString, QString> fields;
        for (const FakeHttpPart& part : posts[0].multipartParts()) {
            fields.insert(part.name, QString::fromUtf8(part.body));
        }
        // The maps are compared whole, so an unexpected field fails too. The due moment is entered
        // in local time and sent in UTC: at two hours ahead of UTC, 10:15 goes out as 08:15:00.
        QMap<QString, QString> expected{
            {"title", "Send the quote"},
            {"description", "Caller wants it by Friday"},
            {"priority", c.priorityWord},
            {"requires_proof", "0"},
            {"due_date", QDateTime(h.api.time.now().date().addDays(1), QTime(10, 15))
                             .toUTC()
                             .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        };
        // Assignees are sent as numbered fields from 0, so "m-1" and "m-2" become
        // `assignee_ids[0]` and `assignee_ids[1]`.
        for (int i = 0; i < c.assignees.size(); ++i) {
            expected.insert(QStringLiteral("assignee_ids[%1]").arg(i), c.assignees[i]);
        }
        EXPECT_EQ(fields, expected);
        EXPECT_TRUE(h.form().state().isSaved);
        // Each case has a fresh container, so a revision of 1 means this one save raised it.
        EXPECT_EQ(h.container.read(workRequestsRevisionProvider).state(), 1);
    }
}

TEST(CallTaskForm, ARefusedTaskKeepsTheInputWithTheMessage) {
    TaskFormHarness h;
    // A 202 is a success status in HTTP, but the form does not take it as a created task. The
    // empty body has no message, so the fallback text is used.
    h.api.backend.onJson("POST", "/tasks", 202, QJsonObject{});
    h.fillValid();
    runTask(h.form().submit());
    EXPECT_EQ(h.form().state().error, QStringLiteral("Failed to create task"));
    // The title is still as typed, outer spaces included, since trimming applies to what is sent
    // and not to the stored input.
    EXPECT_EQ(h.form().state().title, QStringLiteral(" Send the quote "));
    EXPECT_FALSE(h.form().state().isSaved);
    h.form().clearError();
    EXPECT_EQ(h.form().state().error, std::nullopt);
}
