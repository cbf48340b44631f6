/*
 * Runs the request ticket repository against a fake backend and compares the requests sent, the
 * results returned and the lines logged with expected values. One table describes the operations,
 * each with its route, reply and expected texts, and three tests loop over it, so a new entry is
 * tried with success, refused statuses and, where it reads the reply, unreadable bodies. Results
 * of different types are first reduced to one plain Outcome, which lets a single loop compare
 * them. The loops register the reply before the call and build a fresh fixture for each run, so
 * requests from one run never count in another.
 */
#include "api_harness.h"
#include "ticket_data_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The harness's service under the repository, as the app wires them.
struct RepositoryFixture {
    // The harness must stay declared above the repository: members are built in declaration order,
    // and the repository's initializer dereferences h.service. Destruction runs the other way, so
    // the repository goes before the harness it was built on.
    ApiHarness h;
    RequestTicketRepositoryImpl repository{
        std::make_shared<RequestTicketRemoteDatasource>(*h.service)};
};

// What one operation ended with, whatever its data.
struct Outcome {
    // A failure leaves the summary empty and a success leaves the error empty, so a test can
    // compare either text without first asking which branch was taken.
    bool ok = false;
    QString error;
    // A short reading of the data of a success.
    QString summary;
};

// Callers have to name T explicitly, because it cannot be deduced from a lambda or a function name
// passed as a std::function. The summary is called only for a success, so it may rely on the data
// being there.
template <class T>
Outcome outcomeOf(const std::optional<Result<T>>& result,
                  const std::function<QString(const T&)>& summary) {
    // An empty optional has to be ruled out first, since the lines below dereference it. The
    // marker text then appears in the failed comparison, which tells a task that did not finish
    // from one that failed.
    if (!result) {
        return {false, QStringLiteral("<timed out>"), {}};
    }
    if (const auto* failure = result->failure()) {
        return {false, failure->message, {}};
    }
    // The success pointer is dereferenced only after failure() has given null.
    return {true, {}, summary(result->success()->data)};
}

// Serves results that carry no data, so a success has nothing to summarise and gets a constant
// word. An operation expecting "done" thus learns from its outcome only that the call succeeded;
// what it sent is compared separately.
Outcome outcomeOf(const std::optional<Result<void>>& result) {
    if (!result) {
        return {false, QStringLiteral("<timed out>"), {}};
    }
    if (const auto* failure = result->failure()) {
        return {false, failure->message, {}};
    }
    return {true, {}, QStringLiteral("done")};
}

// Joins the two values that identify a ticket, for example "wr-101 TCK-0101", so a ticket parsed
// with either one missing no longer equals the expected text.
QString ticketSummary(const WorkRequest& ticket) {
    return ticket.id + QLatin1Char(' ') + ticket.trackingCode;
}

// Keeps the order of the list and writes an empty name as nothing after the equals sign, as in
// "d-1=Finance,d-2=". An empty list gives an empty string.
QString optionsSummary(const QList<RequestTicketOption>& options) {
    QStringList parts;
    for (const RequestTicketOption& option : options) {
        parts.append(option.id + QLatin1Char('=') + option.name);
    }
    return parts.join(QLatin1Char(','));
}

// Departments are joined with a plus sign after the slash. In "u-1/IT,u-2/" the second person has
// none, and the slash stays, so an empty department list is still visible.
QString peopleSummary(const QList<WorkRequestCandidate>& people) {
    QStringList parts;
    for (const WorkRequestCandidate& person : people) {
        parts.append(person.id + QLatin1Char('/') + person.departments.join(QLatin1Char('+')));
    }
    return parts.join(QLatin1Char(','));
}

// The vendor is put in first, yet the expected parts list "fields[parts]" before "fields[vendor]":
// the order sent is that of the keys, not of insertion. The leading space in the vendor text must
// survive, and the two ticks must arrive as "Screen, Keyboard".
RequestTicketAnswers stepAnswers() {
    RequestTicketAnswer vendor;
    vendor.text = QStringLiteral(" Shop A");
    RequestTicketAnswer parts;
    parts.ticked = {QStringLiteral("Screen"), QStringLiteral("Keyboard")};
    return {{QStringLiteral("vendor"), vendor}, {QStringLiteral("parts"), parts}};
}

// One operation of the repository: how it is called, where it goes, what it sends, what a
// success gives and what a refused status gives.
struct Operation {
    // Used only in failure messages, to tell which entry of the table broke.
    const char* name;
    // Method and path are used twice: to register the reply on the fake backend and to look up the
    // request afterwards. The path holds no query string, as the query is compared on its own.
    QByteArray method;
    QString path;
    std::function<Outcome(RequestTicketRepository&)> call;
    QJsonValue reply;
    // The query items, in order, and the multipart text parts, in order.
    QList<QPair<QString, QString>> query;
    // Compared only when the method is POST, so entries with another method leave it empty.
    QJsonArray parts;
    QString summary;
    // The error expected when a status is refused and no other text applies, as with 202 and 204
    // in the status test.
    QString fixedFailure;
    // The error line in the log is built from this label, then " error: " and the message. It
    // differs from the fixed failure text, so both are kept.
    QString logLabel;
    QString successLine;
    // Whether a success reads the reply at all.
    bool readsReply = true;
};

