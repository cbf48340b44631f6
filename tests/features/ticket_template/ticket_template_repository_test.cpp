/*
 * Runs the ticket template repository on its real remote datasource against canned HTTP answers,
 * checking both what is sent and what comes back. A test registers an answer on the harness's
 * backend, runs one repository call through runTask, then reads the result and, where it matters,
 * the recorded requests or the dev log. The answer has to be registered before the call that needs
 * it. The two tests that walk a table build a new fixture for each row, so request counts start
 * from zero there.
 */
#include "api_harness.h"
#include "ticket_template_fixture.h"

#include "core/network/exception_handler.h"
#include "dev_log_capture.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/data/repositories/ticket_template_repository_impl.h"
#include "features/ticket_template/domain/entities/save_ticket_template_request.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kCollection = QStringLiteral("/work-request-templates");

// The harness's service under the repository, as the app wires them.
struct RepositoryFixture {
    // Must stay above `repository`: members are built in declaration order, and the datasource
    // takes `*h.service` while it is constructed.
    ApiHarness h;
    TicketTemplateRepositoryImpl repository{
        std::make_shared<TicketTemplateRemoteDatasource>(*h.service)};
};

// Wraps the row in "data", the envelope the readers unpack. The kind "support" is read back as
// supportTicket, which the create check relies on.
QJsonObject rowJson(const QString& id) {
    return {{"data", QJsonObject{{"id", id}, {"name", "Saved"}, {"kind", "support"}}}};
}

QString generic() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// An empty search text is left out just like a missing one, and the tab `all` adds nothing. The
// other tabs add status=archived, external=1 or external=0. For example requestForm, members and
// internal give kind=internal, audience_type=user, external=0, in that order.
TEST(TicketTemplateRepository, ListQueryFollowsFiltersAndTab) {
    using Items = QList<QPair<QString, QString>>;
    struct Case {
        TicketTemplateQuery query;
        Items expected;
    } const cases[] = {
        {{}, {}},
        {{QStringLiteral(""), std::nullopt, std::nullopt, TicketTemplateTab::all}, {}},
        {{QStringLiteral("leave & pay"), TicketTemplateKind::supportTicket,
          TicketTemplateAudience::position, TicketTemplateTab::archived},
         {{"search", "leave & pay"},
          {"kind", "support"},
          {"audience_type", "position"},
          {"status", "archived"}}},
        {{std::nullopt, std::nullopt, TicketTemplateAudience::externalClient,
          TicketTemplateTab::external},
         {{"audience_type", "external"}, {"external", "1"}}},
        {{std::nullopt, TicketTemplateKind::requestForm, TicketTemplateAudience::members,
          TicketTemplateTab::internal},
         {{"kind", "internal"}, {"audience_type", "user"}, {"external", "0"}}},
        {{QStringLiteral("a+b"), std::nullopt, TicketTemplateAudience::department,
          TicketTemplateTab::all},
         {{"search", "a+b"}, {"audience_type", "department"}}},
    };
    for (const Case& c : cases) {
        // A new fixture for each row, because the check below wants exactly one recorded request.
        RepositoryFixture f;
        f.h.backend.onJson("GET", kCollection, 200, templateFixture("template_list.json"));
        const auto result = runTask(f.repository.getTemplates(c.query));
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->isSuccess());
        EXPECT_EQ(result->data()->size(), 3);
        const auto requests = f.h.backend.requestsTo(kCollection, "GET");
        ASSERT_EQ(requests.size(), 1);
        // Decoding fully lets the table hold plain text. An unescaped "&" in "leave & pay" would
        // have split the search into two items, and the list comparison also fixes the order of
        // the items.
        EXPECT_EQ(requests[0].query.queryItems(QUrl::FullyDecoded), c.expected);
        EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token));
    }
}

