/*
 * Checks client invitations from raw JSON up to the repository's results. The first tests feed
 * rows straight to the model readers, the middle ones run the repository against a fake backend
 * and look at the requests, results and log lines, and the last one covers the entities' own
 * choices. Two rules recur: a value of the wrong kind throws in the readers but comes out of the
 * repository as a failure, while lists that are read leniently drop the entries they cannot use. A
 * reply has to be registered on the backend before the call that fetches it.
 */
#include "api_harness.h"

#include "core/network/exception_handler.h"
#include "core/types/json_fields.h"
#include "dev_log_capture.h"
#include "features/client_invitation/data/datasources/client_invitation_remote_datasource.h"
#include "features/client_invitation/data/models/client_invitation_models.h"
#include "features/client_invitation/data/repositories/client_invitation_repository_impl.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

const QString kClients = QStringLiteral("/work-request-clients");

// The harness is declared first because the repository's initializer uses its service, and members
// are built in the order of declaration. Tests that loop over replies make a new one for each
// case, so requests are counted from zero.
struct ClientRepositoryFixture {
    ApiHarness h;
    ClientInvitationRepositoryImpl repository{
        std::make_shared<ClientInvitationRemoteDatasource>(*h.service)};
};

QString genericClientMessage() {
    return QString::fromLatin1(ExceptionHandler::somethingWentWrong);
}

// Keeps the order and any repeated names, so the comparisons below also fix the order in which
// form fields are sent.
QList<QPair<QString, QString>> partsOf(const FakeHttpRequest& request) {
    QList<QPair<QString, QString>> parts;
    for (const FakeHttpPart& part : request.multipartParts()) {
        parts.append({part.name, QString::fromUtf8(part.body)});
    }
    return parts;
}

TEST(ClientInvitationRead, DatesAreTheEpochWhenUnreadableAndAcceptanceStaysAbsent) {
    const QTimeZone yangon(QByteArrayLiteral("Asia/Yangon"));
    // A null, a text that is no date and an empty text all give the epoch for created_at.
    for (const QJsonValue& created :
         {QJsonValue(), QJsonValue(QStringLiteral("yesterday")), QJsonValue(QStringLiteral(""))}) {
        QJsonObject json{{"id", "c1"}, {"approved_at", "not a date"}};
        if (!created.isUndefined()) {
            json.insert("created_at", created);
        }
        const ClientInvitation invitation = ClientInvitationModel::fromJson(json);
        EXPECT_EQ(invitation.createdAt.toMSecsSinceEpoch(), 0);
        EXPECT_EQ(invitation.createdAt.timeSpec(), Qt::LocalTime);
        // Viewed in a fixed zone so that the result does not depend on the machine's own: Yangon
        // is 6:30 ahead of UTC, so the epoch reads 06:30 on 1 January 1970.
        const QDateTime shown = invitation.createdAt.toTimeZone(yangon);
        EXPECT_EQ(shown.date(), QDate(1970, 1, 1));
        EXPECT_EQ(shown.time(), QTime(6, 30));
        // An unreadable approval date stays absent instead of becoming the epoch, so it cannot
        // pass for an acceptance.
        EXPECT_FALSE(invitation.approvedAt.has_value());
    }
    const ClientInvitation dated = ClientInvitationModel::fromJson(
        {{"id", "c2"}, {"created_at", "2026-03-04T05:06:07Z"}, {"approved_at", "2026-03-05"}});
    // QDateTime compares moments in time, so this holds even when the two sides use different time
    // specs. The approval date below has no time part and is still read.
    EXPECT_EQ(dated.createdAt, QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::UTC));
    ASSERT_TRUE(dated.approvedAt.has_value());
    EXPECT_EQ(dated.approvedAt->date(), QDate(2026, 3, 5));
}

