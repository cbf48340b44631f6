/*
 * Checks how role requests are written and how their replies are read, by running the datasource,
 * and for options and permission groups the repository over it, against a fake backend. The tests
 * are mostly tables of cases, and each table case builds its own ApiHarness, so the count of
 * recorded requests starts at zero. A result is examined in two steps: first that the task
 * delivered one, then whether it is a success or a failure.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "json_fixture.h"

#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/data/repositories/role_permission_repository_impl.h"
#include "test_env_path.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue roleFixture(const char* name) {
    return jsonFixture(testEnvPath("ROLE_FIXTURES_DIR"), QString::fromLatin1(name));
}

// Expected when a reply has a field of the wrong type or a row that cannot be read; replies of an
// unexpected kind or status get a text naming the call instead, such as "Failed to store role".
constexpr char kRoleGenericFailure[] = "Something went wrong. Please try again.";

} // namespace

// A reply without a role is a success holding nullopt, not a failure. The expected role also
// decides the log check, so a case needs no separate field for it.
TEST(RoleDataSourceTest, CurrentRoleWithoutAUsableObjectIsNoRole) {
    struct Case {
        const char* name;
        QJsonValue body;
        std::optional<RoleDetail> role;
    };
    // An id alone is enough to make a role: the missing texts and permissions become empty and the
    // type stays nullopt. An empty object has no id and so counts as no role, as does a list in
    // place of an object, even if a valid role sits inside it.
    const Case cases[] = {
        {"data null", QJsonObject{{"data", QJsonValue::Null}}, std::nullopt},
        {"data absent", QJsonObject{{"success", true}}, std::nullopt},
        {"data empty object", QJsonObject{{"data", QJsonObject{}}}, std::nullopt},
        {"data a list", QJsonObject{{"data", QJsonArray{QJsonObject{{"id", "r1"}}}}}, std::nullopt},
        {"body a list", QJsonArray{QJsonObject{{"id", "r1"}}}, std::nullopt},
        {"only an id", QJsonObject{{"data", QJsonObject{{"id", "r9"}}}},
         RoleDetail{"r9", "", "", {}, std::nullopt}},
        {"a role",
         QJsonObject{{"data", QJsonObject{{"id", "r1"},
                                          {"name", "Lead"},
                                          {"permissions", QJsonArray{"view_roles"}},
                                          {"system_type", "staff"}}}},
         RoleDetail{"r1", "Lead", "", {"view_roles"}, QStringLiteral("staff")}},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/role/current", 200, c.body);
        RolePermissionRemoteDatasource source(*h.service);
        // Has to exist before the request runs, or the line looked for below would be logged with
        // nothing capturing it.
        DevLogCapture log;
        auto result = runTask(source.getCurrentRole());
        ASSERT_TRUE(result && result->isSuccess()) << c.name;
        EXPECT_EQ(result->valueOrThrow(), c.role) << c.name;
        // Compared with !c.role, so the check works both ways: the line must appear when there is
        // no role and must be absent when there is one, as in the case with just an id.
        EXPECT_EQ(log.lines.contains(QStringLiteral(
                      "RolePermission: [RolePermission] /role/current returned no company-scoped "
                      "role → Success(null)")),
                  !c.role)
            << c.name;
    }
}

// Store and update share one table, with the update flag choosing the path and the call. Bodies
// are compared as bytes because key order is part of what is checked, and a QJsonObject would sort
// the keys and hide it.
TEST(RoleDataSourceTest, WritesSendTheirBodiesInOrderAndReadTheReply) {
    struct Case {
        const char* name;
        bool update;
        std::optional<QString> systemType;
        FakeHttpReply reply;
        // Left empty where the case is about the reply; the body is then not compared.
        QByteArray body;
        QString failure; // empty: success
    };
    const QJsonObject saved{{"success", true}, {"message", "Role saved"}, {"data", QJsonObject{}}};
    // The two writes order their keys differently: store puts company_id first and system_type
    // before permissions, update puts name first and system_type last. Without a type the key is
    // left out, not sent as null. Statuses 200 and 201 are accepted, but 202 fails even with the
    // same saved body, and a refusal passes on the server's own message.
    const Case cases[] = {
        {"store without type, 201",
         false,
         std::nullopt,
         FakeHttpReply::json(201, saved),
         R"({"company_id":"c1","name":"Lead","permissions":["view_roles","edit_roles"]})",
         {}},
        {"store with type",
         false,
         QStringLiteral("staff"),
         FakeHttpReply::json(200, saved),
         R"({"company_id":"c1","name":"Lead","system_type":"staff","permissions":["view_roles","edit_roles"]})",
         {}},
        {"update with type",
         true,
         QStringLiteral("bod"),
         FakeHttpReply::json(200, saved),
         R"({"name":"Lead","company_id":"c1","permissions":["view_roles","edit_roles"],"system_type":"bod"})",
         {}},
        {"store answered with text",
         false,
         std::nullopt,
         FakeHttpReply::text(200, "saved"),
         {},
         QStringLiteral("Failed to store role")},
        {"update answered with text",
         true,
         std::nullopt,
         FakeHttpReply::text(200, "saved"),
         {},
         QStringLiteral("Failed to update role")},
        {"store answered 202",
         false,
         std::nullopt,
         FakeHttpReply::json(202, saved),
         {},
         QStringLiteral("Failed to store role")},
        {"success not a bool",
         false,
         std::nullopt,
         FakeHttpReply::json(200, QJsonObject{{"success", "yes"}}),
         {},
         QString::fromLatin1(kRoleGenericFailure)},
        {"data not an object",
         true,
         std::nullopt,
         FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{}}}),
         {},
         QString::fromLatin1(kRoleGenericFailure)},
        {"refused",
         false,
         std::nullopt,
         FakeHttpReply::json(422, QJsonObject{{"message", "role_already_exists"}}),
         {},
         QStringLiteral("role_already_exists")},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        // The id contains a space, so the request is found under this path only if the id comes
        // through the URL intact.
        const QString path =
            c.update ? QStringLiteral("/role/update/r 7") : QStringLiteral("/role/store");
        // Capturing the case by reference works because the harness holding the handler is
        // destroyed at the end of each turn, before the table.
        h.backend.on("POST", path, [&c](const FakeHttpRequest&) { return c.reply; });
        RolePermissionRemoteDatasource source(*h.service);
        const QStringList slugs{"view_roles", "edit_roles"};
        auto result = c.update
                          ? runTask(source.updateRole("c1", "Lead", slugs, "r 7", c.systemType))
                          : runTask(source.storeRole("c1", "Lead", slugs, c.systemType));
        ASSERT_TRUE(result) << c.name;
        const auto requests = h.backend.requestsTo(path, "POST");
        // Guards requests[0] below and shows that a failed write is not sent a second time.
        ASSERT_EQ(requests.size(), 1) << c.name;
        if (!c.body.isEmpty()) {
            EXPECT_EQ(requests[0].body, c.body) << c.name;
        }
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(result->isSuccess()) << c.name;
            EXPECT_EQ(result->data()->message, QStringLiteral("Role saved")) << c.name;
        } else {
            ASSERT_FALSE(result->isSuccess()) << c.name;
            EXPECT_EQ(result->failure()->message, c.failure) << c.name;
        }
    }
}

TEST(RoleDataSourceTest, RoleListSendsOnlyGivenFiltersAndFailsOnOneBadRow) {
    struct Case {
        const char* name;
        std::optional<QString> search;
        std::optional<QString> type;
        std::optional<QString> start;
        // Expected pairs, listed in sorted order because the received ones are sorted before the
        // comparison.
        QList<QPair<QString, QString>> query;
    };
    // An empty text is treated like a missing filter and sends no parameter. Search travels as
    // name, type as system_type and start as start_date.
    const Case cases[] = {
        {"initial filters", std::nullopt, std::nullopt, std::nullopt, {{"company_id", "c1"}}},
        {"empty texts", QString(""), QString(""), QString(""), {{"company_id", "c1"}}},
        {"all given",
         QStringLiteral("lead & co"),
         QStringLiteral("staff"),
         QStringLiteral("2025-03-07"),
         {{"company_id", "c1"},
          {"name", "lead & co"},
          {"start_date", "2025-03-07"},
          {"system_type", "staff"}}},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/role/list", 200, roleFixture("role_list.json"));
        RolePermissionRemoteDatasource source(*h.service);
        auto result = runTask(source.getRoleList("c1", c.search, c.type, c.start, std::nullopt));
        ASSERT_TRUE(result && result->isSuccess()) << c.name;
        EXPECT_EQ(result->data()->size(), 4) << c.name;
        const auto requests = h.backend.requestsTo("/role/list", "GET");
        ASSERT_EQ(requests.size(), 1);
        // Full decoding turns an escaped ampersand back into "lead & co". Had it been sent
        // unescaped, the query would split there and name would hold just "lead ".
        auto items = requests[0].query.queryItems(QUrl::FullyDecoded);
        std::sort(items.begin(), items.end());
        // Compares the whole list, so an extra parameter fails the case as surely as a missing
        // one.
        EXPECT_EQ(items, c.query) << c.name;
    }

    // A single bad row turns the whole list into a failure; the rows that could be read are not
    // returned.
    ApiHarness h;
    h.backend.onJson("GET", "/role/list", 200, roleFixture("role_list_row_without_company.json"));
    RolePermissionRemoteDatasource source(*h.service);
    auto result = runTask(source.getRoleList("c1"));
    ASSERT_TRUE(result && !result->isSuccess());
    EXPECT_EQ(result->failure()->message, QString::fromLatin1(kRoleGenericFailure));
}

TEST(RoleDataSourceTest, DetailOptionsAndCatalogueReadTheirEnvelopes) {
    struct DetailCase {
        const char* name;
        std::optional<QString> companyId;
        QJsonValue body;
        QString failure;
    };
    // The role may sit under data or be the body itself. A list under data is neither, so it gives
    // the fetch failure.
    const DetailCase details[] = {
        {"data object, with company",
         QStringLiteral("c1"),
         QJsonObject{{"data", QJsonObject{{"id", "r2"}, {"name", "Lead"}}}},
         {}},
        {"bare object, no company", std::nullopt, QJsonObject{{"id", "r2"}, {"name", "Lead"}}, {}},
        {"data a list", QStringLiteral("c1"), QJsonObject{{"data", QJsonArray{}}},
         QStringLiteral("Failed to fetch role detail")},
        {"refused", std::nullopt, QJsonObject{{"message", "Only owners may see roles."}},
         QStringLiteral("Only owners may see roles.")},
    };
    for (const DetailCase& c : details) {
        ApiHarness h;
        // The status hangs on the case's name: renaming "refused" would make its reply a 200.
        const int status = QString::fromLatin1(c.name) == QLatin1String("refused") ? 403 : 200;
        h.backend.onJson("GET", "/role/detail/r2", status, c.body);
        RolePermissionRemoteDatasource source(*h.service);
        auto result = runTask(source.getRoleDetail(c.companyId, "r2"));
        ASSERT_TRUE(result) << c.name;
        if (c.failure.isEmpty()) {
            ASSERT_TRUE(result->isSuccess()) << c.name;
            EXPECT_EQ(result->data()->name, QStringLiteral("Lead")) << c.name;
        } else {
            ASSERT_FALSE(result->isSuccess()) << c.name;
            EXPECT_EQ(result->failure()->message, c.failure) << c.name;
        }
        const auto requests = h.backend.requestsTo("/role/detail/r2", "GET");
        ASSERT_EQ(requests.size(), 1);
        EXPECT_EQ(requests[0].query.queryItemValue("company_id"), c.companyId.value_or(QString()))
            << c.name;
        // queryItemValue() gives an empty string both for a missing and for an empty parameter, so
        // this second check is what proves company_id was left out.
        EXPECT_EQ(requests[0].query.hasQueryItem("company_id"), c.companyId.has_value()) << c.name;
    }

    ApiHarness h;
    h.backend.onJson("GET", "/role/options", 200, roleFixture("role_options.json"));
    h.backend.onJson("GET", "/permission/list", 200, roleFixture("permission_list.json"));
    RolePermissionRepositoryImpl repository(
        std::make_shared<RolePermissionRemoteDatasource>(*h.service));
    DevLogCapture log;
    auto options = runTask(repository.getRoleOptions());
    ASSERT_TRUE(options && options->isSuccess());
    EXPECT_EQ(options->data()->size(), 3) << "the text row is skipped";
    auto groups = runTask(repository.getPermissionGroups());
    ASSERT_TRUE(groups && groups->isSuccess());
    ASSERT_EQ(groups->data()->size(), 2) << "the number among the groups is skipped";
    EXPECT_EQ(groups->data()->at(1).subGroups.size(), 2);
    // The logged count is taken after skipping, so it matches the two groups returned.
    EXPECT_TRUE(log.lines.contains(QStringLiteral(
        "RolePermissionRemoteDatasource: Permission Groups Processed Data: 2 items")));

    // Registers the route again with a new reply, which the next call must fetch rather than reuse
    // the earlier groups. An entry that is not an object is skipped, but an object lacking its
    // sub-groups fails the whole catalogue.
    h.backend.onJson("GET", "/permission/list", 200,
                     QJsonObject{{"data", QJsonArray{QJsonObject{{"name", "No sub-groups"}}}}});
    auto broken = runTask(repository.getPermissionGroups());
    ASSERT_TRUE(broken && !broken->isSuccess());
    EXPECT_EQ(broken->failure()->message, QString::fromLatin1(kRoleGenericFailure));
}