// Entries are filled by position, so a member added to Operation in the middle shifts every entry
// here. Entries that stop before the last value keep readsReply true. The calls capture their
// request records by copy, because the locals are gone once this function has returned.
QList<Operation> operations() {
    // The ticket writes that return a ticket share this reply, and the text below is what
    // ticketSummary makes of it. Their entries therefore differ in route, parts and wording, not
    // in the result.
    const QJsonValue ticket = ticketDataFixture(QStringLiteral("created_ticket.json"));
    const QString created = QStringLiteral("wr-101 TCK-0101");
    WorkRequestQuery query;
    // The spaces around the word must not reach the server: the expected query item is "design".
    // The page size is left alone, so the "per_page" of 30 in the entry is the default.
    query.search = QStringLiteral(" design ");
    query.lanes = {WorkRequestLane::internal};
    query.boardStatus = WorkRequestBoardStatus::completed;
    query.page = 2;

    SubmitWorkRequestRequest submit;
    submit.templateId = QStringLiteral("tpl-1-2");
    // The title and the amount are padded to show that both are trimmed, giving "Laptop" and
    // "1450". The answers from stepAnswers keep their spaces, so the two rules are checked in one
    // request.
    submit.title = QStringLiteral(" Laptop ");
    submit.description = QStringLiteral("For design");
    submit.priority = WorkRequestPriority::high;
    submit.dueDate = dueInYangon();
    submit.amount = QStringLiteral(" 1450 ");
    submit.answers = stepAnswers();
    submit.attachmentIds = {QStringLiteral("file-1")};
    submit.onBehalfOfUserId = QStringLiteral("u-4");
    // Description and due date are left unset, and the entry still expects both parts with empty
    // values. An update thus sends them even when they hold nothing.
    UpdateWorkRequestRequest update;
    update.id = QStringLiteral("wr-101");
    update.title = QStringLiteral("Laptop");
    update.priority = WorkRequestPriority::medium;
    // No priority is set here, and the entry expects "medium", so the default of the record is
    // part of what is checked.
    ResubmitWorkRequestRequest resubmit;
    resubmit.id = QStringLiteral("wr-101");
    resubmit.title = QStringLiteral("Laptop");
    resubmit.description = QStringLiteral(" Fixed ");
    resubmit.dueDate = dueInYangon();
    // Priority and proof are left at their defaults, which the entry expects as "medium" and "0".
    // The step number is sent as the text "1".
    CreateTicketTaskRequest task;
    task.trackingCode = QStringLiteral("TCK-0101");
    task.stepNo = 1;
    task.title = QStringLiteral("Order it");
    task.description = QStringLiteral("Today");
    task.assigneeIds = {QStringLiteral("u-3")};
    // Only the title and the due flag are touched. The entry expects just those two parts, the due
    // date being empty, so unset fields of a task edit are left out rather than sent blank.
    UpdateTicketTaskRequest taskEdit;
    taskEdit.title = QStringLiteral("Order it now");
    taskEdit.dueChanged = true;

    using Repo = RequestTicketRepository;
    return {
        {"getWorkRequests",
         "GET",
         "/work-requests",
         [query](Repo& r) {
             return outcomeOf<PaginatedWorkRequests>(
                 runTask(r.getWorkRequests(query)), [](const PaginatedWorkRequests& page) {
                     QStringList ids;
                     for (const WorkRequest& row : page.items) {
                         ids.append(row.id);
                     }
                     // The ids are joined outside the arg() chain, which belongs to the literal
                     // alone, so a percent sign in an id could not be taken for a marker. The four
                     // figures then fill the markers, giving "page 2/4 of 95, 30 each".
                     return ids.join(QLatin1Char(',')) +
                            QStringLiteral(" page %1/%2 of %3, %4 each")
                                .arg(page.meta.currentPage)
                                .arg(page.meta.lastPage)
                                .arg(page.meta.total)
                                .arg(page.meta.perPage);
                 });
         },
         ticketDataFixture(QStringLiteral("work_requests_page.json")),
         {{"page", "2"},
          {"per_page", "30"},
          {"board_status", "completed"},
          {"kind", "internal"},
          {"search", "design"}},
         {},
         "wr-201,wr-202,wr-203 page 2/4 of 95, 30 each",
         "Failed to fetch tickets",
         "Fetch work requests",
         "Work requests fetched: 3"},
        {"getDetail",
         "GET",
         "/work-requests/wr-201",
         [](Repo& r) {
             return outcomeOf<WorkRequestDetail>(
                 runTask(r.getDetail(QStringLiteral("wr-201"))),
                 [](const WorkRequestDetail& detail) {
                     // A missing description becomes an empty string, so the comparison fails with
                     // a readable text instead of throwing. Only the number of approvals is
                     // checked here, not what they hold.
                     return detail.request.trackingCode + QLatin1Char(' ') +
                            detail.description.value_or(QString()) +
                            QStringLiteral(" approvals %1").arg(detail.approvals.size());
                 });
         },
         ticketDataFixture(QStringLiteral("work_request_detail.json")),
         {},
         {},
         "TCK-0201 A 16 inch laptop approvals 1",
         "Failed to fetch ticket",
         "Fetch work request",
         "Work request fetched: TCK-0201"},
        {"getTemplateOptions internal",
         "GET",
         "/work-request-templates",
         [](Repo& r) {
             // The internal catalogue is the one that asks for usable templates only, through the
             // query item "usable_only" set to 1.
             return outcomeOf<QList<RequestTicketTemplateOption>>(
                 runTask(r.getTemplateOptions(RequestTicketCatalogue::internal)),
                 [](const QList<RequestTicketTemplateOption>& options) {
                     QStringList ids;
                     for (const RequestTicketTemplateOption& option : options) {
                         ids.append(option.id);
                     }
                     return ids.join(QLatin1Char(','));
                 });
         },
         ticketDataFixture(QStringLiteral("template_options_internal.json")),
         {{"usable_only", "1"}},
         {},
         "3,5",
         "Failed to fetch templates",
         "Fetch template options",
         "Template options fetched: 2"},
        {"getTemplateOptions external",
         "GET",
         "/work-request-templates/external",
         [](Repo& r) {
             // The reply is the same fixture as for the internal catalogue, yet the options must
             // come back marked external. The catalogue is therefore taken from the request and
             // not from the reply.
             return outcomeOf<QList<RequestTicketTemplateOption>>(
                 runTask(r.getTemplateOptions(RequestTicketCatalogue::external)),
                 [](const QList<RequestTicketTemplateOption>& options) {
                     // value(0) gives a default option for an empty list, where indexing would be
                     // invalid, so an empty result ends in a failed comparison and not in a crash.
                     return QString::number(options.size()) + QLatin1Char(' ') +
                            request_ticket_enums::toString(options.value(0).catalogue);
                 });
         },
         ticketDataFixture(QStringLiteral("template_options_internal.json")),
         {},
         {},
         "2 RequestTicketCatalogue.external",
         "Failed to fetch templates",
         "Fetch template options",
         "Template options fetched: 2"},
        {"getTemplateFields",
         "GET",
         "/work-request-templates/tpl-1-1",
         [](Repo& r) {
             return outcomeOf<QList<RequestTicketField>>(
                 runTask(r.getTemplateFields(QStringLiteral("tpl-1-1"))),
                 [](const QList<RequestTicketField>& fields) {
                     QStringList keys;
                     for (const RequestTicketField& field : fields) {
                         // The sort order is written next to the key, so the expected text shows
                         // both the order of the list and the number that led to it.
                         keys.append(field.key + QLatin1Char(':') +
                                     QString::number(field.sortOrder));
                     }
                     return keys.join(QLatin1Char(','));
                 });
         },
         ticketDataFixture(QStringLiteral("template_fields.json")),
         {},
         {},
         // Sorted by sort order; the element that is no object is skipped.
         "from:1,kind:2,reason:3",
         "Failed to fetch template fields",
         "Fetch template fields",
         "Template fields fetched: 3"},
        {"getClientOptions",
         "GET",
         "/work-requests/client-options",
         [](Repo& r) {
             return outcomeOf<QList<RequestTicketOption>>(runTask(r.getClientOptions()),
                                                          optionsSummary);
         },
         ticketDataFixture(QStringLiteral("client_options.json")),
         {},
         {},
         "c-1=Kyaw Trading,c-2=Golden Rice Co.",
         "Client options failed",
         "Client options",
         "Client options fetched: 2"},
        {"getClientUsers",
         "GET",
         "/work-requests/client-options/c-1/users",
         [](Repo& r) {
             return outcomeOf<QList<WorkRequestCandidate>>(
                 runTask(r.getClientUsers(QStringLiteral("c-1"))), peopleSummary);
         },
         ticketDataFixture(QStringLiteral("people.json")),
         {},
         {},
         "u-1/IT,u-2/",
         "Client users failed",
         "Client users",
         "Client users fetched: 2"},
        {"getDepartmentOptions",
         "GET",
         "/work-requests/department-options",
         [](Repo& r) {
             return outcomeOf<QList<RequestTicketOption>>(runTask(r.getDepartmentOptions()),
                                                          optionsSummary);
         },
         ticketDataFixture(QStringLiteral("department_options.json")),
         {},
         {},
         // Rows without an id, or with an empty one, are left out; a missing name is empty.
         "d-1=Finance,d-2=",
         "Department options failed",
         "Department options",
         "Department options fetched: 2"},
        {"getAssigneeOptions",
         "GET",
         "/work-requests/assignee-options",
         [](Repo& r) {
             // The space in the id checks that the value survives the trip through the query. The
             // test compares decoded items, so it does not fix how the space is encoded.
             return outcomeOf<QList<WorkRequestCandidate>>(
                 runTask(r.getAssigneeOptions(QStringLiteral("d 1"))), peopleSummary);
         },
         ticketDataFixture(QStringLiteral("people.json")),
         {{"department_id", "d 1"}},
         {},
         "u-1/IT,u-2/",
         "Assignee options failed",
         "Assignee options",
         "Assignee options fetched: 2"},
        {"submit",
         "POST",
         "/work-requests",
         [submit](Repo& r) {
             return outcomeOf<WorkRequest>(runTask(r.submit(submit)), ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"template_id", "tpl-1-2"}, QJsonArray{"title", "Laptop"},
                    QJsonArray{"priority", "high"}, QJsonArray{"description", "For design"},
                    QJsonArray{"due_date", "2026-12-30 03:00:00"}, QJsonArray{"amount", "1450"},
                    QJsonArray{"on_behalf_of_user_id", "u-4"},
                    QJsonArray{"fields[parts]", "Screen, Keyboard"},
                    QJsonArray{"fields[vendor]", " Shop A"},
                    QJsonArray{"attachment_ids[0]", "file-1"}},
         created,
         "Submit work request failed",
         "Submit work request",
         "Submit work request ok: TCK-0101"},
        {"update",
         "POST",
         "/work-requests/wr-101",
         [update](Repo& r) {
             // The id of the record goes into the path and is not repeated among the expected
             // parts.
             return outcomeOf<WorkRequest>(runTask(r.update(update)), ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"title", "Laptop"}, QJsonArray{"description", ""},
                    QJsonArray{"priority", "medium"}, QJsonArray{"due_date", ""}},
         created,
         "Update work request failed",
         "Update work request",
         "Update work request ok: TCK-0101"},
        {"resubmit",
         "POST",
         "/work-requests/wr-101/resubmit",
         [resubmit](Repo& r) {
             // The padded description comes out as "Fixed". The entry has no parts for an amount,
             // answers or attachments, since the record leaves them unset.
             return outcomeOf<WorkRequest>(runTask(r.resubmit(resubmit)), ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"title", "Laptop"}, QJsonArray{"description", "Fixed"},
                    QJsonArray{"priority", "medium"},
                    QJsonArray{"due_date", "2026-12-30 03:00:00"}},
         created,
         "Resubmit work request failed",
         "Resubmit work request",
         "Resubmit work request ok: TCK-0101"},
        {"deleteWorkRequest",
         "DELETE",
         "/work-requests/wr-101",
         [](Repo& r) { return outcomeOf(runTask(r.deleteWorkRequest(QStringLiteral("wr-101")))); },
         QJsonObject{{"message", "Deleted"}},
         {},
         {},
         "done",
         "Failed to delete ticket",
         "Delete work request",
         "Work request deleted: wr-101",
         false},
        {"decide",
         "POST",
         "/work-requests/wr-101/decide",
         [](Repo& r) {
             // The arguments after the verb are option, remark and amount, in that order. The
             // option keeps its spaces because it is sent unchanged, while the blank remark and
             // the blank amount are dropped, so neither appears among the expected parts.
             return outcomeOf<WorkRequest>(
                 runTask(r.decide(QStringLiteral("wr-101"), WorkRequestVerb::approve,
                                  QStringLiteral(" Buy new "), QStringLiteral("  "),
                                  QStringLiteral(" "), stepAnswers())),
                 ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"verb", "approve"}, QJsonArray{"option", " Buy new "},
                    QJsonArray{"fields[parts]", "Screen, Keyboard"},
                    QJsonArray{"fields[vendor]", " Shop A"}},
         created,
         "Decide work request failed",
         "Decide work request",
         "Decide work request ok: TCK-0101"},
        {"changeStatus",
         "POST",
         "/work-requests/wr-101/status",
         [](Repo& r) {
             return outcomeOf<WorkRequest>(
                 runTask(
                     r.changeStatus(QStringLiteral("wr-101"), WorkRequestBoardStatus::completed)),
                 ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"status", "completed"}},
         created,
         "Change work request status failed",
         "Change work request status",
         "Change work request status ok: TCK-0101"},
        {"close",
         "POST",
         "/work-requests/wr-101/close",
         [](Repo& r) {
             // Trimming takes the line break as well as the spaces, so the remark arrives as "All
             // done".
             return outcomeOf<WorkRequest>(
                 runTask(r.close(QStringLiteral("wr-101"), QStringLiteral(" All done \n"))),
                 ticketSummary);
         },
         ticket,
         {},
         QJsonArray{QJsonArray{"remark", "All done"}},
         created,
         "Close work request failed",
         "Close work request",
         "Close work request ok: TCK-0101"},
        {"reopenTask",
         "POST",
         "/work-requests/wr-101/reopen-task",
         [](Repo& r) {
             // Unlike a decision, which leaves a blank remark out, reopening a task trims it to
             // nothing and keeps the part.
             return outcomeOf<WorkRequest>(
                 runTask(r.reopenTask(QStringLiteral("wr-101"), QStringLiteral("   "))),
                 ticketSummary);
         },
         ticket,
         {},
         // An empty remark is still sent.
         QJsonArray{QJsonArray{"remark", ""}},
         created,
         "Reopen work request task failed",
         "Reopen work request task",
         "Reopen work request task ok: TCK-0101"},
        {"createTask",
         "POST",
         "/tasks",
         [task](Repo& r) { return outcomeOf(runTask(r.createTask(task))); },
         QJsonObject{{"data", QJsonObject{{"id", "t-1"}}}},
         {},
         QJsonArray{QJsonArray{"title", "Order it"}, QJsonArray{"description", "Today"},
                    QJsonArray{"priority", "medium"}, QJsonArray{"requires_proof", "0"},
                    QJsonArray{"tracking_code", "TCK-0101"}, QJsonArray{"assignee_ids[0]", "u-3"},
                    QJsonArray{"step_no", "1"}},
         "done",
         "Failed to create task",
         "Create ticket task",
         "Ticket task created: TCK-0101",
         false},
        {"updateTask",
         "POST",
         "/tasks/t-1",
         [taskEdit](Repo& r) {
             // The task id is passed beside the record and ends up in the path.
             return outcomeOf(runTask(r.updateTask(QStringLiteral("t-1"), taskEdit)));
         },
         QJsonObject{{"data", QJsonObject{{"id", "t-1"}}}},
         {},
         QJsonArray{QJsonArray{"title", "Order it now"}, QJsonArray{"due_date", ""}},
         "done",
         "Failed to update task",
         "Update task",
         "Task updated: t-1",
         false},
    };
}

