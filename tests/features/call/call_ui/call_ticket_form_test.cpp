/*
 * Drives the call's ticket form through its notifier and checks what it allows, what it posts to
 * "/work-requests" and what state it leaves behind. Each test builds a harness with a signed-in
 * user and a watched form, fills the form through setters and, where sending matters, registers
 * the fake backend's reply before calling submit(). The outcome is read in three places: the
 * form's own state, the recorded HTTP request, and the revision counter that tells ticket lists to
 * refresh. The counter must rise only when a created ticket could be read back.
 */
#include "call_ui_harness.h"

#include "features/auth/presentation/session_providers.h"
#include "features/call/presentation/call_ticket_form_notifier.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// The ticket form watched the way the sheet watches it, "u-me" signed in.
struct TicketFormHarness : CallUiHarness {
    // The user is signed in before the form is first listened to, so the form never exists here
    // without somebody for "for me" to mean.
    TicketFormHarness() {
        User user;
        user.id = QStringLiteral("u-me");
        container.read(sessionProvider).updateUser(user);
        sheet = container.listen(callTicketFormProvider, [] {});
    }
    // Looked up on every call instead of being stored, because closing the sheet lets the
    // container drop the notifier and a kept reference would dangle.
    CallTicketFormNotifier& form() { return container.read(callTicketFormProvider); }
    // A form that can be sent: a template, a title, a description, for me, no due moment.
    void fillValid() {
        // The spaces around the title and the newline after the description are deliberate: the
        // sending test expects both trimmed. Assignment is left alone because a new form is
        // already set to "for me".
        form().setTemplate(QStringLiteral("tpl-7"));
        form().setTitle(QStringLiteral(" Printer is down "));
        form().setDescription(QStringLiteral("Caller reports the second floor printer\n"));
    }
    QDateTime now() const { return api.time.now(); }
    // The form fields of the one ticket sent.
    QMap<QString, QString> sentFields() {
        QMap<QString, QString> fields;
        const auto posts = api.backend.requestsTo("/work-requests", "POST");
        // A fatal ASSERT cannot be used in a function that returns a value, so a wrong count is
        // only recorded here and the guard below keeps posts[0] from being read on an empty list.
        EXPECT_EQ(posts.size(), 1);
        if (!posts.isEmpty()) {
            for (const FakeHttpPart& part : posts[0].multipartParts()) {
                fields.insert(part.name, QString::fromUtf8(part.body));
            }
        }
        return fields;
    }
    // As a member of the derived struct it is destroyed before the base's container, so the
    // subscription never outlives what it watches. One test closes it early to play the sheet
    // going away.
    ProviderSubscription sheet;
};

// The created ticket as the server answers it: a text id, a tracking code, pending.
QJsonValue createdTicket() {
    return jsonFixture(testEnvPath("REQUEST_TICKET_DATA_FIXTURES_DIR"),
                       QStringLiteral("created_ticket.json"));
}

} // namespace

TEST(CallTicketForm, CanSubmitFollowsEveryRule) {
    struct Case {
        const char* what;
        std::function<void(TicketFormHarness&)> change;
        bool canSubmit;
        bool dueAtPast;
    };
    // Each change is applied on top of fillValid(), so a row that expects false has exactly one
    // reason to fail.
    const Case cases[] = {
        {"a complete form", [](TicketFormHarness&) {}, true, false},
        {"a blank title", [](TicketFormHarness& h) { h.form().setTitle("   "); }, false, false},
        {"a blank description", [](TicketFormHarness& h) { h.form().setDescription("\n "); }, false,
         false},
        {"members with nobody picked", [](TicketFormHarness& h) { h.form().setAssignToMe(false); },
         false, false},
        {"members with one picked",
         [](TicketFormHarness& h) {
             h.form().setAssignToMe(false);
             h.form().setAssignees({"m-1"});
         },
         true, false},
        {"back to for me after picking nobody",
         [](TicketFormHarness& h) {
             h.form().setAssignToMe(false);
             h.form().setAssignToMe(true);
         },
         true, false},
        {"a date without a time",
         [](TicketFormHarness& h) { h.form().setDueDate(h.now().date().addDays(1)); }, false,
         false},
        {"a time without a date", [](TicketFormHarness& h) { h.form().setDueTime(QTime(9, 0)); },
         false, false},
        {"a due moment ahead",
         [](TicketFormHarness& h) {
             h.form().setDueDate(h.now().date().addDays(1));
             h.form().setDueTime(QTime(9, 0));
         },
         true, false},
        {"a due moment passed",
         [](TicketFormHarness& h) {
             // The hour is taken off first and the date and time are split afterwards, so both
             // halves belong to the same local moment. At 00:30 this gives 23:30 on the day
             // before, which pairing today's date with the earlier time would turn into a future
             // moment.
             const QDateTime past = h.now().toLocalTime().addSecs(-3600);
             h.form().setDueDate(past.date());
             h.form().setDueTime(past.time());
         },
         false, true},
        {"a cleared date and time",
         [](TicketFormHarness& h) {
             // The moment set first lies three days back and would block sending, so the row
             // passes only if clearing really drops both halves.
             h.form().setDueDate(h.now().date().addDays(-3));
             h.form().setDueTime(QTime(9, 0));
             h.form().setDueDate(std::nullopt);
             h.form().setDueTime(std::nullopt);
         },
         true, false},
    };
    for (const Case& c : cases) {
        // A new harness for each row keeps one row's changes from leaking into the next.
        TicketFormHarness h;
        h.fillValid();
        c.change(h);
        EXPECT_EQ(h.form().canSubmit(), c.canSubmit) << c.what;
        EXPECT_EQ(h.form().isDueAtPast(), c.dueAtPast) << c.what;
    }
    // fillValid() is skipped because it chooses a template; everything else the form needs is
    // present, which leaves the template as the only cause.
    TicketFormHarness fresh;
    fresh.form().setTitle("Printer");
    fresh.form().setDescription("Down");
    EXPECT_FALSE(fresh.form().canSubmit()) << "no template chosen";
}

