/*
 * Runs the member, AI behaviour and system role data sources, and the providers built on them,
 * against a scripted HTTP backend. A data source test registers a reply, builds the source over
 * h.service, runs its task to the end with runTask and checks the result, the recorded requests or
 * the log. Provider tests override the data source provider, listen to the provider above it and
 * spin until the state has stopped loading. There the harness is declared before the container,
 * because the overrides and the clock point into it.
 */
#include "api_harness.h"
#include "dev_log_capture.h"
#include "json_fixture.h"

#include "core/socket/reverb_providers.h"
#include "core/types/api_message_exception.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/member/presentation/member_providers.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/role_permission/presentation/role_providers.h"
#include "test_env_path.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonValue pickerFixture(const char* name) {
    return jsonFixture(testEnvPath("PICKER_DATA_FIXTURES_DIR"), QString::fromLatin1(name));
}

QJsonObject refusal(const char* message) {
    return QJsonObject{{"message", QString::fromLatin1(message)}};
}

} // namespace

// An empty status must leave the key out of the query altogether: "active" gives the single pair
// status=active, while QString() gives no pairs at all rather than an empty status.
TEST(MemberRemoteDatasourceTest, SendsTheStatusOnlyWhenGiven) {
    for (const QString& status : {QStringLiteral("active"), QString()}) {
        ApiHarness h;
        // The inner {} makes a null QJsonValue, not an empty array, and the call must still
        // succeed.
        h.backend.onJson("GET", "/company/member-list/select", 200, QJsonObject{{"data", {}}});
        MemberRemoteDatasource source(*h.service, h.time);
        auto result = runTask(source.fetchCompanySelectMembers(status));
        ASSERT_TRUE(result && result->isSuccess());
        const auto requests = h.backend.requestsTo("/company/member-list/select", "GET");
        ASSERT_EQ(requests.size(), 1);
        const auto items = requests[0].query.queryItems(QUrl::FullyDecoded);
        if (status.isEmpty()) {
            EXPECT_TRUE(items.isEmpty());
        } else {
            EXPECT_EQ(items, (QList<QPair<QString, QString>>{{"status", status}}));
        }
        EXPECT_EQ(requests[0].bearerToken(), QLatin1String(ApiHarness::token));
    }
}

// The expected ids 12, 7, 31 are in neither numeric nor name order, so sorting the rows on the way
// would fail here.
TEST(MemberRemoteDatasourceTest, ReadsRowsInTheServersOrderWithDefaultsForMissingKeys) {
    ApiHarness h;
    h.backend.onJson("GET", "/company/member-list/select", 200,
                     pickerFixture("member_select.json"));
    MemberRemoteDatasource source(*h.service, h.time);
    auto result = runTask(source.fetchCompanySelectMembers(QStringLiteral("active")));
    ASSERT_TRUE(result && result->isSuccess());
    const CompanyMemberListResponse page = *result->data();
    QStringList seen;
    for (const CompanyMember& member : page.members) {
        // A missing profile prints as "-", which keeps it apart from an empty one: "31||-" is id
        // 31 with an empty name and no profile.
        seen << member.id + u'|' + member.name + u'|' + member.profile.value_or("-");
    }
    EXPECT_EQ(seen,
              (QStringList{"12|Joanna Myint|uploads/joanna.png", "7|Kyaw Zin Htet|-", "31||-"}));
    EXPECT_EQ(page.members[0].email, QString("joanna@example.com"));
    EXPECT_EQ(page.meta, (PageMeta{1, 1, 3, 3, false}));
}

// Both cases must give a failure and no partial list. The first arrives with status 200, so it
// fails on its content: an id has to be a string, and one numeric id costs the whole roster.
TEST(MemberRemoteDatasourceTest, BadRowsAndRefusalsFailTheWholeRoster) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        QString message; // empty: any non-empty message
    };
    const Case cases[] = {
        {"id that is a number", 200, pickerFixture("member_select_id_number.json"), {}},
        {"server refusal", 403, refusal("You are not in this company."),
         QStringLiteral("You are not in this company.")},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/company/member-list/select", c.status, c.body);
        MemberRemoteDatasource source(*h.service, h.time);
        // Declared before the task runs, so that the line written on failure is captured.
        DevLogCapture log;
        auto result = runTask(source.fetchCompanySelectMembers(QStringLiteral("active")));
        ASSERT_TRUE(result.has_value()) << c.name;
        ASSERT_TRUE(result->isFailure()) << c.name;
        if (!c.message.isEmpty()) {
            EXPECT_EQ(result->failure()->message, c.message) << c.name;
        }
        EXPECT_FALSE(result->failure()->message.isEmpty()) << c.name;
        // filter matches a substring, so this counts the lines that hold the prefix, whatever
        // follows it, and asks for exactly one per failed call.
        EXPECT_TRUE(log.lines.filter("Error fetching company members: ").size() == 1) << c.name;
    }
}