// Adds the prefix the data source puts before its lines, so the table can hold just the wording.
QString logLine(const QString& line) {
    return QStringLiteral("RequestTicketRemoteDatasource: ") + line;
}

} // namespace

// Runs each operation with a good reply and checks the outcome, the request and the log together.
TEST(RequestTicketRepository, EveryOperationSendsItsRequestAndReadsItsReply) {
    for (const Operation& op : operations()) {
        // Both statuses must count as success for each operation, whether it reads or writes.
        for (const int status : {200, 201}) {
            RepositoryFixture f;
            // The capture has to exist before the call, or the line written during it would be
            // missed. A new one per run keeps lines of earlier operations out of the comparison
            // below.
            DevLogCapture log;
            f.h.backend.onJson(op.method, op.path, status, op.reply);
            const Outcome outcome = op.call(f.repository);
            EXPECT_TRUE(outcome.ok)
                << op.name << ' ' << status << ": " << outcome.error.toStdString();
            EXPECT_EQ(outcome.summary, op.summary) << op.name;
            const auto requests = f.h.backend.requestsTo(op.path, op.method);
            // Stops the test here if the count is wrong, because the checks below index the first
            // request. It also catches an operation that sends its request twice.
            ASSERT_EQ(requests.size(), 1) << op.name;
            // The whole list is compared, so order matters and an unexpected extra item fails.
            // Entries with an empty query require that no items are sent.
            EXPECT_EQ(requests[0].query.queryItems(QUrl::FullyDecoded), op.query) << op.name;
            EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token)) << op.name;
            if (op.method == "POST") {
                EXPECT_EQ(sentPartsJson(requests[0]), op.parts) << op.name;
            }
            // Comparing the filtered lines with a list of one shows that the success line is there
            // and that the data source logged nothing else, such as an error, during the call.
            EXPECT_EQ(log.lines.filter(QStringLiteral("RequestTicketRemoteDatasource")),
                      QStringList{logLine(op.successLine)})
                << op.name;
        }
    }
}

