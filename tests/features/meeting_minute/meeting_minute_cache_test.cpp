/*
 * Checks the per-company cache of meeting minutes by writing through the local data source and
 * reading back with plain SQL on the same database. The sync cursor can come from a stored
 * preference or from the newest cached row, so the tests arrange the two separately and then
 * together. Cache calls are asynchronous, and awaitCache turns one into a plain result before the
 * next step depends on it. Clearing is driven through the provider list used at logout, while the
 * row and companion types are checked on their own without a database.
 */
#include "dev_log_capture.h"
#include "list_cache_fixture.h"
#include "meeting_minute_test_support.h"

#include "core/cleaners/cleaner_providers.h"
#include "core/cleaners/local_data_cleaner.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/async/virtual_time_source.h"
#include "framework/state/provider_container.h"
#include "shared/env.h"

#include <QTimeZone>

namespace {

// A null id leaves the key out of the JSON, while an empty id writes it as "", so the two ways of
// having no id can be tested apart. Going through fromJson matters, since a minute built without
// JSON is not cached.
MeetingMinute cachedMinute(const QString& id, const char* updatedAt, const QString& title = "T") {
    QJsonObject json{{"title", title}, {"meeting_at", "2026-03-02T09:00:00Z"}};
    if (!id.isNull()) {
        json.insert("id", id);
    }
    if (updatedAt) {
        json.insert("updated_at", updatedAt);
    }
    return MeetingMinuteModel::fromJson(json);
}

class MeetingMinuteCacheTest : public ListCacheFixture {
protected:
    void SetUp() override {
        ListCacheFixture::SetUp();
        // The data source takes db and prefs from the base fixture, so the base SetUp has to run
        // first.
        source =
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao(), prefs);
    }

