/*
 * Checks the request-ticket form's rules on plain values, with no container and no backend:
 * whether it may be sent, whether it differs from its baseline, whether it holds a draft, how
 * copyWith treats the error and the clear flags, and when a due date is past. The tables share one
 * path: build a form, let the row's lambda change it, then compare a single yes or no. Where a
 * baseline is involved, order matters, because what is changed before baselineOf runs counts as
 * seeded and what is changed after it counts as an edit. The day is passed into the date rules, so
 * results do not hang on the clock.
 */
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Close to a year end on purpose of arithmetic: addDays(4) lands on 2 January 2027, so the offsets
// used below also cross a month and a year.
const QDate kToday(2026, 12, 29);

// Midnight in the machine's local zone, as no zone is given to QDateTime.
QDateTime startOf(const QDate& day) {
    return QDateTime(day, QTime(0, 0));
}

UploadedFile fileWith(UploadStatus status) {
    UploadedFile file;
    file.id = QStringLiteral("f-1");
    file.uploadStatus = status;
    return file;
}

// The key ties a field to its answer: a row that answers this field has to insert into
// form.answers under the same key.
RequestTicketField required(const QString& key, RequestTicketFieldType type) {
    RequestTicketField field;
    field.key = key;
    field.type = type;
    field.isRequired = true;
    return field;
}

// An id in requestId is what marks an edit. isResubmit stays false either way, so the resubmit
// path is not covered by the keys built here.
RequestTicketFormKey keyOf(RequestTicketLayout layout, bool editing = false) {
    return {.isResubmit = false,
            .layout = layout,
            .requestId = editing ? std::optional<QString>(QStringLiteral("wr-1")) : std::nullopt,
            .templateId = QStringLiteral("tpl-1")};
}

// A form that may be sent on every layout; each case breaks one rule.
RequestTicketFormState sendable() {
    // No due date, attachment, answer or baseline is set, so a row that depends on one of these
    // has to add it in its own edit.
    RequestTicketFormState form;
    form.title = QStringLiteral("Printer down");
    form.description = QStringLiteral("Third floor");
    form.departmentId = QStringLiteral("dep-1");
    form.clientId = QStringLiteral("cl-1");
    return form;
}

// The values are matched by position, so they must follow the member order of
// RequestTicketFormBaseline. Client, department, project, assignee and attachments are not part of
// it, which is why changing them does not count as a change.
RequestTicketFormBaseline baselineOf(const RequestTicketFormState& form) {
    return {form.title, form.description, form.priority, form.dueAt, form.amount, form.answers};
}

} // namespace