// The counterpart of the strict id rule: a row that is not an object is skipped and the rest kept,
// while a "data" of the wrong type or a 204 without a body gives zero members and still counts as
// success.
TEST(MemberRemoteDatasourceTest, RowsOfAnotherShapeAreLeftOutAndOtherRepliesGiveAnEmptyPage) {
    struct Case {
        const char* name;
        int status;
        QJsonValue body;
        int members;
    };
    const Case cases[] = {
        {"row that is not an object", 200, pickerFixture("member_select_row_not_object.json"), 1},
        {"data that is not a list", 200, QJsonObject{{"data", "none"}}, 0},
        {"no content", 204, QJsonValue(), 0},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/company/member-list/select", c.status, c.body);
        MemberRemoteDatasource source(*h.service, h.time);
        auto result = runTask(source.fetchCompanySelectMembers(QStringLiteral("active")));
        ASSERT_TRUE(result && result->isSuccess()) << c.name;
        EXPECT_EQ(result->data()->members.size(), c.members) << c.name;
    }
}

// Two loads through one container: the first is refused and must surface as an error state, the
// second follows an invalidate and must reach the same listener as a value.
TEST(CompanySelectMembersProviderTest, LoadsTheActiveRosterAndLoadsAgainWhenInvalidated) {
    ApiHarness h;
    int requests = 0;
    bool refuse = true;
    // The handler reads refuse by reference at request time, so flipping the flag later changes
    // the next reply without registering the route again.
    h.backend.on("GET", "/company/member-list/select", [&](const FakeHttpRequest&) {
        ++requests;
        if (refuse) {
            return FakeHttpReply::json(403, refusal("Roster is being rebuilt."));
        }
        return FakeHttpReply::json(200, pickerFixture("member_select.json"));
    });
    ProviderContainer container({reverbServiceProvider.overrideWithValue(nullptr),
                                 memberRemoteDatasourceProvider.overrideWith([&h](Ref&) {
                                     return std::make_shared<MemberRemoteDatasource>(*h.service,
                                                                                     h.time);
                                 })},
                                &h.time);
    QList<AsyncValue<QList<CompanyMember>>> seen;
    auto subscription = container.listen(
        companySelectMembersProvider,
        [&seen](const AsyncValue<QList<CompanyMember>>& v) { seen << v; }, true);
    spinUntil([&] { return !seen.isEmpty() && !seen.last().isLoading(); });
    ASSERT_TRUE(seen.last().hasError());
    EXPECT_EQ(requests, 1);
    const auto query = h.backend.requestsTo("/company/member-list/select")[0].query;
    EXPECT_EQ(query.queryItemValue("status"), QStringLiteral("active"));
    // The state holds the error as an exception pointer, so its type is checked by rethrowing it.
    // The catch-all turns another type into a test failure instead of letting it escape.
    try {
        std::rethrow_exception(seen.last().error().exception);
    } catch (const ApiMessageException& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Roster is being rebuilt."));
    } catch (...) {
        ADD_FAILURE() << "the roster should fail with the server's message";
    }

    // "Retry": the roster is asked for again and arrives.
    refuse = false;
    container.invalidate(companySelectMembersProvider);
    // Right after the invalidate the last state seen can still be the old error, which is not
    // loading either. Waiting for hasValue as well keeps the loop from ending on it.
    spinUntil([&] { return seen.last().hasValue() && !seen.last().isLoading(); });
    ASSERT_TRUE(seen.last().hasValue());
    EXPECT_EQ(seen.last().value().size(), 3);
    EXPECT_EQ(requests, 2);
}