TEST(CallTicketForm, SendsThePriorityAsTheServerKnowsItAndTheChosenAssignee) {
    struct Case {
        RequestTicketPriority priority;
        bool toMe;
        QString priorityWord;
        QString assignee;
    };
    // Normal and scheduled are both sent as "medium", so the priority word alone does not tell
    // these two apart; only urgent has its own.
    const Case cases[] = {
        {RequestTicketPriority::normal, true, "medium", "u-me"},
        {RequestTicketPriority::scheduled, false, "medium", "m-2"},
        {RequestTicketPriority::urgent, true, "urgent", "u-me"},
    };
    for (const Case& c : cases) {
        TicketFormHarness h;
        h.api.backend.onJson("POST", "/work-requests", 201, createdTicket());
        h.fillValid();
        h.form().setPriority(c.priority);
        // Members are picked below even when the ticket is for me, so the "u-me" rows also show
        // that a leftover pick does not override that choice.
        h.form().setAssignToMe(c.toMe);
        // Choosing a second member replaces the first.
        h.form().setAssignees({"m-1"});
        h.form().setAssignees({"m-1", "m-2"});
        // Built without a zone, so it is local time, as the form takes it, while the expected
        // field is in UTC. In a zone at +06:30, 14:30 is sent as 08:00:00 on the same date.
        const QDateTime due(h.now().date().addDays(2), QTime(14, 30));
        h.form().setDueDate(due.date());
        h.form().setDueTime(due.time());
        runTask(h.form().submit());
        const QMap<QString, QString> expected{
            {"template_id", "tpl-7"},
            {"title", "Printer is down"},
            {"priority", c.priorityWord},
            {"description", "Caller reports the second floor printer"},
            {"due_date", due.toUTC().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
            {"assignee_id", c.assignee},
        };
        // The whole map is compared, so a missing field or an extra one fails as well as a wrong
        // value.
        EXPECT_EQ(h.sentFields(), expected);
        EXPECT_TRUE(h.form().state().isSaved);
        EXPECT_EQ(h.container.read(workRequestsRevisionProvider).state(), 1);
    }
}

TEST(CallTicketForm, ATicketCreatedAfterTheSheetClosedStillRefreshesTicketLists) {
    TicketFormHarness h;
    // Keeps a watcher on the counter for the whole test, so that settle() cannot dispose of it
    // along with the form.
    auto revision = h.container.listen(workRequestsRevisionProvider, [] {});
    QPointer<FakeHttpResponder> pending;
    h.api.backend.onDeferred(
        "POST", "/work-requests",
        [&](const FakeHttpRequest&, FakeHttpResponder* responder) { pending = responder; });
    h.fillValid();
    // The task is held and not awaited, since the reply is only sent further down. Waiting for the
    // responder proves that the request has reached the backend before the sheet closes.
    auto submitting = h.form().submit();
    ASSERT_TRUE(spinUntil([&] { return !pending.isNull(); }));
    // Closing the last watch only makes the form disposable; settle() runs the timer that disposes
    // of it. From here form() must not be used, and submit() has to finish without its notifier.
    h.sheet.close();
    h.settle();
    EXPECT_FALSE(h.container.exists(callTicketFormProvider));
    pending->send(FakeHttpReply::json(201, createdTicket()));
    runTask(std::move(submitting));
    EXPECT_EQ(h.container.read(workRequestsRevisionProvider).state(), 1);
}

TEST(CallTicketForm, AServerRefusalBecomesTheErrorAndKeepsTheInput) {
    TicketFormHarness h;
    h.api.backend.onJson("POST", "/work-requests", 422,
                         QJsonObject{{"message", "template_not_usable"}});
    h.fillValid();
    runTask(h.form().submit());
    // The server's message is passed on unchanged as the error, while the input and a cleared
    // isSubmitting let the user correct the form and send again.
    EXPECT_EQ(h.form().state().error, QStringLiteral("template_not_usable"));
    EXPECT_EQ(h.form().state().templateId, QStringLiteral("tpl-7"));
    EXPECT_FALSE(h.form().state().isSubmitting);
    h.form().clearError();
    EXPECT_EQ(h.form().state().error, std::nullopt);
    EXPECT_EQ(h.container.read(workRequestsRevisionProvider).state(), 0);
}

// Status 201 is not enough for success: a body that fails to parse gives the general error text,
// leaves isSaved false and does not refresh the lists.
TEST(CallTicketForm, ACreatedTicketTheClientCannotReadIsAFailure) {
    TicketFormHarness h;
    // A numeric id is not the ticket the server promises.
    h.api.backend.onJson("POST", "/work-requests", 201,
                         QJsonObject{{"data", QJsonObject{{"id", 77}}}});
    h.fillValid();
    runTask(h.form().submit());
    EXPECT_EQ(h.form().state().error, QStringLiteral("Something went wrong. Please try again."));
    EXPECT_FALSE(h.form().state().isSaved);
    EXPECT_EQ(h.container.read(workRequestsRevisionProvider).state(), 0);
}
