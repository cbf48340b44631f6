/*
 * Checks the form fields that the write records and a decision produce, without a repository or a
 * backend. Small builders make the answers, each record turns itself into an ordered list of
 * fields, and that list is compared as JSON with literal arrays or with one shared fixture. Order
 * is part of each comparison, so moving a field in a record breaks a test even when the values are
 * the same.
 */
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/domain/entities/create_ticket_task_request.h"
#include "features/request_ticket/domain/entities/request_ticket_form_fields.h"
#include "features/request_ticket/domain/entities/resubmit_work_request_request.h"
#include "features/request_ticket/domain/entities/submit_work_request_request.h"
#include "features/request_ticket/domain/entities/update_ticket_task_request.h"
#include "features/request_ticket/domain/entities/update_work_request_request.h"
#include "ticket_data_fixture.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

// Leaves the ticks empty, so the text alone decides what is sent.
RequestTicketAnswer textAnswer(const QString& text) {
    RequestTicketAnswer answer;
    answer.text = text;
    return answer;
}

// Leaves the text untouched, so an answer made here is sent through its ticks alone.
RequestTicketAnswer tickedAnswer(const QStringList& ticks) {
    RequestTicketAnswer answer;
    for (const QString& tick : ticks) {
        answer.ticked.append(tick);
    }
    return answer;
}

// A checkbox with two ticks, a text of spaces, an empty answer and a plain text.
RequestTicketAnswers mixedAnswers() {
    // "skipped" is given before "reason" and has no content, so it must vanish without disturbing
    // its neighbours. The text of spaces is not empty and must be sent.
    return {
        {QStringLiteral("devices"), tickedAnswer({"Laptop", "Mouse"})},
        {QStringLiteral("note"), textAnswer(QStringLiteral("   "))},
        {QStringLiteral("skipped"), textAnswer(QString())},
        {QStringLiteral("reason"), textAnswer(QStringLiteral("Old one broke "))},
    };
}

} // namespace

TEST(RequestTicketForms, AnswerFieldsJoinTicksKeepSpacesAndDropEmptyAnswers) {
    // The ticks are joined with a comma and a space, and the trailing space of the reason is kept.
    // The brackets around the array are needed because the macro would otherwise split its
    // argument at the commas inside the braces.
    EXPECT_EQ(formFieldsJson(requestTicketAnswerFields(mixedAnswers())),
              (QJsonArray{QJsonArray{"fields[devices]", "Laptop, Mouse"},
                          QJsonArray{"fields[note]", "   "},
                          QJsonArray{"fields[reason]", "Old one broke "}}));
    // Ticks win over a text the answer still carries.
    RequestTicketAnswer both = tickedAnswer({"A"});
    // With both set, the field must read "A" only, so a leftover text cannot reach the server.
    both.text = QStringLiteral("ignored");
    EXPECT_EQ(formFieldsJson(requestTicketAnswerFields({{QStringLiteral("k"), both}})),
              (QJsonArray{QJsonArray{"fields[k]", "A"}}));
    EXPECT_TRUE(requestTicketAnswerFields({}).isEmpty());
}