// Checks how the error text is chosen when a reply is not accepted, for each operation and each
// reply. Operations that never read a good reply are included, as their status still decides the
// outcome.
TEST(RequestTicketRepository, OtherStatusesAndErrorsGiveTheirTexts) {
    struct Reply {
        const char* what;
        FakeHttpReply reply;
        // None: the operation's fixed text.
        std::optional<QString> message;
    };
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // 204 and 202 are success codes in HTTP but are refused here, and the message "Queued" is
    // ignored in favour of the fixed text. A 500 shows the server's message without its "(and 2
    // more errors)" ending, or a general text when there is none. A message of spaces counts as
    // missing.
    const Reply replies[] = {
        {"204", FakeHttpReply::empty(204), std::nullopt},
        {"202", FakeHttpReply::json(202, QJsonObject{{"message", "Queued"}}), std::nullopt},
        {"500 with a message",
         FakeHttpReply::json(500, QJsonObject{{"message", "Ticket is locked (and 2 more errors)"}}),
         QStringLiteral("Ticket is locked")},
        {"500 without a message", FakeHttpReply::json(500, QJsonObject{}),
         QString::fromLatin1(ExceptionHandler::serverError)},
        {"422 with a blank message", FakeHttpReply::json(422, QJsonObject{{"message", "  "}}),
         QString::fromLatin1(ExceptionHandler::unprocessable)},
    };
    for (const Operation& op : operations()) {
        for (const Reply& r : replies) {
            RepositoryFixture f;
            DevLogCapture log;
            // The handler takes its own copy of the reply, so it does not depend on the loop
            // variable.
            f.h.backend.on(op.method, op.path,
                           [reply = r.reply](const FakeHttpRequest&) { return reply; });
            const Outcome outcome = op.call(f.repository);
            // An empty message in the table means the operation's own text, so 204 on getDetail
            // expects "Failed to fetch ticket", while a 500 with a message expects the same text
            // from all operations.
            const QString expected = r.message.value_or(op.fixedFailure);
            EXPECT_FALSE(outcome.ok) << op.name << ' ' << r.what;
            EXPECT_EQ(outcome.error, expected) << op.name << ' ' << r.what;
            // Looks for the line among all those captured, so other lines logged on the way do not
            // matter. The logged message must be the same as the returned one.
            EXPECT_TRUE(
                log.lines.contains(logLine(op.logLabel + QStringLiteral(" error: ") + expected)))
                << op.name << ' ' << r.what << '\n'
                << log.lines.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// A good status with a bad body must end in a failure with the generic text, not in an empty
// success and not in the operation's fixed text.
TEST(RequestTicketRepository, AReplyThatCannotBeReadFailsWithTheGenericText) {
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // The three bodies fail at different points: one is no JSON, one is JSON cut off in the
    // middle, and one is valid JSON with a list at the top where an object is needed.
    const FakeHttpReply unreadable[] = {
        FakeHttpReply::bytes(200, "<html>Bad gateway</html>", "text/html"),
        FakeHttpReply::bytes(200, R"({"data":{"id":"wr-1","ti)", "application/json"),
        FakeHttpReply::json(200, QJsonArray{QJsonObject{{"id", "wr-1"}}}),
    };
    for (const Operation& op : operations()) {
        // Deletion and the two task writes give no data from the reply, so a bad body says nothing
        // about them and they are left out.
        if (!op.readsReply) {
            continue;
        }
        for (const FakeHttpReply& reply : unreadable) {
            RepositoryFixture f;
            f.h.backend.on(op.method, op.path, [reply](const FakeHttpRequest&) { return reply; });
            const Outcome outcome = op.call(f.repository);
            EXPECT_FALSE(outcome.ok) << op.name;
            EXPECT_EQ(outcome.error, generic) << op.name;
        }
    }
}

TEST(RequestTicketRepository, WrongTypesFailTheWholeReplyAndStrayElementsAreSkipped) {
    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    RepositoryFixture f;
    // One body with the call that reads it. The flag tells whether the reply is acceptable; the
    // error is compared only when it is not.
    struct Case {
        const char* what;
        QByteArray method;
        QString path;
        QJsonValue body;
        std::function<Outcome(RequestTicketRepository&)> call;
        bool ok;
    };
    // The readers below reduce each result to a short text, mostly a count, since these cases are
    // about whether a body is accepted at all.
    auto list = [](RequestTicketRepository& r) {
        return outcomeOf<PaginatedWorkRequests>(
            runTask(r.getWorkRequests({})),
            [](const PaginatedWorkRequests& page) { return QString::number(page.items.size()); });
    };
    auto templates = [](RequestTicketRepository& r) {
        return outcomeOf<QList<RequestTicketTemplateOption>>(
            runTask(r.getTemplateOptions(RequestTicketCatalogue::internal)),
            [](const QList<RequestTicketTemplateOption>& o) { return QString::number(o.size()); });
    };
    auto departments = [](RequestTicketRepository& r) {
        return outcomeOf<QList<RequestTicketOption>>(runTask(r.getDepartmentOptions()),
                                                     optionsSummary);
    };
    // An empty request is enough here, because the fake backend replies by method and path. This
    // call shares its path with the ticket list and is told apart by POST.
    auto submit = [](RequestTicketRepository& r) {
        return outcomeOf<WorkRequest>(runTask(r.submit({})), ticketSummary);
    };
    auto fields = [](RequestTicketRepository& r) {
        return outcomeOf<QList<RequestTicketField>>(
            runTask(r.getTemplateFields(QStringLiteral("tpl-1"))),
            [](const QList<RequestTicketField>& f) { return QString::number(f.size()); });
    };
    const QString kList = QStringLiteral("/work-requests");
    const QString kTemplates = QStringLiteral("/work-request-templates");
    const QString kDepartments = QStringLiteral("/work-requests/department-options");
    // Values are not converted between types: the number 7 is no ticket id, and the text "2" is no
    // step count. A missing key is different from a wrong one: no "data" or no "fields" is
    // accepted, while "fields" holding a string fails the whole reply.
    const Case cases[] = {
        {"a numeric ticket id", "GET", kList,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 7}}}}}, list, false},
        {"a text step count", "GET", kList,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"step_count", "2"}}}}}, list, false},
        {"an object where the list belongs", "GET", kList,
         QJsonObject{{"data", QJsonObject{{"id", "wr-1"}}}}, list, false},
        {"no data at all", "GET", kList, QJsonObject{{"message", "ok"}}, list, true},
        {"a numeric template id", "GET", kTemplates,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 3}}}}}, templates, false},
        {"a text expense flag", "GET", kTemplates,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"has_expense_step", "yes"}}}}}, templates,
         false},
        {"a numeric department id", "GET", kDepartments,
         QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 4}, {"name", "Ops"}}}}}, departments,
         false},
        {"a list where the created ticket belongs", "POST", kList,
         QJsonObject{{"data", QJsonArray{}}}, submit, false},
        {"a string of options", "GET", kTemplates + QStringLiteral("/tpl-1"),
         QJsonObject{{"data", QJsonObject{{"fields", QJsonArray{QJsonObject{
                                                         {"key", "k"}, {"options", "A,B"}}}}}}},
         fields, false},
        {"fields that are no list", "GET", kTemplates + QStringLiteral("/tpl-1"),
         QJsonObject{{"data", QJsonObject{{"fields", "none"}}}}, fields, false},
        {"no fields", "GET", kTemplates + QStringLiteral("/tpl-1"),
         QJsonObject{{"data", QJsonObject{{"name", "Empty"}}}}, fields, true},
    };
    for (const Case& c : cases) {
        // Several cases use the same route with different bodies, so each gets its own backend.
        RepositoryFixture one;
        one.h.backend.onJson(c.method, c.path, 200, c.body);
        const Outcome outcome = c.call(one.repository);
        EXPECT_EQ(outcome.ok, c.ok) << c.what;
        if (!c.ok) {
            EXPECT_EQ(outcome.error, generic) << c.what;
        }
    }
}

