/*
 * Drives the request-ticket form through its real repository and datasource into a fake HTTP
 * backend, then checks the multipart parts that were sent and the state the form is left in.
 * FormHarness wires backend, upload queue and provider container together, and a form is reached
 * by its key, so reading the same key again gives the same form while it is open. Setters run
 * first, then submit is driven to its end or, for a late answer, held open by hand. Parts are
 * compared in the order sent, so that order is under test too. A successful submit raises the
 * shared work-requests revision by one, and a failed one leaves it alone.
 */
#include "api_harness.h"
#include "json_fixture.h"
#include "test_env_path.h"
#include "upload_harness.h"

#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/data/datasources/request_ticket_remote_datasource.h"
#include "features/request_ticket/data/repositories/request_ticket_repository_impl.h"
#include "features/request_ticket/presentation/providers/request_ticket_form_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

QJsonObject fixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_FORM_FIXTURES_DIR"), name).toObject();
}

// The form against the fake backend: the request-ticket repository and the upload queue both
// talk to it.
struct FormHarness {
    // Must stay the first member: the three below are built from its backend, service and time.
    // Members are destroyed in reverse, so the container also goes before the things it refers to.
    ApiHarness h;
    UploadWiring wiring{h.backend};
    ScriptedUploadServer uploads{h.backend};
    ProviderContainer container{
        {requestTicketRepositoryProvider.overrideWithValue(
            std::make_shared<RequestTicketRepositoryImpl>(
                std::make_shared<RequestTicketRemoteDatasource>(*h.service)))},
        &h.time};

    // Default answers for create, update, resubmit and the template. The template has an empty
    // field list, so no required field can hold a form back. A test that needs another answer
    // registers the same route again after construction.
    FormHarness() {
        h.backend.onJson("POST", "/work-requests", 201, fixture("created_ticket.json"));
        h.backend.onJson("POST", "/work-requests/{id}", 200, fixture("created_ticket.json"));
        h.backend.onJson("POST", "/work-requests/{id}/resubmit", 200,
                         fixture("created_ticket.json"));
        h.backend.onJson(
            "GET", "/work-request-templates/{id}", 200,
            QJsonObject{{"data", QJsonObject{{"id", "tpl-1"}, {"fields", QJsonArray{}}}}});
    }

    // The notifier belongs to the container. The reference must not be used once the provider for
    // this key has been disposed of.
    RequestTicketFormNotifier& form(const RequestTicketFormKey& key) {
        return container.read(requestTicketFormNotifierProvider(key));
    }
    void submit(const RequestTicketFormKey& key) { runTask(form(key).submit()); }
    // The parts of the last request to `path`, in the order sent.
    QList<QPair<QString, QString>> sent(const QString& path) const {
        QList<QPair<QString, QString>> parts;
        const QList<FakeHttpRequest> requests = h.backend.requestsTo(path, "POST");
        // With no request the list stays empty and the caller's comparison fails with a readable
        // message; last() on an empty list would break a precondition.
        if (requests.isEmpty()) {
            return parts;
        }
        for (const FakeHttpPart& part : requests.last().multipartParts()) {
            parts.append({part.name, QString::fromUtf8(part.body)});
        }
        return parts;
    }
    static QStringList namesOf(const QList<QPair<QString, QString>>& parts) {
        QStringList names;
        for (const auto& [name, value] : parts) {
            names << name;
        }
        return names;
    }
    // The marker keeps a missing part apart from one sent with an empty body, a difference the
    // update test relies on for due_date and description.
    static QString valueOf(const QList<QPair<QString, QString>>& parts, const QString& name) {
        for (const auto& [n, value] : parts) {
            if (n == name) {
                return value;
            }
        }
        return QStringLiteral("<absent>");
    }
};

RequestTicketFormKey newKey(RequestTicketLayout layout) {
    return {.layout = layout, .templateId = QStringLiteral("tpl-1")};
}