TEST(RequestTicketForms, EveryWriteRecordSendsItsPartsInOrder) {
    // Sets the optional ids and pads the free texts, so the fixture covers the long form of a
    // submission, with two attachments to show their numbering.
    SubmitWorkRequestRequest fullSubmit;
    fullSubmit.templateId = QStringLiteral("tpl-1-1");
    fullSubmit.title = QStringLiteral("  Leave for the wedding ");
    fullSubmit.description = QStringLiteral(" Three days\n");
    fullSubmit.priority = WorkRequestPriority::high;
    fullSubmit.dueDate = dueInYangon();
    fullSubmit.amount = QStringLiteral(" 250.50 ");
    fullSubmit.answers = mixedAnswers();
    fullSubmit.attachmentIds = {QStringLiteral("f-1"), QStringLiteral("f-2")};
    fullSubmit.handlingDepartmentId = QStringLiteral("d-1");
    fullSubmit.assigneeId = QStringLiteral("u-2");
    fullSubmit.clientId = QStringLiteral("c-3");
    fullSubmit.onBehalfOfUserId = QStringLiteral("u-4");
    fullSubmit.projectId = QStringLiteral("p-5");
    fullSubmit.relatedTrackingCode = QStringLiteral(" TCK-0009 ");

    // Empty description, no due date, an amount of spaces, empty or missing ids.
    SubmitWorkRequestRequest bareSubmit;
    bareSubmit.templateId = QStringLiteral("tpl-1-1");
    bareSubmit.title = QStringLiteral("Leave");
    bareSubmit.description = QStringLiteral("  ");
    bareSubmit.amount = QStringLiteral("   ");
    // The assignee is set to an empty string while the other ids stay unset, so both ways of
    // having no id pass through the same record.
    bareSubmit.assigneeId = QString();
    bareSubmit.relatedTrackingCode = QStringLiteral("  ");
    bareSubmit.answers = mixedAnswers();
    bareSubmit.attachmentIds = {QStringLiteral("f-9")};

    UpdateWorkRequestRequest update;
    update.id = QStringLiteral("wr-1");
    update.title = QStringLiteral(" New title ");
    update.description = QStringLiteral("  ");
    update.priority = WorkRequestPriority::urgent;
    update.amount = QStringLiteral(" 10 ");
    update.answers = {{QStringLiteral("reason"), textAnswer(QStringLiteral("Changed"))}};
    update.attachmentIds = {QStringLiteral("f-3")};
    // A copy that changes only the due date and the amount, so a difference between the two
    // fixture entries comes from these two fields. The original is not affected.
    UpdateWorkRequestRequest updateDue = update;
    updateDue.dueDate = dueInYangon();
    updateDue.amount = QStringLiteral("  ");

    ResubmitWorkRequestRequest resubmit;
    resubmit.id = QStringLiteral("wr-1");
    resubmit.title = QStringLiteral("Again ");
    // The description is a null string here, where the update above uses one of spaces, so both
    // kinds of empty text are covered.
    resubmit.description = QString();
    resubmit.priority = WorkRequestPriority::low;
    resubmit.answers = {{QStringLiteral("reason"), textAnswer(QStringLiteral("Fixed"))}};
    ResubmitWorkRequestRequest resubmitDue = resubmit;
    resubmitDue.dueDate = dueInYangon();

    CreateTicketTaskRequest fullTask;
    fullTask.trackingCode = QStringLiteral("TCK-0042");
    fullTask.stepNo = 2;
    fullTask.title = QStringLiteral(" Order the laptop ");
    fullTask.description = QStringLiteral(" From the usual shop ");
    fullTask.assigneeIds = {QStringLiteral("u-1"), QStringLiteral("u-2")};
    fullTask.priority = WorkRequestPriority::urgent;
    fullTask.dueDate = dueInYangon();
    fullTask.projectId = QStringLiteral("p-1");
    fullTask.requiresProof = true;
    fullTask.attachmentIds = {QStringLiteral("f-7")};
    fullTask.parentId = QStringLiteral("t-9");
    // Leaves out the tracking code and the step number, so the record describes a task that is not
    // tied to a ticket step.
    CreateTicketTaskRequest bareTask;
    bareTask.title = QStringLiteral("Call back");
    bareTask.description = QStringLiteral("Today");
    bareTask.assigneeIds = {QStringLiteral("u-me")};

    UpdateTicketTaskRequest taskEdit;
    taskEdit.title = QStringLiteral(" Renamed ");
    taskEdit.description = QStringLiteral("");
    taskEdit.priority = WorkRequestPriority::low;
    taskEdit.assigneeId = QStringLiteral("u-3");
    taskEdit.dueChanged = true;
    taskEdit.dueDate = dueInYangon();
    // This record and the next take the due date apart: here the flag is set without a date, there
    // a date is given without setting the flag. The fixture thereby fixes which of the two decides
    // what is sent.
    UpdateTicketTaskRequest clearDue;
    clearDue.dueChanged = true;
    UpdateTicketTaskRequest untouchedDue;
    untouchedDue.dueDate = dueInYangon();

    // Each name is a key in the fixture file. The fields are worked out while this table is built,
    // so the records must be complete by this point.
    const struct {
        const char* fixture;
        RequestTicketFormFields fields;
    } cases[] = {
        {"submit_full", fullSubmit.toFormFields()},
        {"submit_bare", bareSubmit.toFormFields()},
        {"update_without_due", update.toFormFields()},
        {"update_with_due", updateDue.toFormFields()},
        {"resubmit_without_due", resubmit.toFormFields()},
        {"resubmit_with_due", resubmitDue.toFormFields()},
        {"create_task_full", fullTask.toFormFields()},
        {"create_task_bare", bareTask.toFormFields()},
        {"update_task_full", taskEdit.toFormFields()},
        {"update_task_clear_due", clearDue.toFormFields()},
        {"update_task_untouched_due", untouchedDue.toFormFields()},
    };
    const QJsonObject expected = ticketDataFixture(QStringLiteral("form_fields.json")).toObject();
    for (const auto& c : cases) {
        // Stops on a missing key, which would otherwise give an undefined value and a failure that
        // looks like wrong fields.
        ASSERT_TRUE(expected.contains(QLatin1String(c.fixture))) << c.fixture;
        EXPECT_EQ(QJsonValue(formFieldsJson(c.fields)), expected.value(QLatin1String(c.fixture)))
            << c.fixture;
    }
}

