/*
 * Checks the department data layer from the HTTP request up to the provider that lists active
 * departments. Most tests build an ApiHarness, register canned replies, run a data source or
 * repository call to its end with runTask() and inspect the result or the recorded request.
 * Reading is lenient about some shapes and strict about others: an entry that is no object is
 * skipped, while a wrong type inside a department fails the whole call. The last test goes through
 * OrgHarness to see what a listener of the provider receives.
 */
#include "org_test_support.h"

#include "dev_log_capture.h"

#include "features/organization_chart/data/models/department_model.h"
#include "features/organization_chart/data/repositories/organization_repository_impl.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Expected when a reply arrives but can't be read as departments. When the server refuses with a
// message of its own, that message is expected instead.
constexpr char kOrgGenericFailure[] = "Something went wrong. Please try again.";

using OrgFields = QList<std::pair<QString, QString>>;

// Returns a list of pairs and not a map, because `user_ids[]` repeats once for each staff member
// and the order of the parts is compared too.
OrgFields orgTextParts(const FakeHttpRequest& request) {
    OrgFields fields;
    for (const FakeHttpPart& part : request.multipartParts()) {
        fields.append({part.name, QString::fromUtf8(part.body)});
    }
    return fields;
}

// Takes any JSON value, so a test can serve bodies of the wrong shape. A failed read is recorded
// with ADD_FAILURE, since the fatal assertions can't be used in a function that returns a value;
// the empty list then can't pass for a good result.
QList<Department> orgListFrom(const QJsonValue& body) {
    ApiHarness h;
    h.backend.onJson("GET", "/departments/tree", 200, body);
    OrganizationRemoteDatasource source(*h.service);
    auto result = runTask(source.getDepartments());
    if (!result || !result->isSuccess()) {
        ADD_FAILURE() << "the tree should be read";
        return {};
    }
    return result->valueOrThrow();
}

} // namespace

TEST(OrganizationDataSourceTest, WritesSendTheirMultipartFieldsInOrder) {
    struct Case {
        const char* name;
        bool update;
        std::optional<QString> color;
        bool share;
        std::optional<QString> parent;
        QStringList staff;
        QString path;
        OrgFields fields;
    };
    // A missing colour is still sent, as an empty `color` field, whereas missing staff and a
    // missing parent send no field at all. The share flag travels as "1" or "0".
    const Case cases[] = {
        {"create under a parent with two staff",
         false,
         QStringLiteral("#2437E0"),
         true,
         QStringLiteral("d1"),
         {"u1", "u2"},
         "/departments",
         {{"name", "Sales"},
          {"status", "active"},
          {"members_share_reports", "1"},
          {"color", "#2437E0"},
          {"user_ids[]", "u1"},
          {"user_ids[]", "u2"},
          {"parent_ids[]", "d1"}}},
        {"top-level create without staff or colour",
         false,
         std::nullopt,
         false,
         std::nullopt,
         {},
         "/departments",
         {{"name", "Sales"}, {"status", "active"}, {"members_share_reports", "0"}, {"color", ""}}},
        {"update never sends a parent",
         true,
         std::nullopt,
         true,
         std::nullopt,
         {"u3"},
         "/departments/d7",
         {{"name", "Sales"},
          {"status", "active"},
          {"members_share_reports", "1"},
          {"color", ""},
          {"user_ids[]", "u3"}}},
    };
    for (const Case& c : cases) {
        // A new harness for each case keeps the request count below at one.
        ApiHarness h;
        // The reply names parent d1 in all cases, even where none was sent, so the parentId check
        // shows that the result is read from the reply and not copied from the arguments. Updates
        // are served under POST as well.
        h.backend.onJson("POST", c.path, 201,
                         QJsonObject{{"data", orgDepartmentJson("d7", "Sales", "d1")}});
        OrganizationRemoteDatasource source(*h.service);
        auto result =
            c.update
                ? runTask(source.updateDepartment(c.color, "d7", c.share, "Sales", c.staff))
                : runTask(source.createDepartment(c.color, c.share, "Sales", c.parent, c.staff));
        ASSERT_TRUE(result && result->isSuccess()) << c.name;
        EXPECT_EQ(result->data()->parentId, std::optional<QString>("d1")) << c.name;
        const auto requests = h.backend.requestsTo(c.path, "POST");
        // Must be fatal, because the next line indexes the first request.
        ASSERT_EQ(requests.size(), 1) << c.name;
        EXPECT_EQ(orgTextParts(requests[0]), c.fields) << c.name;
    }
}