// Checks values the summaries of the table do not show: the catalogue, the layout, the host
// company and the creation time, which may be missing.
TEST(RequestTicketRepository, TemplateOptionsCarryTheirCatalogueLayoutAndDates) {
    RepositoryFixture f;
    f.h.backend.onJson("GET", "/work-request-templates/external", 200,
                       QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "x-1"},
                                                                   {"name", "Shared repair"},
                                                                   {"kind", "support"},
                                                                   {"host_company_name", "Acme"},
                                                                   {"layout", "Default_1"}}}}});
    f.h.backend.onJson("GET", "/work-request-templates", 200,
                       ticketDataFixture(QStringLiteral("template_options_internal.json")));
    const auto internal =
        runTask(f.repository.getTemplateOptions(RequestTicketCatalogue::internal));
    // Both parts are needed: the first catches a task that did not finish, the second a failure.
    // The data is dereferenced right after.
    ASSERT_TRUE(internal && internal->isSuccess());
    const QList<RequestTicketTemplateOption> options = *internal->data();
    ASSERT_EQ(options.size(), 2);
    EXPECT_EQ(options[0].catalogue, RequestTicketCatalogue::internal);
    EXPECT_TRUE(options[0].isSupport());
    EXPECT_EQ(options[0].layout, RequestTicketLayout::default1);
    EXPECT_EQ(options[0].createdAt, QDateTime(QDate(2026, 3, 4), QTime(8, 30), QTimeZone::utc()));
    // The expected text is worked out from the UTC time through the local zone, so the test holds
    // on a machine in any time zone.
    EXPECT_EQ(options[0].formattedCreatedAt(),
              QDateTime(QDate(2026, 3, 4), QTime(8, 30), QTimeZone::utc())
                  .toLocalTime()
                  .toString(QStringLiteral("dd MMM yyyy hh:mm AP")));
    EXPECT_FALSE(options[1].isSupport());
    EXPECT_TRUE(options[1].hasExpenseStep);
    EXPECT_EQ(options[1].layout, RequestTicketLayout::default2);
    // A template without a creation time gives an empty optional, and its formatted text is a
    // dash, so the view needs no check of its own.
    EXPECT_EQ(options[1].createdAt, std::nullopt);
    EXPECT_EQ(options[1].formattedCreatedAt(), QStringLiteral("—"));

    const auto external =
        runTask(f.repository.getTemplateOptions(RequestTicketCatalogue::external));
    ASSERT_TRUE(external && external->isSuccess());
    ASSERT_EQ(external->data()->size(), 1);
    const RequestTicketTemplateOption shared = external->data()->first();
    EXPECT_EQ(shared.catalogue, RequestTicketCatalogue::external);
    EXPECT_EQ(shared.hostCompanyName, QStringLiteral("Acme"));
    // The layout is compared exactly.
    EXPECT_EQ(shared.layout, RequestTicketLayout::standard);
    // The external catalogue sends no query at all, unlike the internal one with its "usable_only"
    // item.
    EXPECT_TRUE(
        f.h.backend.requestsTo("/work-request-templates/external", "GET")[0].query.isEmpty());
}

