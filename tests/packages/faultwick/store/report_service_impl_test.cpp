/*
 * Exercises the report store end to end on a real database: events go in through the repository,
 * come back through the service, and are checked against raw SQL and captured log lines. The
 * fixture's virtual clock supplies creation times, sent times, the suppression window and the
 * pruning cutoff, while an event carries its own timestamp. Many tests turn on that difference.
 * Several tests also alter rows directly with SQL to reach states that a normal save would not
 * produce.
 */
#include "db/tables/http_calls_table.h"
#include "service/event_grouping.h"
#include "service/stored_event_corrupt_error.h"

#include "log_capture.h"
#include "store_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSet>
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace faultwick::test {
namespace {

// Object keys come out sorted, so two equal objects give the same text whatever order they were
// filled in, and a mismatch prints readably.
std::string json(const QJsonObject& object) {
    return QJsonDocument(object).toJson(QJsonDocument::Indented).toStdString();
}

// An event that uses every stored field: two chained exceptions, frames with every field,
// mechanism data, breadcrumbs of several levels, tags, a user, typed and free-form contexts.
ReportEvent richEvent() {
    // The odd milliseconds make a loss of precision visible on reload. Later tests count on the
    // totals built here: two exceptions, three frames (two here, one in the cause) and four
    // contexts.
    ReportEvent event = errorEvent(
        "std::runtime_error", "send failed",
        {frame("/src/app/main.cpp", "main", 12), frame("/src/app/chat.cpp", "ChatPage::send", 88)},
        utc(9, 58, 30, 123));
    event.exceptions[0].mechanism = ReportMechanism{
        QStringLiteral("platform_dispatcher"), false, true, QStringLiteral("uncaught"),
        QJsonObject{{"signal", 11}, {"nested", QJsonObject{{"list", QJsonArray{1, "two"}}}}}};
    // The cause is given no value, and its mechanism has just a type, so absent fields must come
    // back absent and not as empty text.
    ReportException cause;
    cause.type = QStringLiteral("SocketError");
    cause.module = QStringLiteral("libnet.so");
    cause.mechanism = ReportMechanism{QStringLiteral("chained")};
    ReportStackFrame bare; // every optional field absent
    cause.stacktrace = ReportStackTrace{{bare}};
    event.exceptions.append(cause);

    event.platform = QStringLiteral("native");
    event.logger = QStringLiteral("chat");
    event.release = QStringLiteral("1.4.0+88");
    event.dist = QStringLiteral("88");
    event.environment = QStringLiteral("production");
    event.transaction = QStringLiteral("/chat/detail");
    event.message = ReportMessage{QStringLiteral("could not send")};
    event.level = ReportLevel::Fatal;
    // One breadcrumb has all its fields and the other leaves the optional ones out. The second
    // one's Warning level also differs from the fallback that a later test expects.
    event.breadcrumbs = {
        ReportBreadcrumb{QStringLiteral("navigation"), ReportLevel::Info,
                         QStringLiteral("navigation"), QStringLiteral("/chat"),
                         QJsonObject{{"from", "/home"}}, utc(9, 57, 0, 5)},
        ReportBreadcrumb{QStringLiteral("http"), ReportLevel::Warning, std::nullopt, std::nullopt,
                         std::nullopt, utc(9, 58, 1, 999)},
    };
    event.user = ReportUser{QStringLiteral("42"), QStringLiteral("mya"), std::nullopt,
                            QStringLiteral("10.0.0.1"), QJsonObject{{"plan", "pro"}}};
    event.tags = {{QStringLiteral("role"), QStringLiteral("admin")},
                  {QStringLiteral("screen"), QStringLiteral("chat")}};
    event.contexts.device = DeviceContext{QJsonObject{{"model", "MacBookPro18,1"}}};
    event.contexts.os = OsContext{QJsonObject{{"name", "macOS"}, {"version", "14.2"}}};
    event.contexts.culture = CultureContext{QJsonObject{{"locale", "my_MM"}}};
    event.contexts.contexts.insert(QStringLiteral("http"), QJsonObject{{"status", 500}});
    event.sdk = SdkVersion{QStringLiteral("faultwick.cpp"), QStringLiteral("0.1.0")};
    return event;
}

TEST_F(StoreFixture, StoredEventReloadsWithTheSameWireJson) {
    const ReportEvent event = richEvent();
    // False means not suppressed, since persist passes no window by default.
    EXPECT_FALSE(persist(event));

    const std::optional<ReportEvent> loaded = awaitTask(service->loadFullEvent(event.eventId));
    ASSERT_TRUE(loaded);
    EXPECT_EQ(json(loaded->toJson()), json(event.toJson()));
    EXPECT_TRUE(*loaded == event);
}

TEST_F(StoreFixture, ReloadKeepsOnlyWhatTheStoreHolds) {
    ReportEvent event = errorEvent("E", "v", {}, utc(9, 0));
    // Local time, a template, a fingerprint and structured tags: none survive as such.
    event.timestamp = QDateTime(QDate(2024, 1, 1), QTime(16, 30), QTimeZone(6 * 3600 + 1800));
    event.message = ReportMessage{QStringLiteral("user 7 failed"), QStringLiteral("user %s failed"),
                                  QJsonValue(QJsonArray{7})};
    event.fingerprint = QStringList{QStringLiteral("custom")};
    event.structuredTags.insert(QStringLiteral("user_info"), QJsonObject{{"id", 7}});
    event.exceptions[0].stacktrace = ReportStackTrace{}; // a trace without frames
    persist(event);

    const ReportEvent loaded = *awaitTask(service->loadFullEvent(event.eventId));
    // Comparing two QDateTime values compares instants, so the change to UTC needs its own check.
    EXPECT_EQ(loaded.timestamp.timeSpec(), Qt::UTC);
    EXPECT_EQ(loaded.timestamp, event.timestamp);
    EXPECT_EQ(loaded.message, (ReportMessage{QStringLiteral("user 7 failed")}));
    EXPECT_FALSE(loaded.fingerprint);
    EXPECT_TRUE(loaded.structuredTags.isEmpty());
    // A trace without frames leaves no frame rows to rebuild it from, so it reloads as no trace at
    // all.
    EXPECT_FALSE(loaded.exceptions[0].stacktrace);
    EXPECT_TRUE(loaded.tags.isEmpty());
    EXPECT_TRUE(loaded.breadcrumbs.isEmpty());
    EXPECT_FALSE(loaded.user);
    EXPECT_TRUE(loaded.contexts.isEmpty());
    // The fingerprint is kept in its column and still decided the group.
    EXPECT_EQ(texts("SELECT fingerprint || ' ' || group_key FROM report_events"),
              QStringList{QStringLiteral("[\"custom\"] ") +
                          EventGrouping::fnv1a64(QStringLiteral("custom"))});
}

TEST_F(StoreFixture, RowsOfOneEventShareOneCreationTimeAndItsGroupKey) {
    // Moves the clock to 10:00:01.234, away from the event's own 09:58:30.123, so a mix-up of the
    // two times would show.
    clock.advance(1234);
    const ReportEvent event = richEvent();
    persist(event);

    const std::int64_t now = utc(10, 0, 1, 234).toMSecsSinceEpoch();
    EXPECT_EQ(texts("SELECT group_key || '|' || upload_suppressed || '|' || IFNULL(sent_at, "
                    "'null') || '|' || timestamp FROM report_events"),
              QStringList{EventGrouping::computeGroupKey(event) + QStringLiteral("|0|null|") +
                          QString::number(utc(9, 58, 30, 123).toMSecsSinceEpoch())});
    // UNION drops duplicates, so a single result means that all seven tables hold the same
    // creation time. It needs an event with rows in each table, because an empty one would add
    // nothing and go unnoticed.
    const QString distinctCreatedAt =
        "SELECT created_at FROM report_events UNION SELECT created_at FROM report_exceptions "
        "UNION SELECT created_at FROM report_stack_frames UNION SELECT created_at FROM "
        "report_breadcrumbs UNION SELECT created_at FROM report_tags UNION SELECT created_at "
        "FROM report_contexts UNION SELECT created_at FROM report_user";
    EXPECT_EQ(texts(distinctCreatedAt), QStringList{QString::number(now)});
    // Row ids follow the order of insertion: typed contexts first, then the free-form one.
    EXPECT_EQ(texts("SELECT kind FROM report_contexts ORDER BY id"),
              QStringList({"device", "os", "culture", "http"}));
    EXPECT_EQ(number("SELECT COUNT(*) FROM report_stack_frames"), 3);
}

TEST_F(StoreFixture, UnknownStoredLevelsFallBack) {
    ReportEvent event = richEvent();
    persist(event);
    // Level names are matched by case, so the upper-case form is unknown and gives Error, although
    // the event was saved as Fatal.
    exec("UPDATE report_events SET level = 'FATAL'");
    exec("UPDATE report_breadcrumbs SET level = 'verbose'");

    const ReportEvent loaded = *awaitTask(service->loadFullEvent(event.eventId));
    EXPECT_EQ(loaded.level, ReportLevel::Error);
    for (const ReportBreadcrumb& breadcrumb : loaded.breadcrumbs) {
        EXPECT_EQ(breadcrumb.level, ReportLevel::Info);
    }
    // An id that is not stored gives an empty result and no exception.
    EXPECT_FALSE(awaitTask(service->loadFullEvent(ReportId(QStringLiteral("missing")))));
}

TEST_F(StoreFixture, StoredJsonThatIsNotAnObjectFailsThatLoad) {
    const ReportEvent event = richEvent();
    persist(event);
    // The text is valid JSON but an array, so it parses and is then refused for its shape.
    exec("UPDATE report_user SET data_json = '[1, 2]'");
    EXPECT_THROW(awaitTask(service->loadFullEvent(event.eventId)), StoredEventCorruptError);
}

TEST_F(StoreFixture, FreeFormContextNamedLikeATypedOneReplacesItInsteadOfLosingTheEvent) {
    ReportEvent event = richEvent();
    // The event already has a typed device context, so two contexts now claim the same name. The
    // save must not fail on that, and the reload must give the same wire JSON as the event in
    // memory.
    event.contexts.contexts.insert(QStringLiteral("device"), QJsonObject{{"model", "override"}});

    EXPECT_NO_THROW(persist(event));
    const ReportEvent loaded = *awaitTask(service->loadFullEvent(event.eventId));
    // What the collector would have received live.
    EXPECT_EQ(json(loaded.toJson()), json(event.toJson()));
}

TEST_F(StoreFixture, FailedStoreLeavesNoRowAndIsReported) {
    // Saved before the trigger exists, so the counts below start from a full set of rows.
    const ReportEvent stored = richEvent();
    persist(stored);
    // Refuse the last write of an event, after its other rows went in.
    exec("CREATE TRIGGER refuse_user BEFORE INSERT ON report_user BEGIN SELECT RAISE(ABORT, "
         "'user refused'); END");
    // Joins the row counts into one string, which is 1,2,3,2,2,4 for a single rich event, so one
    // comparison covers all six tables.
    const QString counts = "SELECT (SELECT COUNT(*) FROM report_events) || ',' || (SELECT "
                           "COUNT(*) FROM report_exceptions) || ',' || (SELECT COUNT(*) FROM "
                           "report_stack_frames) || ',' || (SELECT COUNT(*) FROM "
                           "report_breadcrumbs) || ',' || (SELECT COUNT(*) FROM report_tags) || "
                           "',' || (SELECT COUNT(*) FROM report_contexts)";
    const QStringList before = texts(counts);

    LogCapture logs;
    // This has a new id of its own, so the trigger is what refuses it. ABORT undoes just the
    // failing insert, so the earlier rows disappear only if the whole save is rolled back.
    const ReportEvent refused = richEvent();
    EXPECT_THROW(persist(refused), std::exception);
    EXPECT_EQ(texts(counts), before);

    const QList<LogRecord> failures = logs.startingWith("report.persist.fail");
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].logger, "faultwick.service");
    EXPECT_EQ(failures[0].level, LogLevel::Severe);
    EXPECT_TRUE(failures[0].message.startsWith(
        "report.persist.fail event_id=" + refused.eventId.value() + " reason="));
    EXPECT_TRUE(failures[0].message.contains("user refused"));

    // The same id twice is refused too.
    exec("DROP TRIGGER refuse_user");
    // The trigger is gone, so the repeated id is now the reason for the refusal.
    EXPECT_THROW(persist(stored), std::exception);
}