TEST(OrganizationDataSourceTest, ListsKeepPositionsAndReadEveryField) {
    // The leading 7 is no department and is dropped, yet it still uses up position 0, so `a` gets
    // stamp 1 and `b` stamp 2.
    const QJsonValue body = QJsonObject{
        {"data",
         QJsonArray{
             7,
             QJsonObject{{"id", "a"},
                         {"name", " finance"},
                         {"parent_ids", QJsonArray{"p1", "p2"}},
                         {"members",
                          QJsonArray{orgMemberJson("u1", "Aye"), "skip",
                                     QJsonObject{{"id", "u2"}, {"name", "Bo"}, {"profile", ""}}}},
                         {"member_count", 3.7},
                         {"color", ""}},
             QJsonObject{{"id", "b"},
                         {"name", "Sales Team"},
                         {"parent_ids", "p1"},
                         {"members", QJsonArray{orgMemberJson("u1", "Aye")}},
                         {"member_ids", QJsonArray{"u1", 9}},
                         {"color", "#zz"}}}}};
    const QList<Department> list = orgListFrom(body);
    ASSERT_EQ(list.size(), 2);
    const Department& a = list[0];
    EXPECT_EQ(a.orderStamp.toMSecsSinceEpoch(), 1);
    // Of several parent ids the last one wins. For `b`, `parent_ids` is a plain text and not an
    // array, which reads as no parent.
    EXPECT_EQ(a.parentId, std::optional<QString>("p2"));
    // The fraction is cut off, not rounded: 3.7 gives 3. The count sent is kept although just two
    // members could be read.
    EXPECT_EQ(a.memberCount, 3);
    // `a` has no `member_ids`, so the ids come from its members; the text "skip" among them is
    // ignored.
    EXPECT_EQ(a.memberIds, (QStringList{"u1", "u2"}));
    EXPECT_EQ(a.members.size(), 2);
    // Empty texts for profile and colour read as absent. A missing status reads as active.
    EXPECT_EQ(a.members[1].profile, std::nullopt);
    EXPECT_EQ(a.color, std::nullopt);
    EXPECT_EQ(a.status, "active");
    EXPECT_EQ(a.initials(), "F");
    const Department& b = list[1];
    EXPECT_EQ(b.orderStamp.toMSecsSinceEpoch(), 2);
    EXPECT_EQ(b.parentId, std::nullopt);
    // Without `member_count` the count is the number of members, here 1, and not the two entries
    // in `member_ids`.
    EXPECT_EQ(b.memberCount, 1);
    // A number among the ids becomes text, so 9 turns into "9".
    EXPECT_EQ(b.memberIds, (QStringList{"u1", "9"}));
    // The colour is passed on as received; nothing at this level checks that it is a real one.
    EXPECT_EQ(b.color, std::optional<QString>("#zz"));
    EXPECT_EQ(b.initials(), "ST");
    // The same department at another position is another value.
    Department moved = b;
    moved.orderStamp = QDateTime::fromMSecsSinceEpoch(5, Qt::UTC);
    EXPECT_NE(moved, b);

    // No array under `data` means an empty list and still a success, unlike the mistyped fields in
    // the failure test below.
    for (const QJsonValue& shapeless :
         {QJsonValue(QJsonObject{{"data", QJsonObject{}}}), QJsonValue(QJsonArray{}),
          QJsonValue(QJsonObject{{"rows", QJsonArray{orgDepartmentJson("a", "A")}}})}) {
        EXPECT_TRUE(orgListFrom(shapeless).isEmpty());
    }
}

TEST(OrganizationDataSourceTest, ShareFlagReadsOnlyTrueLikeValues) {
    struct Case {
        QJsonValue value;
        bool expected;
    };
    // Text is matched without regard to case, but just "1" and "true" count: "yes" is false, and
    // so is an array holding 1.
    const Case cases[] = {
        {true, true},           {1, true},  {"1", true},    {"TRUE", true}, {"True", true},
        {false, false},         {0, false}, {"yes", false}, {"0", false},   {QJsonValue(), false},
        {QJsonArray{1}, false},
    };
    for (const Case& c : cases) {
        // QJsonDocument holds an array or an object at its top, so the value is wrapped in an
        // array to be printed on failure.
        EXPECT_EQ(DepartmentModel::readBool(c.value), c.expected)
            << QJsonDocument(QJsonArray{c.value}).toJson().toStdString();
    }
    // An absent key reads as false too, and a department with nothing but an id can still be read.
    const QJsonObject missing{{"id", "x"}};
    EXPECT_FALSE(DepartmentModel::fromJson(missing).membersShareReports);
}

TEST(OrganizationDataSourceTest, FailuresCarryTheHandlersTextAndAreLogged) {
    struct Case {
        const char* name;
        FakeHttpReply reply;
        QString failure;
    };
    // The first three bodies arrive with status 200 and fail while being read. One bad field is
    // enough to lose the whole list.
    const Case cases[] = {
        {"id a number",
         FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 4}}}}}),
         kOrgGenericFailure},
        {"member_count a text",
         FakeHttpReply::json(200,
                             QJsonObject{{"data", QJsonArray{QJsonObject{{"member_count", "3"}}}}}),
         kOrgGenericFailure},
        {"member without text name",
         FakeHttpReply::json(
             200, QJsonObject{{"data", QJsonArray{QJsonObject{
                                           {"members", QJsonArray{QJsonObject{{"name", 1}}}}}}}}),
         kOrgGenericFailure},
        {"server refuses", FakeHttpReply::json(422, QJsonObject{{"message", "Not allowed here"}}),
         "Not allowed here"},
    };
    for (const Case& c : cases) {
        ApiHarness h;
        h.backend.on("GET", "/departments/tree", [&c](const FakeHttpRequest&) { return c.reply; });
        OrganizationRemoteDatasource source(*h.service);
        // Created before the call so that the line logged during it is captured.
        DevLogCapture log;
        auto result = runTask(source.getDepartments());
        ASSERT_TRUE(result && result->isFailure()) << c.name;
        EXPECT_EQ(result->failure()->message, c.failure) << c.name;
        // Exactly one line may match, so a failure that is logged twice breaks the test as well.
        EXPECT_TRUE(
            log.lines.filter("OrganizationRemoteDatasource: getDepartments failed").size() == 1)
            << c.name << "\n"
            << log.lines.join('\n').toStdString();
    }
}

