/*
 * Checks how token usage JSON becomes entities, which figures are derived from them, and what the
 * remote datasource sends and returns. Plain tests feed JSON straight to the models, while the
 * fixture tests send calls through the HTTP service to a fake backend and look at both the
 * recorded request and the Result. Reading is lenient for most fields, but a user id that isn't
 * text throws in the model, and the datasource turns that into a failed Result. The last test
 * follows such a failure on into the provider's error state.
 */
#include "token_usage_fixture.h"

#include "features/token_management/data/models/member_token_usage_model.h"
#include "features/token_management/data/models/token_consumption_model.h"
#include "features/token_management/domain/repositories/token_usage_repository.h"

#include "core/types/json_fields.h"

#include <QTimeZone>
#include <QUrlQuery>

namespace {

// An undefined value leaves its key out, while a null one is written as null, so the cases can
// tell an absent total from a null total.
QJsonObject usage(const QJsonValue& total, const QJsonValue& used) {
    QJsonObject json{{"provider", "chatgpt"}};
    if (!total.isUndefined()) {
        json.insert("total", total);
    }
    if (!used.isUndefined()) {
        json.insert("used", used);
    }
    return json;
}

// Rows built here have no user, which is enough because the derived figures come from the usages
// alone.
MemberTokenUsage memberWith(const QJsonArray& usages) {
    return MemberTokenUsageModel::rowToEntity(QJsonObject{{"usages", usages}});
}

// Runs the coroutine to its end, with a limit of 15000. It throws on a timeout because gtest's
// ASSERT macros can't be used in a function that returns a value; gtest reports the exception as a
// failure of the test.
template <class T> T finished(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 15000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return *result;
}

} // namespace

TEST(MemberTokenUsageTest, DerivedFiguresFollowTheUsages) {
    const QJsonValue none = QJsonValue::Null;
    // Used tokens are summed but the limit is the mean of the totals: 250 + 500 = 750 against
    // (1000 + 1000) / 2 = 1000 leaves 250, or 75 percent. Totals of 1000 and 2001 average 1500.5,
    // which rounds to 1501. With 1200 used of 1000, the rest stops at 0 and the fraction at 1.
    const struct {
        const char* name;
        QJsonArray usages;
        qint64 used;
        bool unlimited;
        // An empty optional means that there is no limit, which differs from a limit of 0.
        std::optional<qint64> limit;
        bool hasQuota;
        std::optional<qint64> remaining;
        double fraction;
        int percent;
    } cases[] = {
        {"two limited",
         {usage(1000, 250), usage(1000, 500)},
         750,
         false,
         1000,
         true,
         250,
         0.75,
         75},
        {"mean rounds half up", {usage(1000, 0), usage(2001, 0)}, 0, false, 1501, true, 1501, 0, 0},
        {"over the limit", {usage(1000, 1200)}, 1200, false, 1000, true, 0, 1.0, 100},
        {"one unlimited", {usage(none, 50), usage(1000, 10)}, 60, true, {}, false, {}, 0, 0},
        {"absent total is unlimited",
         {usage(QJsonValue::Undefined, 5)},
         5,
         true,
         {},
         false,
         {},
         0,
         0},
        {"no usages", {}, 0, false, {}, false, {}, 0, 0},
        {"limit of 0", {usage(0, 5)}, 5, false, 0, false, 0, 0, 0},
        {"a third", {usage(3, 1)}, 1, false, 3, true, 2, 1.0 / 3.0, 33},
    };
    // One usage with a null or absent total makes the whole member unlimited, with no limit, no
    // remainder and a fraction of 0. No usages gives no limit either, yet doesn't count as
    // unlimited. A limit of 0 is kept as a value but is no quota, so nothing is divided by it.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemberTokenUsage member = memberWith(c.usages);
        EXPECT_EQ(member.usedTokens(), c.used);
        EXPECT_EQ(member.isUnlimited(), c.unlimited);
        EXPECT_EQ(member.monthlyLimit(), c.limit);
        EXPECT_EQ(member.hasQuota(), c.hasQuota);
        EXPECT_EQ(member.remainingTokens(), c.remaining);
        EXPECT_DOUBLE_EQ(member.usedFraction(), c.fraction);
        EXPECT_EQ(member.usedPercent(), c.percent);
    }
}

