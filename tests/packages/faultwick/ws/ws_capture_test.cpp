/*
 * Tests the pruning of captured WebSocket connections, from the recorder down to a temporary
 * SQLite database. Each test seeds connections with chosen opening times, prunes, and reads back
 * the tables and the log. An age limit and a count limit both apply, and a deleted connection must
 * take its frames with it. Opening times are set relative to kNow and the service gets a virtual
 * clock, so tests can place a connection exactly on a limit.
 */
#include "capture_test_support.h"

#include "db/tables/ws_connections_table.h"
#include "db/tables/ws_frames_table.h"
#include "framework/async/virtual_time_source.h"
#include "options/error_report_options.h"
#include "ws/drift_ws_recorder.h"
#include "ws/ws_repository.h"
#include "ws/ws_service_impl.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using namespace std::chrono_literals;
using test::await;

constexpr std::int64_t kNow = test::kStartMs;
// Three days are 3 * 86,400,000 = 259,200,000 ms, the unit of the opening times.
const std::int64_t kThreeDays = std::chrono::milliseconds(std::chrono::days(3)).count();

// The WebSocket capture as the library's start builds it, over a fresh database.
class WsCaptureTest : public ::testing::Test {
protected:
    // Connections "w<i>" opened at the given times, each with two frames.
    void seed(const std::vector<std::int64_t>& openedAt) {
        db_.run([openedAt](SQLite::Database& db) {
            std::vector<WsConnectionsCompanion> connections;
            std::vector<WsFramesCompanion> frames;
            for (std::size_t i = 0; i < openedAt.size(); ++i) {
                const QString id = QStringLiteral("w%1").arg(i);
                connections.push_back(WsConnectionsCompanion::insert(
                    id, "reverb", "wss", "socket.test", "/app/key", true, openedAt[i], kNow));
                // Two frames per connection, so the frame counts expected below are twice the
                // number of connections left.
                for (std::int64_t seq : {0, 1}) {
                    frames.push_back(WsFramesCompanion::insert(id, seq, "received", "text",
                                                               openedAt[i], 2, "{}", kNow));
                }
            }
            WsConnectionsTable::insertAll(db, connections);
            WsFramesTable::insertAll(db, frames);
        });
    }
    QStringList connectionIds() {
        const auto rows = db_.run([](SQLite::Database& db) {
            // The id settles the order of connections opened at the same time, so the list is the
            // same on each run.
            return WsConnectionsTable::select(db, "ORDER BY opened_at, connection_id");
        });
        QStringList ids;
        for (const WsConnectionRow& row : rows) {
            ids << row.connectionId;
        }
        return ids;
    }
    std::int64_t framesOf(const QString& id) {
        return db_.run([id](SQLite::Database& db) {
            SQLite::Statement count(db, "SELECT COUNT(*) FROM ws_frames WHERE connection_id = ?");
            count.bind(1, id.toStdString());
            // COUNT(*) without grouping yields exactly one row, even for an unknown id, so one
            // step is enough.
            count.executeStep();
            return count.getColumn(0).getInt64();
        });
    }
    void prune() {
        // The limits are read from the options at each call; their defaults are the 3 days and 100
        // connections seen in the log lines.
        await(recorder_.pruneByCountAndAge(std::chrono::days(options_->wsRetentionDays),
                                           options_->maxWsConnections));
    }

    VirtualTimeSource time_;
    test::TempReportDatabase db_;
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    // Declared after the options, the clock and the database it is built from, and so destroyed
    // before them.
    DriftWsRecorder recorder_{
        options_,
        std::make_shared<WsRepository>(std::make_shared<WsServiceImpl>(db_.database(), time_))};
    test::SyncLogCapture logs_;
};