TEST(ClientInvitationRead, StatusAccessNameAndTemplateIds) {
    struct Case {
        QJsonObject json;
        ClientInvitationStatus status;
        ClientTemplateAccess access;
        QString name;
        QStringList templateIds;
    } const cases[] = {
        {{{"status", "pending"}, {"template_access", "selected"}},
         ClientInvitationStatus::invited,
         ClientTemplateAccess::selected,
         {},
         {}},
        {{{"status", "APPROVED"}, {"template_access", "Selected"}, {"email", "a@b.co"}},
         ClientInvitationStatus::invited,
         ClientTemplateAccess::all,
         "a@b.co",
         {}},
        {{{"status", "approved"},
          {"display_name", ""},
          {"company_name", "Acme"},
          {"email", "a@b.co"},
          {"templates", QJsonArray{QJsonObject{{"id", 7}}, QJsonObject{{"name", "x"}}, "t-9"}}},
         ClientInvitationStatus::approved,
         ClientTemplateAccess::all,
         "Acme",
         {"7"}},
        {{{"status", "revoked"},
          {"display_name", "Shown"},
          {"company_name", "Acme"},
          {"templates", QJsonValue()}},
         ClientInvitationStatus::revoked,
         ClientTemplateAccess::all,
         "Shown",
         {}},
    };
    for (const Case& c : cases) {
        const ClientInvitation invitation = ClientInvitationModel::fromJson(c.json);
        EXPECT_EQ(invitation.status, c.status) << QJsonDocument(c.json).toJson().constData();
        EXPECT_EQ(invitation.templateAccess, c.access);
        EXPECT_EQ(invitation.name, c.name);
        EXPECT_EQ(invitation.templateIds, c.templateIds);
    }
}

TEST(ClientInvitationRead, WrongKindsFailButLenientListsReadEmpty) {
    // Unlike an unreadable date or an unknown status word, a value of the wrong JSON type is an
    // error. Templates must be a list: neither a text nor a single object is taken as one.
    for (const QJsonObject& json :
         {QJsonObject{{"email", 5}}, QJsonObject{{"status", true}}, QJsonObject{{"templates", "7"}},
          QJsonObject{{"templates", QJsonObject{{"id", 1}}}}}) {
        EXPECT_THROW(ClientInvitationModel::fromJson(json), JsonShapeError);
    }
    EXPECT_THROW(ClientCompanyLookupModel::fromJson({{"is_host_member", "yes"}}), JsonShapeError);

    // A null list reads as empty, and a missing host flag reads as false.
    const ClientCompanyLookup empty =
        ClientCompanyLookupModel::fromJson({{"companies", QJsonValue()}});
    EXPECT_FALSE(empty.isHostMember);
    EXPECT_TRUE(empty.companies.isEmpty());
    const ClientCompanyLookup lookup = ClientCompanyLookupModel::fromJson(
        {{"is_host_member", false},
         {"companies",
          QJsonArray{QJsonObject{{"id", 3}, {"name", "Three"}}, QJsonObject{{"name", "No id"}},
                     "text", QJsonObject{{"id", "c4"}, {"already_linked", true}}}}});
    // Of four entries two remain: the one without an id and the bare text are dropped. The numeric
    // id 3 becomes "3", a missing name becomes empty, and a missing link flag means not linked.
    EXPECT_EQ(lookup.companies,
              (QList<ClientCompanyOption>{{"3", "Three", false}, {"c4", "", true}}));

    // Rows without a language and rows that are not objects are dropped, and the others keep their
    // order. Within a row a clause needs a heading or a body: "H" alone is kept with an empty
    // body, while the clause with both empty and the number 4 are dropped. An agreement or item
    // list of the wrong type reads as empty here instead of throwing.
    const ClientTerms terms = ClientTermsModel::fromRows(
        {QJsonObject{{"title", "No language"}}, "row",
         QJsonObject{{"language", "my"},
                     {"title", "T"},
                     {"items", QJsonArray{QJsonObject{{"heading", "H"}},
                                          QJsonObject{{"heading", ""}, {"body", ""}}, 4}},
                     {"agreement", "not an object"}},
         QJsonObject{{"language", "en"},
                     {"items", "not a list"},
                     {"agreement", QJsonObject{{"text", "I agree"}}}}});
    ASSERT_EQ(terms.translations.size(), 2);
    EXPECT_EQ(terms.translations[0].clauses, (QList<ClientTermsClause>{{"H", ""}}));
    EXPECT_TRUE(terms.translations[0].agreement.isEmpty());
    EXPECT_TRUE(terms.translations[1].clauses.isEmpty());
    EXPECT_EQ(terms.translations[1].agreement, QStringLiteral("I agree"));
}