TEST(MemberTokenUsageTest, ProviderFractionNeedsAPositiveTotal) {
    // 250 of 1000 is a quarter, 5000 of 1000 is held at 1, and a total of 0 or none gives 0 in
    // place of a division.
    EXPECT_DOUBLE_EQ((ProviderTokenUsage{"claude", 1000, 250}.usedFraction()), 0.25);
    EXPECT_DOUBLE_EQ((ProviderTokenUsage{"claude", 1000, 5000}.usedFraction()), 1.0);
    EXPECT_DOUBLE_EQ((ProviderTokenUsage{"claude", 0, 5}.usedFraction()), 0.0);
    EXPECT_DOUBLE_EQ((ProviderTokenUsage{"claude", std::nullopt, 5}.usedFraction()), 0.0);
}

TEST(MemberTokenUsageModelTest, IntegersReadAsTheServerMayWriteThem) {
    // JSON numbers round to the nearest integer with halves away from zero, so 41.6 gives 42 and
    // -2.5 gives -3. Strings count only when they are whole decimal integers: "12.5" and "4.2e1"
    // give 0, as do booleans, null and empty text.
    const struct {
        QJsonValue value;
        qint64 expected;
    } cases[] = {
        {120, 120},
        {QString("120"), 120},
        {QString("42"), 42},
        {41.6, 42},
        {-2.5, -3},
        {QString("12.5"), 0},
        {QString("4.2e1"), 0},
        {QString(""), 0},
        {true, 0},
        {QJsonValue(), 0},
        {QJsonValue(qint64(9007199254740993)), 9007199254740993},
        {QString("99999999999999999999"), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toVariant().toString().toStdString());
        // 9007199254740993 is one above 2 to the power 53 and has no exact double, so it comes
        // back right only when read as an integer. The 20-digit string overflows qint64 and gives
        // 0, not the largest value.
        EXPECT_EQ(MemberTokenUsageModel::readInt(c.value), c.expected);
    }
}

TEST(MemberTokenUsageModelTest, MissingAndBlankValuesReadAsEmptyOrNone) {
    // A user or usages value of the wrong type is treated as missing and doesn't throw.
    const MemberTokenUsage bare = MemberTokenUsageModel::rowToEntity(
        QJsonObject{{"user", "not an object"}, {"usages", "not a list"}});
    EXPECT_EQ(bare.id, QString());
    EXPECT_EQ(bare.name, QString());
    EXPECT_EQ(bare.email, QString());
    EXPECT_FALSE(bare.profileUrl);
    EXPECT_FALSE(bare.department);
    EXPECT_TRUE(bare.usages.isEmpty());

    // Blank optional text reads as none, even when it is only spaces. List entries that aren't
    // objects are skipped, so one usage of three remains, and its missing total stays empty rather
    // than becoming 0.
    const MemberTokenUsage blanks = MemberTokenUsageModel::rowToEntity(QJsonObject{
        {"user", QJsonObject{{"id", "u1"}, {"name", "Aye"}, {"profile_url", ""}}},
        {"department", "   "},
        {"usages", QJsonArray{1, "x", QJsonObject{{"provider", "gemini"}, {"used", "42"}}}}});
    EXPECT_EQ(blanks.id, "u1");
    EXPECT_FALSE(blanks.profileUrl);
    EXPECT_FALSE(blanks.department);
    ASSERT_EQ(blanks.usages.size(), 1);
    EXPECT_EQ(blanks.usages[0].provider, "gemini");
    EXPECT_EQ(blanks.usages[0].used, 42);
    EXPECT_FALSE(blanks.usages[0].total);

    // The id is the strict field: a number is refused with an exception and isn't turned into
    // text.
    EXPECT_THROW(MemberTokenUsageModel::rowToEntity(QJsonObject{{"user", QJsonObject{{"id", 7}}}}),
                 JsonShapeError);
}