// Covers the fields of a decision, which are built by a static function and so need no service.
TEST(RequestTicketForms, ADecisionSendsTheOptionUnchangedAndDropsBlankRemarkAndAmount) {
    const RequestTicketAnswers answers{
        {QStringLiteral("vendor"), textAnswer(QStringLiteral(" Shop A"))}};
    // The expected order is verb, option, remark, amount and then the answers. An empty option is
    // left out, as the last three cases show, while one with spaces around it goes through
    // unchanged. The remark " Fix the dates " and the amount " 120 " lose their spaces, but the
    // vendor answer keeps its own in each case.
    const struct {
        const char* what;
        WorkRequestVerb verb;
        QString option;
        QString remark;
        QString amount;
        QJsonArray expected;
    } cases[] = {
        {"an option with blank remark and amount", WorkRequestVerb::approve,
         QStringLiteral(" Buy new "), QStringLiteral("   "), QStringLiteral(" "),
         QJsonArray{QJsonArray{"verb", "approve"}, QJsonArray{"option", " Buy new "},
                    QJsonArray{"fields[vendor]", " Shop A"}}},
        {"remark and amount trimmed", WorkRequestVerb::revise, QString(),
         QStringLiteral(" Fix the dates "), QStringLiteral(" 120 "),
         QJsonArray{QJsonArray{"verb", "revise"}, QJsonArray{"remark", "Fix the dates"},
                    QJsonArray{"amount", "120"}, QJsonArray{"fields[vendor]", " Shop A"}}},
        {"reject", WorkRequestVerb::reject, QString(), QString(), QString(),
         QJsonArray{QJsonArray{"verb", "reject"}, QJsonArray{"fields[vendor]", " Shop A"}}},
        {"accept", WorkRequestVerb::accept, QString(), QString(), QString(),
         QJsonArray{QJsonArray{"verb", "accept"}, QJsonArray{"fields[vendor]", " Shop A"}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(formFieldsJson(RequestTicketRemoteDatasource::decisionFormFields(
                      c.verb, c.option, c.remark, c.amount, answers)),
                  c.expected)
            << c.what;
    }
}