// Upload suppression of repeats within the window, measured from the last eligible event of
// the group, at the window's edges.
TEST_F(StoreFixture, RepeatsOfAGroupWithinTheWindowAreSuppressed) {
    const auto window = std::chrono::milliseconds(3600s);
    // Every copy keeps the event time 09:00, so the window in this test can only be running on the
    // clock.
    const ReportEvent sample = errorEvent("E", "same", {frame("/a.cpp", "f", 3)});
    struct Step {
        QDateTime at;
        bool otherGroup;
        bool suppressed;
    };
    // The repeat at 10:30 is suppressed and does not move the window. If it did, the event at
    // 11:00:00.001 would be suppressed as well. That event is eligible and opens a new window,
    // which still covers 11:59:59.999, 3,599,998 ms later.
    const Step steps[] = {
        {utc(10, 0), false, false},
        {utc(10, 30), false, true},
        {utc(10, 30), true, false},
        {utc(11, 0), false, true}, // exactly one window after 10:00 still counts
        {utc(11, 0, 0, 1), false, false},
        {utc(11, 59, 59, 999), false, true},
    };
    QStringList eligible;
    LogCapture logs;
    for (const Step& step : steps) {
        clock.setNow(step.at);
        ReportEvent event = step.otherGroup ? errorEvent("E", "other") : sample;
        // A copy needs a new id, because the store refuses an id it already holds.
        event.eventId = ReportId::newId();
        EXPECT_EQ(persist(event, window), step.suppressed)
            << step.at.toString(Qt::ISODateWithMs).toStdString();
        if (!step.suppressed) {
            eligible << event.eventId.value();
        }
    }
    // Suppressed events are stored in full but never listed.
    EXPECT_EQ(number("SELECT COUNT(*) FROM report_events"), 6);
    EXPECT_EQ(number("SELECT COUNT(*) FROM report_exceptions"), 6);
    const QStringList unsent = unsentIds();
    // Compared as sets, because the events share one timestamp and their order in the list is not
    // what is tested.
    EXPECT_EQ(QSet<QString>(unsent.cbegin(), unsent.cend()),
              QSet<QString>(eligible.cbegin(), eligible.cend()));
    EXPECT_EQ(logs.startingWith("report.persist.ok").size(), 6);
    // Index 1 is the 10:30 repeat, the first suppressed step.
    EXPECT_TRUE(logs.startingWith("report.persist.ok").at(1).message.endsWith(" suppressed=true"));
}