TEST(TokenConsumptionModelTest, RowsWithoutADateAreDroppedInOrder) {
    const QList<TokenConsumptionPoint> points = TokenConsumptionModel::rowsToEntities(
        QJsonArray{QJsonObject{{"date", "2026-03-01"}, {"tokens", 10}},
                   QJsonObject{{"date", "yesterday"}, {"tokens", 20}}, QJsonObject{{"tokens", 30}},
                   "not an object", QJsonObject{{"date", "2026-03-03T10:00:00Z"}, {"tokens", "40"}},
                   QJsonObject{{"date", "2026-03-04"}}});
    // Six entries go in and three stay, in their order. The unreadable date, the missing date and
    // the entry that isn't an object are dropped.
    ASSERT_EQ(points.size(), 3);
    // A date without a time is taken as local midnight, whereas the one ending in Z further down
    // keeps UTC.
    EXPECT_EQ(points[0].date, QDateTime(QDate(2026, 3, 1), QTime(0, 0)));
    EXPECT_EQ(points[0].tokens, 10);
    EXPECT_EQ(points[1].date, QDateTime(QDate(2026, 3, 3), QTime(10, 0), QTimeZone::utc()));
    EXPECT_EQ(points[1].tokens, 40);
    // Missing tokens count as 0 and don't cost the row its place; only the date decides that.
    EXPECT_EQ(points[2].tokens, 0);
    // Anything other than a list gives an empty result.
    EXPECT_TRUE(TokenConsumptionModel::rowsToEntities(QJsonObject{{"a", 1}}).isEmpty());
}

TEST_F(TokenUsageFixture, MemberListQueryIsSentInItsOrder) {
    h.backend.onJson("GET", "/token-usage/members", 200, QJsonObject{{"data", QJsonArray()}});
    auto source = std::make_shared<TokenUsageRemoteDatasource>(*h.service);
    // The search is trimmed and left out when nothing remains, while its inner space is kept and
    // encoded as %20. An empty role is left out just like none, and role_id comes after search.
    const struct {
        int page;
        std::optional<QString> role;
        QString search;
        QString query;
    } cases[] = {
        {1, std::nullopt, "", "page=1&per_page=15"},
        {2, std::nullopt, "   ", "page=2&per_page=15"},
        {1, std::nullopt, "  Aye Aye ", "page=1&per_page=15&search=Aye%20Aye"},
        {3, QString("r-2"), "Ko", "page=3&per_page=15&search=Ko&role_id=r-2"},
        {1, QString(""), "", "page=1&per_page=15"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query.toStdString());
        // The backend keeps its record across the loop, so it is cleared for the count of one to
        // hold in each case.
        h.backend.clearRequests();
        const Result<PaginatedMemberTokenUsage> result =
            finished(source->getMembers(c.page, c.role, c.search));
        ASSERT_TRUE(result.success());
        ASSERT_EQ(h.backend.requests().size(), 1);
        EXPECT_EQ(h.backend.requests().last().rawPath, "/token-usage/members");
        // Compared as one encoded string, so the order of the keys is checked as well as their
        // values.
        EXPECT_EQ(h.backend.requests().last().query.toString(QUrl::FullyEncoded), c.query);
    }
}

TEST_F(TokenUsageFixture, ListWithoutPagingKeysIsOneFullPage) {
    QJsonArray rows;
    for (int i = 0; i < 7; ++i) {
        rows.append(memberRow(i));
    }
    // Dropped from the items but still counted in the total, which is why 8 is expected there
    // against 7 items.
    rows.append("not an object");
    h.backend.onJson("GET", "/token-usage/members", 200, QJsonObject{{"data", rows}});
    auto source = std::make_shared<TokenUsageRemoteDatasource>(*h.service);
    const Result<PaginatedMemberTokenUsage> result =
        finished(source->getMembers(2, std::nullopt, QString()));
    ASSERT_TRUE(result.success());
    const PaginatedMemberTokenUsage& page = result.success()->data;
    EXPECT_EQ(page.items.size(), 7);
    // Without paging keys the requested page is taken as both the current and the last one, so
    // hasNextPage is false and a list that loads more stops here.
    EXPECT_EQ(page.meta.currentPage, 2);
    EXPECT_EQ(page.meta.lastPage, 2);
    EXPECT_EQ(page.meta.perPage, 15);
    EXPECT_EQ(page.meta.total, 8);
    EXPECT_FALSE(page.meta.hasNextPage());
}