// The archive body is the same valid row for each status, so the status alone decides: 200 and 201
// succeed, while 202 and 204 fail even though they are 2xx.
TEST(TicketTemplateRepository, SuccessStatusesAndFixedFailures) {
    struct Case {
        const char* what;
        int status;
        bool succeeds;
        // Left empty for the succeeding rows, where it is not read.
        QString message;
    } const cases[] = {
        {"201 to an archive", 201, true, {}},
        {"200 to an archive", 200, true, {}},
        {"204 to an archive", 204, false, QStringLiteral("unexpected_error")},
        {"202 to an archive", 202, false, QStringLiteral("unexpected_error")},
        {"404 to an archive", 404, false, QString::fromLatin1(ExceptionHandler::notFound)},
    };
    for (const Case& c : cases) {
        RepositoryFixture f;
        // Created before the call and once per row, so the lines looked up below belong to this
        // row's archive.
        DevLogCapture log;
        f.h.backend.onJson("POST", kCollection + QStringLiteral("/t-1/archive"), c.status,
                           rowJson(QStringLiteral("t-1")));
        const auto result = runTask(f.repository.archiveTemplate(QStringLiteral("t-1")));
        ASSERT_TRUE(result.has_value()) << c.what;
        EXPECT_EQ(result->isSuccess(), c.succeeds) << c.what;
        if (c.succeeds) {
            EXPECT_EQ(result->data()->id, QStringLiteral("t-1"));
            EXPECT_TRUE(log.lines.contains(
                QStringLiteral("TicketTemplateRemoteDatasource: Ticket template archive: t-1")));
        } else {
            EXPECT_EQ(result->error(), c.message) << c.what;
        }
        if (c.status == 204) {
            EXPECT_TRUE(log.lines.contains(QStringLiteral(
                "TicketTemplateRemoteDatasource: Ticket template archive answered 204")));
        }
    }

    // One fixture can serve the remaining checks because each uses its own pair of method and
    // path.
    RepositoryFixture f;
    f.h.backend.onJson("POST", kCollection, 201, rowJson(QStringLiteral("new-1")));
    const auto created = runTask(f.repository.createTemplate(richSaveRequest()));
    ASSERT_TRUE(created.has_value());
    ASSERT_TRUE(created->isSuccess());
    EXPECT_EQ(created->data()->id, QStringLiteral("new-1"));
    EXPECT_EQ(created->data()->kind, TicketTemplateKind::supportTicket);

    // Restore treats 204 as archive does: no row comes back, so it is a failure with the fixed
    // text.
    f.h.backend.onJson("POST", kCollection + QStringLiteral("/t-2/restore"), 204, QJsonValue());
    const auto restored = runTask(f.repository.restoreTemplate(QStringLiteral("t-2")));
    EXPECT_EQ(restored->error(), QStringLiteral("unexpected_error"));

    // The two reads have fixed texts of their own instead of "unexpected_error".
    f.h.backend.onJson("GET", kCollection + QStringLiteral("/t-3"), 202, QJsonObject());
    EXPECT_EQ(runTask(f.repository.getTemplate(QStringLiteral("t-3")))->error(),
              QStringLiteral("Failed to fetch ticket template"));
    f.h.backend.onJson("GET", kCollection, 204, QJsonValue());
    EXPECT_EQ(runTask(f.repository.getTemplates({}))->error(),
              QStringLiteral("Failed to fetch ticket templates"));
}

// Follows the save form through to the multipart body, where the wire test stops at the list of
// fields. Both compare with save_form_rich.json, so a change of the form has to satisfy both.
TEST(TicketTemplateRepository, CreateSendsTheSaveFormAsOrderedMultipartFields) {
    RepositoryFixture f;
    f.h.backend.onJson("POST", kCollection, 201, rowJson(QStringLiteral("new-1")));
    ASSERT_TRUE(runTask(f.repository.createTemplate(richSaveRequest()))->isSuccess());
    const auto requests = f.h.backend.requestsTo(kCollection, "POST");
    ASSERT_EQ(requests.size(), 1);
    // An array of [name, value] pairs rather than an object, so that the order of the parts is
    // compared too.
    QJsonArray sent;
    for (const FakeHttpPart& part : requests[0].multipartParts()) {
        // A part without a file name is a plain form field, not an upload.
        EXPECT_TRUE(part.fileName.isEmpty());
        sent.append(QJsonArray{part.name, QString::fromUtf8(part.body)});
    }
    EXPECT_EQ(QJsonValue(sent), templateFixture(QStringLiteral("save_form_rich.json")));
}