TEST(ClientInvitationRepository, ListQueryPageMetaAndLog) {
    struct Case {
        std::optional<QString> search;
        ClientInvitationStatus status;
        QList<QPair<QString, QString>> query;
    } const cases[] = {
        {std::nullopt, ClientInvitationStatus::invited, {{"page", "2"}, {"status", "invited"}}},
        {QStringLiteral(""),
         ClientInvitationStatus::approved,
         {{"page", "2"}, {"status", "approved"}}},
        {QStringLiteral("acme & co"),
         ClientInvitationStatus::revoked,
         {{"page", "2"}, {"search", "acme & co"}, {"status", "revoked"}}},
    };
    for (const Case& c : cases) {
        ClientRepositoryFixture f;
        DevLogCapture log;
        f.h.backend.onJson(
            "GET", kClients, 200,
            QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "a"}}, 3, QJsonObject{{"id", "b"}}}},
                        {"meta", QJsonObject{{"current_page", 2},
                                             {"last_page", 4},
                                             {"per_page", 30},
                                             {"total", 95}}}});
        const auto result = runTask(f.repository.getInvitations(2, c.search, c.status));
        ASSERT_TRUE(result.has_value());
        ASSERT_TRUE(result->isSuccess());
        EXPECT_EQ(result->data()->invitations.size(), 2);
        EXPECT_EQ(result->data()->meta.lastPage, 4);
        EXPECT_EQ(result->data()->meta.currentPage, 2);
        const auto requests = f.h.backend.requestsTo(kClients, "GET");
        ASSERT_EQ(requests.size(), 1);
        auto items = requests[0].query.queryItems(QUrl::FullyDecoded);
        // Sorted because the order of query items does not matter; the expected lists are written
        // in the same sorted order.
        std::sort(items.begin(), items.end());
        EXPECT_EQ(items, c.query);
        // The logged count is the number of rows kept on this page, 2, and not the total of 95
        // from the meta block.
        EXPECT_TRUE(log.lines.contains(
            QStringLiteral("ClientInvitationRemoteDatasource: Client invitations fetched: 2 (") +
            client_invitation_status_api::apiValue(c.status) + QStringLiteral(", page 2)")));
    }

    ClientRepositoryFixture f;
    f.h.backend.onJson("GET", kClients, 200, QJsonObject{{"data", QJsonArray{}}});
    const auto bare = runTask(f.repository.getInvitations(1, {}, ClientInvitationStatus::invited));
    // Without a meta block the page size falls back to 30 and no further page is offered.
    EXPECT_EQ(bare->data()->meta.perPage, 30);
    EXPECT_FALSE(bare->data()->meta.hasNextPage());
}

TEST(ClientInvitationRepository, OneInvitationRepliesNeedStatusObjectAndId) {
    struct Case {
        const char* what;
        int status;
        QJsonValue body;
        std::optional<QString> failure;
    } const cases[] = {
        {"200 with a row", 200, QJsonObject{{"data", QJsonObject{{"id", "r1"}}}}, {}},
        {"201 with a row", 201, QJsonObject{{"data", QJsonObject{{"id", 9}}}}, {}},
        {"null data", 200, QJsonObject{{"data", QJsonValue()}, {"message", "Gone"}},
         QStringLiteral("Gone")},
        {"row without id", 200, QJsonObject{{"data", QJsonObject{{"email", "x@y.co"}}}},
         genericClientMessage()},
        {"empty message", 200, QJsonObject{{"data", QJsonValue()}, {"message", ""}},
         genericClientMessage()},
        {"202", 202, QJsonObject{{"data", QJsonObject{{"id", "r1"}}}, {"message", "Queued"}},
         QStringLiteral("Queued")},
    };
    for (const Case& c : cases) {
        ClientRepositoryFixture f;
        f.h.backend.onJson("POST", kClients + QStringLiteral("/r1/resend"), c.status, c.body);
        const auto result = runTask(f.repository.resend(QStringLiteral("r1")));
        ASSERT_TRUE(result.has_value()) << c.what;
        EXPECT_EQ(result->isSuccess(), !c.failure.has_value()) << c.what;
        if (c.failure) {
            EXPECT_EQ(result->error(), c.failure) << c.what;
        }
    }
}