TEST_F(StoreFixture, WindowCountsSentEventsAndNoWindowSuppressesNothing) {
    const ReportEvent sample = errorEvent("E", "same");
    // Gives events of the same group under different ids.
    const auto copy = [&sample] {
        ReportEvent event = sample;
        event.eventId = ReportId::newId();
        return event;
    };
    const ReportEvent first = copy();
    EXPECT_FALSE(persist(first, 3600s));
    awaitTask(repository->markEventSent(first.eventId));
    // One minute later is well inside the hour, so the group is still within its window.
    clock.advance(60'000);
    EXPECT_TRUE(persist(copy(), 3600s)) << "a sent event still opens the window";

    // A missing window and a window of zero both turn suppression off, even right after events of
    // the same group.
    EXPECT_FALSE(persist(copy(), std::nullopt));
    EXPECT_FALSE(persist(copy(), 0ms));
    // The first event is sent and the second suppressed, which leaves the last two.
    EXPECT_EQ(unsentIds().size(), 2);
}

TEST_F(StoreFixture, ListingGivesTheOldest200UnsentEligibleEvents) {
    // e0..e249 at descending times, so the oldest are the highest numbers.
    seedBareEvents(250, 1'000'000, -1000);
    // Takes out the two oldest: e249 as sent and e248 as suppressed. The list then starts at e247,
    // and 200 entries down from there end at e48.
    exec("UPDATE report_events SET sent_at = 5 WHERE event_id = 'e249'");
    exec("UPDATE report_events SET upload_suppressed = 1 WHERE event_id = 'e248'");

    const QStringList ids = unsentIds();
    ASSERT_EQ(ids.size(), 200);
    EXPECT_EQ(ids.first(), "e247");
    EXPECT_EQ(ids.last(), "e48");
    // A limit passed by the caller replaces the default of 200.
    EXPECT_EQ(awaitTask(service->listUnsentEventIds(3)).size(), 3);
}

TEST_F(StoreFixture, MarkSentStampsNowAndLogsTheRowsChanged) {
    const ReportEvent event = richEvent();
    persist(event);
    clock.advance(5000);
    // Started after the save, so the log holds just the lines of the two calls below.
    LogCapture logs;
    awaitTask(repository->markEventSent(event.eventId));
    // Marking an unknown id is no error; it changes no row and logs affected=0.
    awaitTask(repository->markEventSent(ReportId(QStringLiteral("unknown"))));

    // The stamp is the clock's 10:00:05, not the event's time.
    EXPECT_EQ(number("SELECT sent_at FROM report_events"), utc(10, 0, 5).toMSecsSinceEpoch());
    EXPECT_TRUE(unsentIds().isEmpty());
    EXPECT_EQ(logs.lines(),
              QStringList({"faultwick.service FINE report.mark_sent.ok event_id=" +
                               event.eventId.value() + " affected=1",
                           "faultwick.service FINE report.mark_sent.ok event_id=unknown "
                           "affected=0"}));
}

TEST_F(StoreFixture, PruneKeepsTheNewestByEventTimeWhateverTheirState) {
    // 1200 events one minute apart, the newest at 10:00 (now); some sent, some suppressed.
    const std::int64_t now = utc(10, 0).toMSecsSinceEpoch();
    // The oldest event is 1199 minutes old, under a day, so the age limit removes nothing and the
    // count alone decides.
    seedBareEvents(1200, now - 1199 * 60'000, 60'000);
    // SUBSTR drops the leading "e" to get the number. The remainder by 3 then splits the events
    // into sent, suppressed and untouched, so a prune that favoured one state would leave a
    // different set.
    exec("UPDATE report_events SET sent_at = 1 WHERE CAST(SUBSTR(event_id, 2) AS INTEGER) % 3 = 0");
    exec("UPDATE report_events SET upload_suppressed = 1 WHERE CAST(SUBSTR(event_id, 2) AS "
         "INTEGER) % 3 = 1");

    LogCapture logs;
    awaitTask(repository->pruneByCountAndAge(std::chrono::days(30), 1000));

    EXPECT_EQ(number("SELECT COUNT(*) FROM report_events"), 1000);
    // Of e0 to e1199, the newest 1000 start at e200.
    EXPECT_EQ(texts("SELECT MIN(CAST(SUBSTR(event_id, 2) AS INTEGER)) FROM report_events"),
              QStringList{"200"});
    EXPECT_EQ(logs.lines(), QStringList{"faultwick.service FINE report.prune.ok max_events=1000 "
                                        "max_age_days=30"});
}

TEST_F(StoreFixture, PruneByAgeGoesByEventTimeAndTakesChildRows) {
    // The LL suffix is needed, as 30 days is 2,592,000,000 ms, more than a 32-bit int can hold.
    const std::int64_t cutoff = utc(10, 0).toMSecsSinceEpoch() - 86'400'000LL * 30;
    ReportEvent old = richEvent();
    // The two events sit on either side of the limit: one millisecond before the cutoff is
    // removed, exactly at the cutoff is kept.
    old.timestamp = QDateTime::fromMSecsSinceEpoch(cutoff - 1, Qt::UTC);
    ReportEvent edge = richEvent();
    edge.timestamp = QDateTime::fromMSecsSinceEpoch(cutoff, Qt::UTC);
    persist(old); // stored just now, yet old by its own time
    persist(edge);
    // An HTTP call linked to the old event keeps its row, unlinked.
    awaitTask(database->run([linked = old.eventId.value()](SQLite::Database& db) {
        HttpCallsCompanion call = HttpCallsCompanion::insert("c1", "api", "GET", "https",
                                                             "example.test", "/", true, 0, 0);
        call.linkedEventId = std::optional<QString>(linked);
        HttpCallsTable::insert(db, call);
    }));

    awaitTask(repository->pruneByCountAndAge(std::chrono::days(30), 1000));

    EXPECT_EQ(texts("SELECT event_id FROM report_events"), QStringList{edge.eventId.value()});
    // Both events filled these tables, so finding one distinct id in each shows that the old
    // event's rows went and the other's stayed.
    for (const char* table : {"report_exceptions", "report_breadcrumbs", "report_tags",
                              "report_contexts", "report_user"}) {
        EXPECT_EQ(texts(QStringLiteral("SELECT DISTINCT event_id FROM %1").arg(table)),
                  QStringList{edge.eventId.value()})
            << table;
    }
    // Six frames went in, three for each event.
    EXPECT_EQ(number("SELECT COUNT(*) FROM report_stack_frames"), 3);
    // The call outlives its event: its link is cleared and the row is not deleted.
    EXPECT_EQ(texts("SELECT IFNULL(linked_event_id, 'null') FROM http_calls"), QStringList{"null"});
}

} // namespace
} // namespace faultwick::test