// Fills controls of every layout at once, so the parts that are sent show what each layout leaves
// out. Client comes before the person acted for and department before assignee, because choosing a
// different client or department clears the later one. The blanks around title and code are there
// to be trimmed.
void fillEveryControl(RequestTicketFormNotifier& form) {
    form.setTitle(QStringLiteral(" Printer down "));
    form.setDescription(QStringLiteral("Third floor"));
    form.setClient(QStringLiteral("cl-1"));
    form.setOnBehalfOf(QStringLiteral("u-9"));
    form.setDepartment(QStringLiteral("dep-1"));
    form.setAssignee(QStringLiteral("u-3"));
    form.setProject(QStringLiteral("p-2"));
    form.setRelatedTrackingCode(QStringLiteral(" TM000123-TI "));
    form.setAnswerText(QStringLiteral("room"), QStringLiteral("301"));
    form.setAnswerText(QStringLiteral("cleared"), QString());
}

} // namespace

TEST(RequestTicketFormSubmit, CreateSendsTheOptionalFieldsOfItsLayoutOnly) {
    using L = RequestTicketLayout;
    struct Case {
        L layout;
        QStringList names;
    };
    // These four go out on every layout, ahead of the optional ones. The answer "cleared", which
    // was set to an empty text, appears in no row: on create an empty answer is not sent.
    const QStringList base{"template_id", "title", "priority", "description"};
    const Case cases[] = {
        {L::standard, base + QStringList{"fields[room]"}},
        {L::default1, base + QStringList{"handling_department_id", "assignee_id", "client_id",
                                         "on_behalf_of_user_id", "project_id", "fields[room]"}},
        {L::default2, base + QStringList{"project_id", "related_tracking_code", "fields[room]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(request_ticket_enums::toString(c.layout).toStdString());
        // A new harness per layout, so the revision starts at 0 and one submit must bring it to
        // exactly 1.
        FormHarness f;
        RequestTicketFormNotifier& form = f.form(newKey(c.layout));
        fillEveryControl(form);
        f.submit(newKey(c.layout));
        const auto parts = f.sent(QStringLiteral("/work-requests"));
        EXPECT_EQ(FormHarness::namesOf(parts), c.names);
        EXPECT_EQ(FormHarness::valueOf(parts, "title"), "Printer down");
        EXPECT_EQ(FormHarness::valueOf(parts, "priority"), "medium");
        // Only default2 sends the code, so on the other layouts the lookup would give the absent
        // marker.
        if (c.layout == L::default2) {
            EXPECT_EQ(FormHarness::valueOf(parts, "related_tracking_code"), "TM000123-TI");
        }
        EXPECT_EQ(form.state().submittedId, QStringLiteral("wr-101"));
        EXPECT_EQ(form.state().submittedTrackingCode, QStringLiteral("TCK-0101"));
        EXPECT_FALSE(form.state().isSubmitting);
        EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
    }
}

TEST(RequestTicketFormSubmit, UpdateAndResubmitBodies) {
    FormHarness f;
    // An id without isResubmit goes to /work-requests/wr-7; with isResubmit, as further down, the
    // path gets /resubmit at the end.
    const RequestTicketFormKey edit{.layout = RequestTicketLayout::standard,
                                    .requestId = QStringLiteral("wr-7"),
                                    .templateId = QStringLiteral("tpl-1")};
    RequestTicketFormNotifier& editing = f.form(edit);
    editing.setTitle(QStringLiteral("Printer down"));
    editing.setAmount(QStringLiteral(" 120 "));
    editing.setAnswerText(QStringLiteral("room"), QString());
    f.submit(edit);
    const auto updated = f.sent(QStringLiteral("/work-requests/wr-7"));
    // No template_id here, unlike create. The emptied answer is dropped, but description and
    // due_date are sent with empty bodies although neither was set.
    EXPECT_EQ(FormHarness::namesOf(updated),
              (QStringList{"title", "description", "priority", "due_date", "amount"}));
    EXPECT_EQ(FormHarness::valueOf(updated, "due_date"), "");
    EXPECT_EQ(FormHarness::valueOf(updated, "description"), "");
    EXPECT_EQ(FormHarness::valueOf(updated, "amount"), "120");

    const RequestTicketFormKey again{.isResubmit = true,
                                     .layout = RequestTicketLayout::standard,
                                     .requestId = QStringLiteral("wr-8"),
                                     .templateId = QStringLiteral("tpl-1")};
    RequestTicketFormNotifier& resubmitting = f.form(again);
    resubmitting.setTitle(QStringLiteral("Printer down"));
    resubmitting.setDescription(QStringLiteral("Still down"));
    resubmitting.setAmount(QStringLiteral("120"));
    resubmitting.setPriority(RequestTicketPriority::urgent);
    // The start of a day in a zone east of UTC goes out as the evening before.
    resubmitting.setDueAt(QDateTime(QDate(2027, 1, 5), QTime(0, 0), QTimeZone("Asia/Yangon")));
    f.submit(again);
    const auto resent = f.sent(QStringLiteral("/work-requests/wr-8/resubmit"));
    // The amount was set to 120 and still does not appear: a resubmit leaves it out where an
    // update sends it.
    EXPECT_EQ(FormHarness::namesOf(resent),
              (QStringList{"title", "description", "priority", "due_date"}));
    EXPECT_EQ(FormHarness::valueOf(resent, "priority"), "urgent");
    // Asia/Yangon is 6 hours 30 minutes ahead of UTC, so 00:00 on 5 January becomes 17:30 on 4
    // January. The text carries no zone, so the value has to be converted before it is formatted.
    EXPECT_EQ(FormHarness::valueOf(resent, "due_date"), "2027-01-04 17:30:00");
    // Two successful submits in one container, the update and the resubmit, give 2.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 2);
}

TEST(RequestTicketFormSubmit, UploadedFilesGoAsIdsAndTheQueueIsClearedAfterwards) {
    FormHarness f;
    // Removes the folder when the test ends, so it has to outlive the upload that is given a path
    // inside it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shot.png"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 256 bytes, the same size that is later passed to addFileAndUpload.
    file.write(QByteArray(256, 'x'));
    // Closing flushes the data; an upload started before that could find a short file.
    file.close();

    const RequestTicketFormKey key = newKey(RequestTicketLayout::standard);
    RequestTicketFormNotifier& form = f.form(key);
    // The callback does nothing. The subscription is held to keep the rule's provider listened to
    // across the waits below.
    const ProviderSubscription rule =
        f.container.listen(requestTicketCanSubmitProvider(key), [] {});
    form.setTitle(QStringLiteral("Printer down"));
    form.setDescription(QStringLiteral("Third floor"));
    // The queue is looked up with the form's own upload key, which is what joins the two: a file
    // added here shows up in the form's attachments without a call on the form.
    AttachmentUploadNotifier& queue =
        f.container.read(attachmentUploadNotifierProvider(form.uploadKey()));
    EXPECT_EQ(form.uploadKey().scope, "work_request_submit");
    EXPECT_EQ(form.uploadKey().slug, "tpl-1");
    QCoro::Task<void> adding = queue.addFileAndUpload(
        QStringLiteral("shot.png"), path, 256, FileSource::file, FileUploadType::workRequest);
    TaskResult<void> added(std::move(adding));
    spinUntil([&] { return added.isDone(); });
    ASSERT_EQ(form.state().attachments.size(), 1);
    // The rule stays false until the template's fields have arrived, and that happens
    // asynchronously, so it is polled before it is asserted.
    spinUntil([&] { return f.container.read(requestTicketCanSubmitProvider(key)); });
    ASSERT_TRUE(f.container.read(requestTicketCanSubmitProvider(key)));

    f.submit(key);
    const auto parts = f.sent(QStringLiteral("/work-requests"));
    // The id comes from the upload server's answer, and the index in brackets starts at 0.
    EXPECT_EQ(FormHarness::valueOf(parts, "attachment_ids[0]"), "up-1");
    // Success empties the queue and the form's list together, so the sent file is not attached to
    // the next ticket.
    EXPECT_TRUE(queue.state().files.isEmpty());
    EXPECT_TRUE(form.state().attachments.isEmpty());
}

TEST(RequestTicketFormSubmit, FailureKeepsEveryInputAndSuccessAfterClosingOnlyBumps) {
    FormHarness f;
    // Takes the place of the 201 that the harness registered for this route.
    f.h.backend.onJson("POST", "/work-requests", 422,
                       QJsonObject{{"message", "work_request_field_required"}});
    const RequestTicketFormKey key = newKey(RequestTicketLayout::default2);
    // Stands for the open page. It sits in an optional so that the listener can be dropped in the
    // middle of the test.
    std::optional<ProviderSubscription> open{
        f.container.listen(requestTicketFormNotifierProvider(key), [] {})};
    RequestTicketFormNotifier& form = f.form(key);
    form.setTitle(QStringLiteral("Printer down"));
    form.setProject(QStringLiteral("p-2"));
    f.submit(key);
    EXPECT_EQ(form.state().error, QStringLiteral("work_request_field_required"));
    EXPECT_EQ(form.state().title, QStringLiteral("Printer down"));
    EXPECT_EQ(form.state().projectId, QStringLiteral("p-2"));
    EXPECT_FALSE(form.state().isSubmitting);
    EXPECT_FALSE(form.state().submittedId);
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 0);
    form.clearError();
    EXPECT_FALSE(form.state().error);

    // The server answers only after the page has gone.
    QPointer<FakeHttpResponder> held;
    f.h.backend.onDeferred(
        "POST", "/work-requests",
        [&held](const FakeHttpRequest&, FakeHttpResponder* responder) { held = responder; });
    const ProviderSubscription revision = f.container.listen(workRequestsRevisionProvider, [] {});
    TaskResult<void> sending(form.submit());
    spinUntil([&] { return !held.isNull(); });
    // Dropping the last listener closes the form while its request is still unanswered. The wait
    // below has a condition that is never true, so it just lets the event loop run to its limit,
    // and the clock is then advanced by 0 without moving time on.
    open.reset();
    spinUntil([] { return false; }, 30);
    f.h.time.advance(0);
    // The form has to be gone before the reply is sent, otherwise the rest would test an ordinary
    // success. From here on the reference "form" must not be touched.
    ASSERT_FALSE(f.container.exists(requestTicketFormNotifierProvider(key)));
    QJsonObject reply = fixture("created_ticket.json");
    QJsonObject data = reply.value("data").toObject();
    data.remove("tracking_code");
    // data is a copy, as Qt's JSON objects are values, so the change has to be written back into
    // the reply.
    reply.insert("data", data);
    held->send(FakeHttpReply::json(201, reply));
    spinUntil([&] { return sending.isDone(); });
    // The 422 left the count at 0, so this 1 comes from the late success alone: other lists still
    // learn of the ticket although its form is closed.
    EXPECT_EQ(f.container.read(workRequestsRevisionProvider).state(), 1);
    // Asks with exists() because read() would itself create the form again.
    EXPECT_FALSE(f.container.exists(requestTicketFormNotifierProvider(key)));
}

TEST(RequestTicketFormSubmit, AReplyWithoutATrackingCodeGivesAnEmptyCode) {
    FormHarness f;
    QJsonObject reply = fixture("created_ticket.json");
    QJsonObject data = reply.value("data").toObject();
    data.remove("tracking_code");
    reply.insert("data", data);
    f.h.backend.onJson("POST", "/work-requests", 201, reply);
    const RequestTicketFormKey key = newKey(RequestTicketLayout::default2);
    RequestTicketFormNotifier& form = f.form(key);
    form.setTitle(QStringLiteral("Printer down"));
    f.submit(key);
    // The missing code does not turn the success into a failure: the id is still taken over, and
    // the code ends up as an empty string.
    EXPECT_EQ(form.state().submittedId, QStringLiteral("wr-101"));
    EXPECT_EQ(form.state().submittedTrackingCode, QString());
}

TEST(RequestTicketFormSubmit, SeedingOnceAndTheChoicesThatClearTheirDependants) {
    FormHarness f;
    const RequestTicketFormKey key{.layout = RequestTicketLayout::standard,
                                   .requestId = QStringLiteral("wr-7"),
                                   .templateId = QStringLiteral("tpl-1")};
    RequestTicketFormNotifier& form = f.form(key);
    WorkRequestDetail detail;
    detail.request.title = QStringLiteral("Printer down");
    detail.request.priority = WorkRequestPriority::urgent;
    detail.request.dueDate = QDateTime(QDate(2027, 1, 5), QTime(0, 0));
    detail.request.amount = QStringLiteral("120");
    detail.description = QStringLiteral("Third floor");
    detail.answers.insert(QStringLiteral("tools"), {.ticked = {"Laptop"}});
    // Seeding also sets the baseline, which is why hasChanges() is false straight afterwards.
    form.seedFromDetail(detail);
    EXPECT_EQ(form.state().priority, RequestTicketPriority::urgent) << "urgent wins over a date";
    EXPECT_EQ(form.state().amount, QStringLiteral("120"));
    EXPECT_EQ(form.state().answerOf("tools").ticked, QStringList{"Laptop"});
    EXPECT_FALSE(form.state().hasChanges());
    detail.request.title = QStringLiteral("Other");
    // The second seed is ignored, title included, so details that arrive again cannot overwrite
    // what the user has typed.
    form.seedFromDetail(detail);
    EXPECT_EQ(form.state().title, QStringLiteral("Printer down"));

    form.setClient(QStringLiteral("cl-1"));
    form.setOnBehalfOf(QStringLiteral("u-1"));
    // Choosing the client that is already set keeps the person acted for; only the move to cl-2
    // clears it. Department and assignee follow the same pattern below.
    form.setClient(QStringLiteral("cl-1"));
    EXPECT_EQ(form.state().onBehalfOfUserId, QStringLiteral("u-1"));
    form.setClient(QStringLiteral("cl-2"));
    EXPECT_FALSE(form.state().onBehalfOfUserId);
    form.setDepartment(QStringLiteral("dep-1"));
    form.setAssignee(QStringLiteral("u-3"));
    form.setDepartment(QStringLiteral("dep-1"));
    EXPECT_EQ(form.state().assigneeId, QStringLiteral("u-3"));
    form.setDepartment(QStringLiteral("dep-2"));
    EXPECT_FALSE(form.state().assigneeId);

    // Unticking and ticking again an option that was not last moves it to the end.
    form.toggleAnswerChoice(QStringLiteral("tools"), QStringLiteral("Mouse"));
    form.toggleAnswerChoice(QStringLiteral("tools"), QStringLiteral("Laptop"));
    form.toggleAnswerChoice(QStringLiteral("tools"), QStringLiteral("Laptop"));
    // Step by step: Laptop, then Laptop and Mouse, then Mouse, then Mouse and Laptop. As
    // hasChanges() looks at the order, this is not the seeded list with Mouse added.
    EXPECT_EQ(form.state().answerOf("tools").ticked, (QStringList{"Mouse", "Laptop"}));

    WorkRequestDetail dated;
    dated.request.title = QStringLiteral("Dated");
    // No priority is set on this detail, so the date alone decides and the form becomes scheduled;
    // the first detail had the same date but was urgent.
    dated.request.dueDate = QDateTime(QDate(2027, 1, 5), QTime(0, 0));
    const RequestTicketFormKey other{.layout = RequestTicketLayout::standard,
                                     .requestId = QStringLiteral("wr-9"),
                                     .templateId = QStringLiteral("tpl-1")};
    // Another request id gives another form, so the seed already used up by wr-7 does not block
    // this one.
    f.form(other).seedFromDetail(dated);
    EXPECT_EQ(f.form(other).state().priority, RequestTicketPriority::scheduled);
}