// A success whose outer shape is wrong is read as an empty value, except for the list. Wrong types
// inside a row are another matter and fail, as the next test shows.
TEST(TicketTemplateRepository, WrongShapesOfASuccessGiveDefaults) {
    RepositoryFixture f;
    // A bare array with no "data" around it. As the detail's body it gives a default detail; as
    // the list's body it gives a failure.
    const QJsonArray listBody{QJsonObject{{"id", "x"}}};
    f.h.backend.onJson("GET", kCollection + QStringLiteral("/t-1"), 200, listBody);
    f.h.backend.onJson("GET", kCollection, 200, listBody);
    // An object where the preview expects an array of entries, which yields an empty preview.
    f.h.backend.onJson("GET", kCollection + QStringLiteral("/t-2/actor-preview"), 200,
                       QJsonObject{{"data", QJsonObject{{"step_no", 1}}}});
    // The reverse: an array where a single template is expected, which yields a default
    // TicketTemplate.
    f.h.backend.onJson("POST", kCollection + QStringLiteral("/t-4/audiences"), 201,
                       QJsonObject{{"data", QJsonArray{1}}});

    const auto detail = runTask(f.repository.getTemplate(QStringLiteral("t-1")));
    ASSERT_TRUE(detail->isSuccess());
    EXPECT_EQ(*detail->data(), TicketTemplateDetail{});
    // The list a page starts from is the exception: a body that is no list fails, so the
    // page shows the failure with its retry rather than "no templates".
    const auto list = runTask(f.repository.getTemplates({}));
    ASSERT_TRUE(list->isFailure());
    EXPECT_EQ(list->error(), generic());
    const auto preview = runTask(f.repository.getActorPreview(QStringLiteral("t-2")));
    ASSERT_TRUE(preview->isSuccess());
    EXPECT_TRUE(preview->data()->isEmpty());
    const auto audiences = runTask(f.repository.updateAudiences(QStringLiteral("t-4"), {}));
    ASSERT_TRUE(audiences->isSuccess());
    EXPECT_EQ(*audiences->data(), TicketTemplate{});
}

TEST(TicketTemplateRepository, ReaderTypeErrorsAndBadIdsFailWithTheHandlersText) {
    RepositoryFixture f;
    // The envelope is right here, but a field inside it has the wrong type: text for is_system,
    // and below it text for audiences. One such field fails the whole read.
    f.h.backend.onJson("GET", kCollection, 200,
                       QJsonObject{{"data", QJsonArray{QJsonObject{{"is_system", "no"}}}}});
    f.h.backend.onJson("GET", kCollection + QStringLiteral("/t-1"), 200,
                       QJsonObject{{"data", QJsonObject{{"audiences", "user"}}}});
    f.h.backend.onJson("POST", kCollection + QStringLiteral("/t-1/audiences"), 422,
                       QJsonObject{{"message", "The audiences field is required."}});

    EXPECT_EQ(runTask(f.repository.getTemplates({}))->error(), generic());
    EXPECT_EQ(runTask(f.repository.getTemplate(QStringLiteral("t-1")))->error(), generic());
    // An empty id would turn the detail path into the collection path plus "/". The next check
    // shows that no request went there, so the failure arises before sending.
    EXPECT_EQ(runTask(f.repository.getTemplate(QString()))->error(), generic());
    EXPECT_TRUE(f.h.backend.requestsTo(kCollection + QStringLiteral("/")).isEmpty());
    const auto refused = runTask(f.repository.updateAudiences(QStringLiteral("t-1"), {}));
    ASSERT_TRUE(refused->isFailure());
    // Pins only that a 422 with a message does not end in the fixed text, not which text is shown.
    EXPECT_NE(refused->error(), QStringLiteral("Failed to update ticket template audiences"));
}

TEST(TicketTemplateRepository, IdsAreOnePathSegmentAndPreviewIsRead) {
    RepositoryFixture f;
    // The "{id}" segment matches whatever id is sent, and the matched text can be read back with
    // param("id").
    f.h.backend.onJson("GET", kCollection + QStringLiteral("/{id}/actor-preview"), 200,
                       templateFixture(QStringLiteral("actor_preview.json")));
    DevLogCapture log;
    const auto preview = runTask(f.repository.getActorPreview(QStringLiteral("a/b c")));
    ASSERT_TRUE(preview.has_value());
    ASSERT_TRUE(preview->isSuccess());
    EXPECT_EQ(preview->data()->size(), 2);
    const auto requests = f.h.backend.requests();
    ASSERT_FALSE(requests.isEmpty());
    EXPECT_EQ(requests.last().param(QStringLiteral("id")), QStringLiteral("a/b c"));
    // The slash inside the id has to travel as %2F. Left as it is, "a/b c" would become two path
    // segments and reach another route.
    EXPECT_EQ(requests.last().rawPath,
              QStringLiteral("/work-request-templates/a%2Fb%20c/actor-preview"));
    // The 2 in brackets is the number of preview entries, the same count as checked above.
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("TicketTemplateRemoteDatasource: Actor preview fetched: a/b c (2)")));
}

} // namespace