TEST(OrganizationDataSourceTest, SingleReadingsNeedADataObjectAndDeleteIgnoresTheBody) {
    ApiHarness h;
    h.backend.onJson("GET", "/departments/d1", 200,
                     QJsonObject{{"data", orgDepartmentJson("d1", "Ops")}});
    // A 200 without `data` is a failure here, whereas a list request takes the same shape as
    // empty.
    h.backend.onJson("GET", "/departments/d2", 200, QJsonObject{{"message", "done"}});
    h.backend.onJson("POST", "/departments", 201, QJsonObject{{"data", QJsonArray{}}});
    // A delete has nothing to read back, so an empty body succeeds and the status decides.
    h.backend.on("DELETE", "/departments/d1",
                 [](const FakeHttpRequest&) { return FakeHttpReply::empty(200); });
    h.backend.onJson("DELETE", "/departments/d2", 500, QJsonObject{{"message", "Locked"}});
    OrganizationRepositoryImpl repository(
        std::make_shared<OrganizationRemoteDatasource>(*h.service));

    auto detail = runTask(repository.getDepartmentDetail("d1"));
    ASSERT_TRUE(detail && detail->isSuccess());
    EXPECT_EQ(detail->data()->name, "Ops");
    // A single department has no list position, so its stamp stays at 0.
    EXPECT_EQ(detail->data()->orderStamp.toMSecsSinceEpoch(), 0);

    auto noData = runTask(repository.getDepartmentDetail("d2"));
    ASSERT_TRUE(noData && noData->isFailure());
    EXPECT_EQ(noData->failure()->message, kOrgGenericFailure);

    // The server may have written it, but without the department the write counts as failed.
    auto created =
        runTask(repository.createDepartment(std::nullopt, true, "New", std::nullopt, {}));
    ASSERT_TRUE(created && created->isFailure());

    auto deleted = runTask(repository.deleteDepartment("d1"));
    ASSERT_TRUE(deleted);
    EXPECT_TRUE(deleted->isSuccess());
    auto refused = runTask(repository.deleteDepartment("d2"));
    ASSERT_TRUE(refused && refused->isFailure());
    EXPECT_EQ(refused->failure()->message, "Locked");
}

TEST(ActiveDepartmentsProviderTest, AsksForActiveOnesAndFailsWithThePlainText) {
    OrgHarness h;
    // The route captures this flag by reference, so one handler can serve both the successful and
    // the refused load.
    bool refuse = false;
    h.api.backend.on("GET", "/departments", [&refuse](const FakeHttpRequest&) {
        if (refuse) {
            return FakeHttpReply::json(403, QJsonObject{{"message", "permission_denied"}});
        }
        return FakeHttpReply::json(
            200, QJsonObject{{"data", QJsonArray{orgDepartmentJson("a", "A"),
                                                 orgDepartmentJson("b", "B", "a")}}});
    });
    AsyncValue<QList<Department>> seen;
    auto subscription = h.container.listen(
        activeDepartmentsProvider, [&seen](const AsyncValue<QList<Department>>& v) { seen = v; },
        true);
    // A default `seen` counts as loading, so this waits for the first real outcome.
    spinUntil([&] { return !seen.isLoading(); });
    ASSERT_TRUE(seen.hasValue());
    EXPECT_EQ(seen.value().size(), 2);
    EXPECT_EQ(h.api.backend.requestsTo("/departments", "GET")[0].query.queryItemValue("status"),
              "active");

    // Set before the invalidation, so that the reload it causes meets the refusal.
    refuse = true;
    h.container.invalidate(activeDepartmentsProvider);
    spinUntil([&] { return !seen.isLoading(); });
    ASSERT_TRUE(seen.hasError());
    // The error is stored as an exception pointer, and rethrowing it is the way to check its type.
    // The text must be the server's message with nothing added; any other type ends in the last
    // handler and fails the test.
    try {
        std::rethrow_exception(seen.error().exception);
    } catch (const DepartmentLoadError& error) {
        EXPECT_EQ(error.text(), "permission_denied");
    } catch (...) {
        ADD_FAILURE() << "the provider should fail with the failure text itself";
    }
}