// Of the three rows in the reply two are malformed: the good one is returned as a success, and the
// loss is told in the log line.
TEST(AiApiServiceTest, BehaviourOptionsDropMalformedRowsAndSayHowMany) {
    ApiHarness h;
    h.backend.onJson("GET", "/gems/options", 200, pickerFixture("gem_options_mixed.json"));
    AiApiService service(*h.service);
    DevLogCapture log;
    auto result = runTask(service.getAiBehaviorOptions());
    ASSERT_TRUE(result && result->isSuccess());
    EXPECT_EQ(result->dataOr(QList<AiBehaviorOption>()),
              (QList<AiBehaviorOption>{{"a", "Sales Assistant"}}));
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("AiApiService: getAiBehaviorOptions: dropped 2 of 3 malformed option(s)")))
        << log.lines.join('\n').toStdString();
    const auto requests = h.backend.requestsTo("/gems/options", "GET");
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0].query.queryItemValue("status"), QStringLiteral("active"));
}

// A null "data" counts as an empty list and not as an error, while a 403 must reach the provider's
// listener as an error state.
TEST(AiApiServiceTest, MissingDataIsAnEmptyListAndARefusalAFailure) {
    {
        ApiHarness h;
        h.backend.onJson("GET", "/gems/options", 200, QJsonObject{{"data", QJsonValue::Null}});
        AiApiService service(*h.service);
        auto result = runTask(service.getAiBehaviorOptions());
        ASSERT_TRUE(result && result->isSuccess());
        EXPECT_TRUE(result->data()->isEmpty());
    }
    {
        ApiHarness h;
        h.backend.onJson("GET", "/gems/options", 403, refusal("permission_denied"));
        ProviderContainer container({aiApiServiceProvider.overrideWith([&h](Ref&) {
                                        return std::make_shared<AiApiService>(*h.service);
                                    })},
                                    &h.time);
        AsyncValue<QList<AiBehaviorOption>> last;
        auto subscription = container.listen(
            aiBehaviorOptionsProvider,
            [&last](const AsyncValue<QList<AiBehaviorOption>>& v) { last = v; }, true);
        spinUntil([&] { return !last.isLoading(); });
        ASSERT_TRUE(last.hasError());
        // Looks for the word anywhere in the message, so the wording may differ from the raw
        // "permission_denied" as long as "permission" is in it.
        EXPECT_NE(last.error().message.toStdString().find("permission"), std::string::npos)
            << last.error().message.toStdString();
    }
}

TEST(RolePermissionRemoteDatasourceTest, SystemRolesKeepTheServersOrder) {
    ApiHarness h;
    h.backend.onJson("GET", "/system-role/list", 200, pickerFixture("system_roles.json"));
    RolePermissionRemoteDatasource source(*h.service);
    DevLogCapture log;
    auto result = runTask(source.getSystemRoleList());
    ASSERT_TRUE(result && result->isSuccess());
    const QList<SystemRoleType> roles = result->dataOr(QList<SystemRoleType>());
    ASSERT_EQ(roles.size(), 3);
    EXPECT_EQ(roles[0].name, QStringLiteral("Owner"));
    EXPECT_EQ(roles[1].key, QStringLiteral("staff"));
    // A null and an empty QString compare equal, so this holds for either form of a role without a
    // name.
    EXPECT_EQ(roles[2].name, QString());
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("RolePermissionRemoteDatasource: System Role List: 3 items")));
}

// The 202 case sends the same body that succeeds with 200, so the status alone makes it fail, with
// a fixed text. The 403 case passes on the server's words instead.
TEST(RolePermissionRemoteDatasourceTest, AReplyOtherThan200OrARefusalFails) {
    struct Case {
        int status;
        QJsonValue body;
        QString message;
    };
    const Case cases[] = {
        {202, pickerFixture("system_roles.json"),
         QStringLiteral("Failed to fetch system role list")},
        {403, refusal("Only owners may see roles."), QStringLiteral("Only owners may see roles.")},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.onJson("GET", "/system-role/list", c.status, c.body);
        ProviderContainer container(
            {rolePermissionRemoteDatasourceProvider.overrideWith([&h](Ref&) {
                return std::make_shared<RolePermissionRemoteDatasource>(*h.service);
            })},
            &h.time);
        AsyncValue<QList<SystemRoleType>> last;
        auto subscription = container.listen(
            systemRoleListProvider,
            [&last](const AsyncValue<QList<SystemRoleType>>& v) { last = v; }, true);
        spinUntil([&] { return !last.isLoading(); });
        ASSERT_TRUE(last.hasError()) << c.status;
        EXPECT_EQ(last.error().message, c.message) << c.status;
    }
}