// Shows where the page figures come from when the reply has no "meta".
TEST(RequestTicketRepository, APageWithoutPagingFiguresTakesTheRequestedOnes) {
    RepositoryFixture f;
    QJsonObject body = ticketDataFixture(QStringLiteral("work_requests_page.json")).toObject();
    body.remove(QStringLiteral("meta"));
    f.h.backend.onJson("GET", "/work-requests", 200, body);
    WorkRequestQuery query;
    query.page = 5;
    const auto result = runTask(f.repository.getWorkRequests(query));
    ASSERT_TRUE(result && result->isSuccess());
    const PageMeta meta = result->data()->meta;
    // The query asked for page 5, so that becomes the current and the last page. The page size is
    // the default 30, and the total is the 3 rows received. With the last page equal to the
    // current one, no further page is offered.
    EXPECT_EQ(meta.currentPage, 5);
    EXPECT_EQ(meta.lastPage, 5);
    EXPECT_EQ(meta.perPage, 30);
    EXPECT_EQ(meta.total, 3);
    EXPECT_FALSE(meta.hasNextPage());
    const QList<WorkRequest> rows = result->data()->items;
    // Guards the indexing below, which reads the second and third rows.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[1].boardStatus, WorkRequestBoardStatus::ongoing);
    EXPECT_EQ(rows[1].clientName, QStringLiteral("Kyaw Trading"));
    EXPECT_EQ(rows[2].status, WorkRequestStatus::inReview);
    EXPECT_EQ(rows[2].boardStatus, WorkRequestBoardStatus::pending);
}