TEST(ClientInvitationRepository, WritesSendTheirFormsAndLogTheirLines) {
    ClientRepositoryFixture f;
    DevLogCapture log;
    const QJsonObject row{{"data", QJsonObject{{"id", "r1"}, {"status", "approved"}}}};
    f.h.backend.onJson("POST", kClients, 201, QJsonObject{{"data", QJsonObject{{"id", "new"}}}});
    f.h.backend.onJson("POST", kClients + QStringLiteral("/r1"), 200, row);
    f.h.backend.onJson("POST", kClients + QStringLiteral("/r1/revoke"), 200, row);
    f.h.backend.onJson("GET", kClients + QStringLiteral("/r1"), 200, row);

    ASSERT_TRUE(runTask(f.repository.invite("c-7", "Acme", "a@b.co"))->isSuccess());
    EXPECT_EQ(partsOf(f.h.backend.requestsTo(kClients, "POST").value(0)),
              (QList<QPair<QString, QString>>{
                  {"email", "a@b.co"}, {"company_name", "Acme"}, {"client_company_id", "c-7"}}));

    // The ids are numbered in the order given, not sorted: "t-2" goes out as template_ids[0]. An
    // empty choice still posts "selected", just without any ids.
    ASSERT_TRUE(runTask(f.repository.updateTemplateAccess("r1", {"t-2", "t-1"}))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.updateTemplateAccess("r1", {}))->isSuccess());
    const auto saves = f.h.backend.requestsTo(kClients + QStringLiteral("/r1"), "POST");
    ASSERT_EQ(saves.size(), 2);
    EXPECT_EQ(partsOf(saves[0]), (QList<QPair<QString, QString>>{{"template_access", "selected"},
                                                                 {"template_ids[0]", "t-2"},
                                                                 {"template_ids[1]", "t-1"}}));
    EXPECT_EQ(partsOf(saves[1]), (QList<QPair<QString, QString>>{{"template_access", "selected"}}));

    ASSERT_TRUE(runTask(f.repository.revoke("r1"))->isSuccess());
    ASSERT_TRUE(runTask(f.repository.getInvitation("r1"))->isSuccess());
    // The reply row names no templates, so the counts of 2 and 0 in the log come from the ids that
    // were sent.
    for (const char* line :
         {"Client invited: new", "Client template access saved: r1 (2 templates)",
          "Client template access saved: r1 (0 templates)", "Client link revoked: r1",
          "Client link fetched: r1"}) {
        EXPECT_TRUE(log.lines.contains(QStringLiteral("ClientInvitationRemoteDatasource: ") +
                                       QString::fromLatin1(line)))
            << line;
    }

    // From here on the same path answers 200 without data. The invitation fails with the server's
    // message, and the log says "rejected" where the new id would stand.
    f.h.backend.onJson("POST", kClients, 200, QJsonObject{{"message", "Already invited"}});
    EXPECT_EQ(runTask(f.repository.invite("c-7", "Acme", "a@b.co"))->error(),
              QStringLiteral("Already invited"));
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("ClientInvitationRemoteDatasource: Client invited: rejected")));
}