    void upsert(const QString& company, const QList<MeetingMinute>& minutes,
                const QDateTime& at = QDateTime::fromSecsSinceEpoch(1'800'000'000)) {
        awaitCache(source->upsertMinutes(at, company, minutes));
    }
    // An empty optional means that the company has no cursor to sync from.
    std::optional<QString> since(const QString& company) {
        return awaitCache(source->getSince(company));
    }
    int rows(const QString& company) {
        return scalarInt("SELECT COUNT(*) FROM cached_meeting_minutes WHERE company_id = '" +
                         company.toStdString() + "'");
    }

    std::shared_ptr<MeetingMinuteLocalDataSource> source;
};

TEST_F(MeetingMinuteCacheTest, UpsertSkipsMinutesWithoutIdAndKeepsOneRowWithTheLaterValues) {
    // The capture starts before the first write because the test checks both that a log line is
    // absent and, later, that it is present.
    DevLogCapture log;
    upsert("c1", {cachedMinute(QString(), "2026-03-01T00:00:00Z"),
                  cachedMinute("", "2026-03-01T00:00:00Z"), MeetingMinute{.id = "no-json"}});
    // The three inputs have no id, an empty id, and an id without any JSON behind it; none may
    // reach the table.
    EXPECT_EQ(rows("c1"), 0);
    EXPECT_TRUE(log.lines.filter("upsertAll").isEmpty()) << "an empty batch writes nothing";

    const QDateTime first = QDateTime::fromSecsSinceEpoch(1'800'000'000);
    // Minute m1 is written three times, twice for c1 and once for c2. A row belongs to the pair of
    // company and minute, so the second write replaces c1's row and leaves c2's beside it.
    upsert("c1", {cachedMinute("m1", "2026-03-01T00:00:00Z", "Old")}, first);
    upsert("c1", {cachedMinute("m1", "2026-03-02T00:00:00Z", "New")}, first.addSecs(60));
    upsert("c2", {cachedMinute("m1", "2026-03-01T00:00:00Z", "Other company")}, first);
    EXPECT_EQ(rows("c1"), 1);
    EXPECT_EQ(rows("c2"), 1);
    EXPECT_EQ(scalar("SELECT json_extract(raw_json, '$.title') FROM cached_meeting_minutes "
                     "WHERE company_id = 'c1'"),
              "New");
    // The column holds seconds, so the later write leaves 1800000060, which shows that a replaced
    // row gets a new cache time too.
    EXPECT_EQ(scalarInt("SELECT cached_at FROM cached_meeting_minutes WHERE company_id = 'c1'"),
              first.addSecs(60).toSecsSinceEpoch());
    EXPECT_TRUE(log.lines.contains("[CachedMeetingMinutesDao] upsertAll count=1"))
        << log.lines.join('\n').toStdString();

    // Deleting m1 for c1 must not take the row with the same minute id in c2.
    awaitCache(source->deleteById("c1", "m1"));
    EXPECT_EQ(rows("c1"), 0);
    EXPECT_EQ(rows("c2"), 1);
}

TEST_F(MeetingMinuteCacheTest, CursorRules) {
    const QString key = MeetingMinuteLocalDataSource::cursorKey("c1");
    EXPECT_EQ(key, "meeting_minute_sync_cursor_c1");
    savePref(key, "stored");
    EXPECT_EQ(since("c1"), std::nullopt) << "no row: no cursor, whatever is stored";

    upsert("c1",
           {cachedMinute("m1", "2026-03-01T08:00:00Z"), cachedMinute("m3", "2026-03-02T08:00:00Z"),
            cachedMinute("m2", "2026-03-01T09:00:00Z")});
    // With a row present, the stored cursor wins over the row's own change time.
    EXPECT_EQ(since("c1"), "stored");
    savePref(key, "");
    EXPECT_EQ(since("c1"), "2026-03-02T08:00:00Z") << "an empty stored cursor counts as none";

    // Equal change times: the greater minute id wins.
    upsert("c2",
           {cachedMinute("a", "2026-03-05T08:00:00Z"), cachedMinute("b", "2026-03-05T08:00:00Z")});
    // Both rows of c2 have the same change time, so the order has to be settled by id for the
    // result to be repeatable.
    auto newest = awaitCache(db->cachedMeetingMinutesDao().newestRow("c2"));
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->minuteId, "b");
    EXPECT_EQ(awaitCache(db->cachedMeetingMinutesDao().newestRow("none")), std::nullopt);
}

TEST_F(MeetingMinuteCacheTest, BrokenRowsGiveNoCursorAndNothingThrows) {
    struct Case {
        const char* what;
        const char* rawJson;
    } const cases[] = {
        {"not JSON", "{cut"},
        {"no updated_at", R"({"id":"m1"})"},
        {"updated_at a number", R"({"id":"m1","updated_at":5})"},
    };
    for (const Case& c : cases) {
        // The cases reuse one minute id and one company, so the previous row must go before the
        // next is inserted.
        exec("DELETE FROM cached_meeting_minutes");
        // Plain SQL puts text into the JSON column that need not parse. The values are given by
        // position, so they must follow the table's column order.
        exec(std::string("INSERT INTO cached_meeting_minutes VALUES ('m1', 'c1', 0, 10, '") +
             c.rawJson + "', 0)");
        // No preference is stored here, so the cursor could come only from the row's JSON.
        EXPECT_EQ(since("c1"), std::nullopt) << c.what;
    }
}

TEST_F(MeetingMinuteCacheTest, ClearAllRemovesRowsAndEveryCompanysCursorThroughTheLogoutList) {
    upsert("c1", {cachedMinute("m1", "2026-03-01T00:00:00Z")});
    upsert("c2", {cachedMinute("m2", "2026-03-01T00:00:00Z")});
    savePref("meeting_minute_sync_cursor_c1", "x");
    savePref("meeting_minute_sync_cursor_c2", "y");
    // A cursor of another feature, which must survive the clearing.
    savePref("member_sync_cursor_c1", "kept");

    // Other stores of the list build their remote clients; nothing is requested.
    Env::setOverrideForTesting(QStringLiteral("DEFAULT_URL"), QStringLiteral("http://127.0.0.1:9"));
    Env::setOverrideForTesting(QStringLiteral("X_API_KEY"), QStringLiteral("test"));
    VirtualTimeSource time;
    // The fixture owns the database, so the shared pointer gets a deleter that does nothing;
    // otherwise the database would be destroyed twice.
    std::shared_ptr<AppDatabase> shared(db.get(), [](AppDatabase*) {});
    ProviderContainer container({appDatabaseProvider.overrideWithValue(shared),
                                 meetingMinuteLocalDataSourceProvider.overrideWithValue(source)},
                                &time);
    std::shared_ptr<LocalDataCleaner> cleaner;
    // Looking the cleaner up by name also proves that it is in the list, which building one
    // directly would not.
    for (const auto& each : container.read(serverCacheCleanersProvider)) {
        if (each->name() == "meeting_minute_cache") {
            cleaner = each;
        }
    }
    ASSERT_TRUE(cleaner);
    awaitCache(cleaner->clear());
    EXPECT_EQ(scalarInt("SELECT COUNT(*) FROM cached_meeting_minutes"), 0);
    EXPECT_EQ(prefs->getString("meeting_minute_sync_cursor_c1"), std::nullopt);
    EXPECT_EQ(prefs->getString("meeting_minute_sync_cursor_c2"), std::nullopt);
    EXPECT_EQ(prefs->getString("member_sync_cursor_c1"), "kept");
    container.dispose();
    // The overrides are set through static calls and outlive the container, so they are removed
    // before other tests run.
    Env::clearOverridesForTesting();
}

TEST(MeetingMinuteCacheRows, RowAndCompanionForms) {
    // One second after the epoch, which toJson gives as 1000 because it writes milliseconds.
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(1'000, Qt::UTC);
    const CachedMeetingMinuteRow row{"m1", "c1", at, at, "{}", at};
    EXPECT_EQ(row, (CachedMeetingMinuteRow{"m1", "c1", at, at, "{}", at}));
    EXPECT_NE(row, (CachedMeetingMinuteRow{"m1", "c2", at, at, "{}", at}));
    // QJsonObject returns its keys sorted, so the expected list is alphabetical and not in the
    // order of the fields.
    EXPECT_EQ(row.toJson().keys(), (QStringList{"cachedAt", "companyId", "meetingAt", "minuteId",
                                                "rawJson", "updatedAt"}));
    EXPECT_EQ(row.toJson().value("meetingAt").toInteger(), 1000);
    EXPECT_TRUE(row.toString().startsWith("CachedMeetingMinuteRow(minuteId: m1, companyId: c1, "));
    EXPECT_TRUE(row.toString().endsWith(")"));

    CachedMeetingMinutesCompanion companion{.minuteId = "m1", .companyId = "c1"};
    // With the minute and company ids set, the first gap reported is the meeting time.
    EXPECT_EQ(companion.missingColumn(), "meetingAt");
    EXPECT_TRUE(companion.toString().startsWith(
        "CachedMeetingMinutesCompanion(minuteId: m1, companyId: c1, meetingAt: absent"));
    EXPECT_TRUE(companion.toString().endsWith("rowid: absent)"));
}

} // namespace