TEST(RequestTicketRepository, IdsAreOnePathSegmentAndAnEmptyIdSendsNothing) {
    RepositoryFixture f;
    // The braces stand for one path segment, so the detail call gets its reply only if the whole
    // id stays in a single segment.
    f.h.backend.onJson("GET", "/work-requests/{id}", 200,
                       ticketDataFixture(QStringLiteral("work_request_detail.json")));
    const auto detail = runTask(f.repository.getDetail(QStringLiteral("a/b c?")));
    ASSERT_TRUE(detail && detail->isSuccess());
    ASSERT_EQ(f.h.backend.requests().size(), 1);
    // The raw path is compared because decoding would hide the point. Left as it is, the slash in
    // "a/b c?" would start a new segment and the question mark a query.
    EXPECT_EQ(f.h.backend.requests().last().rawPath, QStringLiteral("/work-requests/a%2Fb%20c%3F"));

    const QString generic = QString::fromLatin1(ExceptionHandler::somethingWentWrong);
    // The detail request above was recorded, so the list is cleared for the check that nothing is
    // sent.
    f.h.backend.clearRequests();
    DevLogCapture log;
    EXPECT_EQ(runTask(f.repository.getDetail(QString()))->error(), generic);
    // Two dots are refused like an empty id: as a path segment they mean the parent, so the
    // request would go to another route.
    EXPECT_EQ(runTask(f.repository.close(QStringLiteral(".."), QString()))->error(), generic);
    EXPECT_EQ(runTask(f.repository.updateTask(QString(), {}))->error(), generic);
    EXPECT_TRUE(f.h.backend.requests().isEmpty());
    // A refused id is logged like any other failure, though no request was made.
    EXPECT_TRUE(
        log.lines.contains(logLine(QStringLiteral("Fetch work request error: ") + generic)));
}