TEST(ClientInvitationRepository, LookupAndTermsReplies) {
    ClientRepositoryFixture f;
    DevLogCapture log;
    f.h.backend.onJson("GET", kClients + QStringLiteral("/lookup"), 200,
                       QJsonObject{{"data", QJsonObject{{"companies", QJsonValue()}}}});
    // The plus sign in the address must arrive as a plus sign and not as a space, so the query is
    // compared in decoded form below.
    const auto lookup = runTask(f.repository.lookupCompanies(QStringLiteral("a+b@c.co")));
    ASSERT_TRUE(lookup->isSuccess());
    // A null company list gives the same value as a default lookup, and it is a success with
    // nothing found, not a failure.
    EXPECT_EQ(*lookup->data(), ClientCompanyLookup{});
    EXPECT_EQ(f.h.backend.requestsTo(kClients + QStringLiteral("/lookup"))
                  .value(0)
                  .query.queryItemValue("email", QUrl::FullyDecoded),
              QStringLiteral("a+b@c.co"));
    EXPECT_TRUE(log.lines.contains(QStringLiteral(
        "ClientInvitationRemoteDatasource: Client company lookup: 0 found, host member false")));

    struct Case {
        QJsonValue body;
        std::optional<QString> failure;
    } const termCases[] = {
        {QJsonObject{{"data", QJsonArray{QJsonObject{{"title", "x"}}}}, {"message", "No terms"}},
         QStringLiteral("No terms")},
        {QJsonObject{{"data", QJsonArray{}}}, genericClientMessage()},
        {QJsonObject{{"data", QJsonArray{QJsonObject{{"language", "en"}}}}}, std::nullopt},
    };
    for (const Case& c : termCases) {
        ClientRepositoryFixture g;
        g.h.backend.onJson("GET", kClients + QStringLiteral("/terms"), 200, c.body);
        const auto terms = runTask(g.repository.getTerms());
        ASSERT_TRUE(terms.has_value());
        EXPECT_EQ(terms->error(), c.failure);
    }
}

TEST(ClientInvitationRepository, ThrownErrorsBecomeHandledFailures) {
    ClientRepositoryFixture f;
    DevLogCapture log;
    // The status is fine but the email is a number, so reading the row throws. The caller must get
    // a failure result, not the exception.
    f.h.backend.onJson("GET", kClients + QStringLiteral("/r1"), 200,
                       QJsonObject{{"data", QJsonObject{{"id", "r1"}, {"email", 12}}}});
    f.h.backend.onJson("GET", kClients + QStringLiteral("/lookup"), 404, QJsonObject{});
    const auto wrongKind = runTask(f.repository.getInvitation(QStringLiteral("r1")));
    ASSERT_TRUE(wrongKind->isFailure());
    EXPECT_FALSE(wrongKind->error()->isEmpty());
    const auto missing = runTask(f.repository.lookupCompanies(QStringLiteral("a@b.co")));
    // An error status without a message of its own gets the standard text for "not found".
    EXPECT_EQ(missing->error(), QString::fromLatin1(ExceptionHandler::notFound));
    // Narrowed in two steps, so each operation must have written exactly one line that has both
    // its own label and the "failed: " marker.
    const auto failureLines = log.lines.filter(QStringLiteral("failed: "));
    EXPECT_TRUE(failureLines.filter("Fetch client link failed").size() == 1);
    EXPECT_TRUE(failureLines.filter("Client company lookup failed").size() == 1);
}

TEST(ClientInvitationEntities, TermsResolveAndLookupSelection) {
    const ClientTerms terms{{{"my", "MY", {}, {}}, {"en", "EN", {}, {}}}};
    EXPECT_EQ(terms.resolve("my")->title, QStringLiteral("MY"));
    // The order of choice is the language asked for, then English, then the first translation in
    // the list, which is how "fr" ends at "DE" below. With no translations there is no result.
    EXPECT_EQ(terms.resolve("fr")->title, QStringLiteral("EN"));
    const ClientTerms noEnglish{{{"de", "DE", {}, {}}, {"my", "MY", {}, {}}}};
    EXPECT_EQ(noEnglish.resolve("fr")->title, QStringLiteral("DE"));
    EXPECT_FALSE(ClientTerms{}.resolve("en").has_value());

    const ClientCompanyLookup mixed{false, {{"1", "One", true}, {"2", "Two", false}}};
    // Companies that are already linked cannot be chosen again, so only "Two" remains.
    EXPECT_EQ(mixed.selectable(), (QList<ClientCompanyOption>{{"2", "Two", false}}));
    EXPECT_FALSE(mixed.allAlreadyLinked());
    EXPECT_TRUE((ClientCompanyLookup{false, {{"1", "One", true}}}.allAlreadyLinked()));
    // An empty lookup is not "all linked": having found no company must stay distinct from having
    // found only linked ones.
    EXPECT_FALSE(ClientCompanyLookup{}.allAlreadyLinked());
}

} // namespace