TEST_F(TokenUsageFixture, FailuresNameTheirStatusAndNeverThrow) {
    // A status the HTTP client lets through but the call does not accept names the status.
    h.backend.onJson("GET", "/token-usage/members", 202, QJsonObject{});
    // The status is accepted here but the data is null, so the message below carries no status
    // number.
    h.backend.onJson("GET", "/token-usage/members/{id}", 200, QJsonObject{{"data", QJsonValue()}});
    h.backend.onJson("GET", "/token-usage/members/{id}/consumption", 204, QJsonObject{});
    auto source = std::make_shared<TokenUsageRemoteDatasource>(*h.service);

    EXPECT_EQ(finished(source->getMembers(1, std::nullopt, QString())).error(),
              "Failed to load token usage (202)");
    EXPECT_EQ(finished(source->getMemberDetail("u1")).error(), "Failed to load member token usage");
    EXPECT_EQ(finished(source->getMemberConsumption("u1")).error(),
              "Failed to load token consumption (204)");

    // A status the client rejects itself reads as the handler's text.
    h.backend.onJson("GET", "/token-usage/members", 500, QJsonObject{});
    const std::optional<QString> rejected =
        finished(source->getMembers(1, std::nullopt, QString())).error();
    ASSERT_TRUE(rejected);
    // The wording of the datasource must not appear, as this failure is reported before its own
    // status check.
    EXPECT_FALSE(rejected->contains("Failed to load"));
    EXPECT_FALSE(rejected->isEmpty());

    // A row without user has an empty id: the path cannot be built, and the call fails.
    h.backend.clearRequests();
    EXPECT_TRUE(finished(source->getMemberDetail(QString())).isFailure());
    EXPECT_TRUE(finished(source->getMemberConsumption(QString())).isFailure());
    // An empty id is caught before anything is sent, so the backend sees no request from either
    // call.
    EXPECT_TRUE(h.backend.requests().isEmpty());
}

TEST_F(TokenUsageFixture, DetailAndConsumptionReadTheirMember) {
    h.backend.onJson("GET", "/token-usage/members/{id}", 200, QJsonObject{{"data", memberRow(4)}});
    h.backend.onJson(
        "GET", "/token-usage/members/{id}/consumption", 200,
        QJsonObject{{"data", QJsonArray{QJsonObject{{"date", "2026-03-01"}, {"tokens", 12}}}}});
    auto source = std::make_shared<TokenUsageRemoteDatasource>(*h.service);
    const Result<MemberTokenUsage> detail = finished(source->getMemberDetail("u4"));
    ASSERT_TRUE(detail.success());
    EXPECT_EQ(detail.success()->data.name, "Member 4");
    // The handler is registered with an {id} pattern, so the recorded path is what shows that the
    // right id was filled in.
    EXPECT_EQ(h.backend.requests().last().rawPath, "/token-usage/members/u4");

    const Result<QList<TokenConsumptionPoint>> points =
        finished(source->getMemberConsumption("u4"));
    ASSERT_TRUE(points.success());
    EXPECT_EQ(points.success()->data.size(), 1);
    EXPECT_EQ(h.backend.requests().last().rawPath, "/token-usage/members/u4/consumption");
    EXPECT_EQ(h.backend.requests().last().query.toString(), "granularity=daily");

    // A numeric id fails the whole request.
    h.backend.onJson("GET", "/token-usage/members/{id}", 200,
                     QJsonObject{{"data", QJsonObject{{"user", QJsonObject{{"id", 9}}}}}});
    // The same numeric id makes the model throw when called directly; here the caller gets a
    // failed Result instead of an exception.
    EXPECT_TRUE(finished(source->getMemberDetail("u9")).isFailure());
}

TEST_F(TokenUsageFixture, FamiliesTurnAFailureIntoAnError) {
    h.backend.onJson("GET", "/token-usage/members/{id}", 202, QJsonObject{});
    // Watching keeps this member's provider alive while until polls it. The id is the key, so each
    // read has to pass the same one to reach the same state.
    watch(memberTokenUsageProvider(QString("u1")));
    ASSERT_TRUE(until([&] {
        return container->read(memberTokenUsageProvider(QString("u1"))).state().hasError();
    }));
    // The text of the failed Result arrives unchanged as the message of the provider's error,
    // status included.
    EXPECT_EQ(container->read(memberTokenUsageProvider(QString("u1"))).state().error().message,
              "Failed to load member token usage (202)");
}