TEST_F(WsCaptureTest, PruneKeepsTheNewestHundredWithTheirFrames) {
    std::vector<std::int64_t> openedAt;
    for (int i = 0; i < 101; ++i) {
        // The times run from kNow - 101,000 for w0 to kNow - 1,000 for w100, all well within three
        // days, so only the count limit can remove anything.
        openedAt.push_back(kNow - 1000 * (101 - i)); // w0 is the oldest
    }
    seed(openedAt);
    prune();

    const QStringList ids = connectionIds();
    EXPECT_EQ(ids.size(), 100);
    EXPECT_FALSE(ids.contains("w0"));
    EXPECT_EQ(framesOf("w0"), 0);
    EXPECT_EQ(db_.count("ws_frames"), 200);
    EXPECT_EQ(logs_.lines("faultwick.ws.service"),
              QStringList{"FINE ws.prune.ok max_connections=100 max_age_days=3"});
}

TEST_F(WsCaptureTest, PruneDropsConnectionsOlderThanTheRetention) {
    // w0 is one millisecond past the retention and goes; w1 is exactly at the limit and stays, so
    // only strictly older connections are dropped.
    seed({kNow - kThreeDays - 1, kNow - kThreeDays, kNow});
    prune();
    EXPECT_EQ(connectionIds(), (QStringList{"w1", "w2"}));
    EXPECT_EQ(framesOf("w0"), 0);
    EXPECT_EQ(db_.count("ws_frames"), 4);
}

TEST_F(WsCaptureTest, TiesAtTheLimitStillLeaveExactlyTheLimit) {
    // With five equal opening times, a cut by time alone could not leave three; the two that go
    // take their four frames along.
    seed(std::vector<std::int64_t>(5, kNow - 10));
    await(recorder_.pruneByCountAndAge(std::chrono::days(3), 3));
    EXPECT_EQ(connectionIds().size(), 3);
    EXPECT_EQ(db_.count("ws_frames"), 6);
}

TEST_F(WsCaptureTest, EmptyTablesPruneAndSaySo) {
    prune();
    EXPECT_EQ(db_.count("ws_connections"), 0);
    EXPECT_EQ(logs_.lines("faultwick.ws.service"),
              QStringList{"FINE ws.prune.ok max_connections=100 max_age_days=3"});
}

TEST_F(WsCaptureTest, NothingHappensWhileTheLibraryIsOff) {
    // The connection is past the retention, so it would be deleted if the prune ran.
    seed({kNow - kThreeDays - 1});
    options_->enabled = false;
    prune();
    EXPECT_EQ(connectionIds(), QStringList{"w0"});
    EXPECT_TRUE(logs_.lines("faultwick.ws.service").isEmpty());
    EXPECT_TRUE(logs_.lines("faultwick.ws.recorder").isEmpty());
}

TEST_F(WsCaptureTest, AFailedPruneUndoesBothDeletesAndIsLogged) {
    // w0 is too old, and a limit of one connection leaves only w2, so w1 has to go by count.
    seed({kNow - kThreeDays - 1, kNow - 2, kNow - 1});
    // The count delete reaches w1 and fails after the age delete removed w0.
    db_.exec("CREATE TRIGGER keep_w1 BEFORE DELETE ON ws_connections WHEN "
             "old.connection_id = 'w1' BEGIN SELECT RAISE(ABORT, 'database is locked'); END");
    EXPECT_NO_THROW(await(recorder_.pruneByCountAndAge(std::chrono::days(3), 1)));

    // w0 is back although its delete had succeeded: the two deletes stand or fall together.
    EXPECT_EQ(connectionIds(), (QStringList{"w0", "w1", "w2"}));
    EXPECT_EQ(db_.count("ws_frames"), 6);
    // The success line must not appear for a prune that was undone; the failure is logged by the
    // recorder instead.
    EXPECT_TRUE(logs_.lines("faultwick.ws.service").isEmpty());
    const auto failures = logs_.find("faultwick.ws.recorder", "ws.prune.fail");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].level, LogLevel::Severe);
    EXPECT_EQ(failures[0].message, "ws.prune.fail reason=database is locked");
    EXPECT_EQ(failures[0].error, "database is locked");

    // The next run, with the obstacle gone, succeeds.
    db_.exec("DROP TRIGGER keep_w1");
    await(recorder_.pruneByCountAndAge(std::chrono::days(3), 1));
    // The same call now removes w0 by age and w1 by count.
    EXPECT_EQ(connectionIds(), QStringList{"w2"});
}

} // namespace
} // namespace faultwick