TEST(RequestTicketSubmitRule, EachRuleAlone) {
    using L = RequestTicketLayout;
    const QList<RequestTicketField> none;
    struct Case {
        const char* what;
        L layout;
        std::function<void(RequestTicketFormState&)> edit;
        // An empty list and nullopt mean different things: the empty list is a template without
        // fields and lets the form go, while nullopt means the fields are not loaded yet and holds
        // it back.
        std::optional<QList<RequestTicketField>> fields;
        bool editing;
        bool expected;
    };
    // The order carries the case. The date (26 December) and the priority are set before the
    // baseline is taken, so they count as seeded; the title changes after it, which gives the edit
    // the change it needs to be sendable.
    const auto seededPast = [](RequestTicketFormState& f) {
        f.dueAt = startOf(kToday.addDays(-3));
        f.priority = RequestTicketPriority::scheduled;
        f.baseline = baselineOf(f);
        f.title = QStringLiteral("Printer down again");
    };
    // Rows come in pairs where layouts differ: a blank description stops standard but not
    // default1, a missing client or department stops default1 but not default2, and scheduled
    // without a date passes on default2 alone. Required template fields hold on default2 as well.
    const Case cases[] = {
        {"a sendable standard form", L::standard, [](auto&) {}, none, false, true},
        {"submitting", L::standard, [](auto& f) { f.isSubmitting = true; }, none, false, false},
        {"blank title", L::standard, [](auto& f) { f.title = "  "; }, none, false, false},
        {"empty description on standard", L::standard, [](auto& f) { f.description = " "; }, none,
         false, false},
        {"empty description on default1", L::default1, [](auto& f) { f.description = ""; }, none,
         false, true},
        {"default1 without department", L::default1, [](auto& f) { f.departmentId.reset(); }, none,
         false, false},
        {"default1 without client", L::default1, [](auto& f) { f.clientId.reset(); }, none, false,
         false},
        {"default2 needs neither", L::default2,
         [](auto& f) {
             f.clientId.reset();
             f.departmentId.reset();
         },
         none, false, true},
        {"scheduled without date on standard", L::standard,
         [](auto& f) { f.priority = RequestTicketPriority::scheduled; }, none, false, false},
        {"scheduled without date on default1", L::default1,
         [](auto& f) { f.priority = RequestTicketPriority::scheduled; }, none, false, false},
        {"scheduled without date on default2", L::default2,
         [](auto& f) { f.priority = RequestTicketPriority::scheduled; }, none, false, true},
        {"due today", L::standard, [](auto& f) { f.dueAt = startOf(kToday); }, none, false, true},
        {"due yesterday", L::standard, [](auto& f) { f.dueAt = startOf(kToday.addDays(-1)); }, none,
         false, false},
        {"seeded past date left alone", L::standard, seededPast, none, true, true},
        {"seeded past date moved to another past day", L::standard,
         [&](auto& f) {
             // The seeded date moves from 26 to 27 December. Both are past, but a past date is
             // accepted only while it equals the baseline, so this row must fail although the
             // title also changed.
             seededPast(f);
             f.dueAt = startOf(kToday.addDays(-2));
         },
         none, true, false},
        {"edit without a change", L::standard, [](auto& f) { f.baseline = baselineOf(f); }, none,
         true, false},
        {"an attachment uploading", L::standard,
         [](auto& f) { f.attachments = {fileWith(UploadStatus::uploading)}; }, none, false, false},
        {"an attachment failed", L::standard,
         [](auto& f) { f.attachments = {fileWith(UploadStatus::failed)}; }, none, false, false},
        {"an attachment uploaded", L::standard,
         [](auto& f) { f.attachments = {fileWith(UploadStatus::completed)}; }, none, false, true},
        {"fields not loaded", L::standard, [](auto&) {}, std::nullopt, false, false},
        {"a required field unanswered", L::standard, [](auto&) {},
         QList<RequestTicketField>{required("reason", RequestTicketFieldType::text)}, false, false},
        {"a required field answered by blanks", L::standard,
         [](auto& f) { f.answers.insert("reason", {.text = "  "}); },
         QList<RequestTicketField>{required("reason", RequestTicketFieldType::text)}, false, false},
        {"a required check box ticked", L::standard,
         [](auto& f) { f.answers.insert("tools", {.ticked = {"Laptop"}}); },
         QList<RequestTicketField>{required("tools", RequestTicketFieldType::checkbox)}, false,
         true},
        {"a required attachment field no control answers", L::standard, [](auto&) {},
         QList<RequestTicketField>{required("scan", RequestTicketFieldType::attachment)}, false,
         false},
        {"a required field of a default2 template", L::default2, [](auto&) {},
         QList<RequestTicketField>{required("reason", RequestTicketFieldType::text)}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh form for each row, so that one row's edit cannot reach the next.
        RequestTicketFormState form = sendable();
        c.edit(form);
        EXPECT_EQ(requestTicketCanSubmit(keyOf(c.layout, c.editing), form, c.fields, kToday),
                  c.expected);
    }
}

TEST(RequestTicketFormState, HasChangesAgainstTheBaseline) {
    struct Case {
        const char* what;
        std::function<void(RequestTicketFormState&)> edit;
        bool expected;
    };
    // Title and amount are compared without surrounding blanks, but an answer's text is compared
    // as it stands: "301" against "301 " is a change. Normal and scheduled count as equal while
    // the date is the same; urgent does not. Due dates are compared as instants, so another zone
    // alone changes nothing.
    const Case cases[] = {
        {"nothing", [](auto&) {}, false},
        {"title with blanks around it", [](auto& f) { f.title = "  Printer down "; }, false},
        {"another title", [](auto& f) { f.title = "Printer on fire"; }, true},
        {"normal to scheduled, same date",
         [](auto& f) { f.priority = RequestTicketPriority::scheduled; }, false},
        {"normal to urgent", [](auto& f) { f.priority = RequestTicketPriority::urgent; }, true},
        {"the same instant in another zone",
         [](auto& f) { f.dueAt = f.dueAt->toTimeZone(QTimeZone("Asia/Yangon")); }, false},
        {"another due date", [](auto& f) { f.dueAt = f.dueAt->addDays(1); }, true},
        {"due date taken away", [](auto& f) { f.dueAt.reset(); }, true},
        {"amount with blanks", [](auto& f) { f.amount = " 120 "; }, false},
        {"an attachment alone",
         [](auto& f) { f.attachments = {fileWith(UploadStatus::completed)}; }, false},
        {"the default-layout choices",
         [](auto& f) {
             f.projectId = "p-1";
             f.relatedTrackingCode = "TM1";
             f.assigneeId = "u-1";
         },
         false},
        {"an empty answer where none was", [](auto& f) { f.answers.insert("new", {}); }, false},
        {"ticks re-ordered",
         [](auto& f) {
             // The same two options in another order count as a change, so the ticked list is
             // compared in sequence and not as a set.
             f.answers["tools"].ticked = {"Mouse", "Laptop"};
         },
         true},
        {"an answer's text with a trailing blank", [](auto& f) { f.answers["room"].text += ' '; },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RequestTicketFormState form = sendable();
        form.dueAt = startOf(kToday.addDays(4));
        form.amount = QStringLiteral("120");
        form.answers.insert("tools", {.ticked = {"Laptop", "Mouse"}});
        form.answers.insert("room", {.text = "301"});
        // Must come after the date, amount and answers are filled in and before the row's edit.
        // Taken earlier, the "nothing" row would already report a change.
        form.baseline = baselineOf(form);
        c.edit(form);
        EXPECT_EQ(form.hasChanges(), c.expected);
    }
}

TEST(RequestTicketFormState, CopyDropsTheErrorAndClearFlagsWin) {
    RequestTicketFormState form = sendable();
    form.error = QStringLiteral("work_request_field_required");
    form.projectId = QStringLiteral("p-1");
    form.dueAt = startOf(kToday);

    // The error goes although the call does not mention it, while the project and due date,
    // equally unmentioned, are carried over.
    const RequestTicketFormState titled = form.copyWith({.title = QStringLiteral("Other")});
    EXPECT_FALSE(titled.error);
    EXPECT_EQ(titled.projectId, QStringLiteral("p-1"));
    EXPECT_EQ(titled.dueAt, startOf(kToday));

    // Value and clear flag are given together for both fields, and the flag wins: the due date of
    // 30 December and "p-2" are both discarded.
    const RequestTicketFormState cleared = form.copyWith({.dueAt = startOf(kToday.addDays(1)),
                                                          .projectId = "p-2",
                                                          .clearDueAt = true,
                                                          .clearProjectId = true});
    EXPECT_FALSE(cleared.dueAt);
    EXPECT_FALSE(cleared.projectId);
    EXPECT_EQ(cleared.departmentId, QStringLiteral("dep-1"));
}

TEST(RequestTicketFormState, DraftAndPastDates) {
    struct Case {
        const char* what;
        std::function<void(RequestTicketFormState&)> edit;
        bool draft;
    };
    const Case cases[] = {
        {"empty", [](auto&) {}, false},
        {"priority and assignee only",
         [](auto& f) {
             // Priority, assignee and the person acted for do not make a draft, even all three
             // together, whereas a client or a related code does so alone.
             f.priority = RequestTicketPriority::urgent;
             f.assigneeId = "u-1";
             f.onBehalfOfUserId = "u-2";
         },
         false},
        {"a blank title", [](auto& f) { f.title = "  "; }, false},
        {"an unanswered answer", [](auto& f) { f.answers.insert("a", {.text = " "}); }, false},
        {"a title", [](auto& f) { f.title = "x"; }, true},
        {"a due date", [](auto& f) { f.dueAt = startOf(kToday); }, true},
        {"a client", [](auto& f) { f.clientId = "cl-1"; }, true},
        {"a related code", [](auto& f) { f.relatedTrackingCode = "TM1"; }, true},
        {"an attachment", [](auto& f) { f.attachments = {fileWith(UploadStatus::failed)}; }, true},
        {"a ticked answer", [](auto& f) { f.answers.insert("a", {.ticked = {"x"}}); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts from an empty form, not from sendable(), whose title would make every row a
        // draft.
        RequestTicketFormState form;
        c.edit(form);
        EXPECT_EQ(form.hasDraft(), c.draft);
    }

    RequestTicketFormState dated;
    // Without a due date there is nothing to be past.
    EXPECT_FALSE(dated.isDueAtPast(kToday));
    dated.dueAt = QDateTime(kToday, QTime(0, 0));
    EXPECT_FALSE(dated.isDueAtPast(kToday));
    // 23:59 on 28 December is one minute before today's midnight and already past, while today at
    // 00:00 is not: the line runs between days, whatever the hour.
    dated.dueAt = QDateTime(kToday.addDays(-1), QTime(23, 59));
    EXPECT_TRUE(dated.isDueAtPast(kToday));
    EXPECT_TRUE(dated.hasPastDueAt(kToday));
}
