/*
 * Tests the layer that writes HTTP calls to SQLite, working through the repository and reading the
 * rows straight from the tables. A call is inserted at its start with its request side and updated
 * at its end, by a finish with the response side or by a failure with just the error; pruning
 * deletes by age and by count. Triggers that abort a statement play the part of storage faults and
 * show that a step is written whole or not at all. The clock is virtual and starts at kNow, so
 * times are exact.
 */
#include "capture_test_support.h"

#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "framework/async/virtual_time_source.h"
#include "http/http_repository.h"
#include "http/http_service_impl.h"

#include <gtest/gtest.h>

namespace faultwick {
namespace {

using namespace std::chrono_literals;
using test::await;

// Equals time_.now() until a test advances the clock, which makes it the expected creation time of
// rows saved before that.
constexpr std::int64_t kNow = test::kStartMs;

HttpCall callTo(const QString& url, const QString& id = QStringLiteral("call-1")) {
    HttpCall call;
    call.callId = id;
    call.client = QStringLiteral("qt_network");
    call.method = QStringLiteral("GET");
    call.url = QUrl(url);
    call.secure = call.url.scheme() == QLatin1String("https");
    // Sent two seconds before kNow, so a call completed at an unmoved clock lasts 2000 ms.
    call.sentAt = QDateTime::fromMSecsSinceEpoch(kNow - 2000, Qt::UTC);
    // Tests write through call.request->, so the payload must exist. Left empty, it is stored as
    // size 0 without a body row.
    call.request = HttpPayload{};
    return call;
}

class HttpServiceImplTest : public ::testing::Test {
protected:
    // Oldest send time first, so front() is the call that a prune by count would take next.
    std::vector<HttpCallRow> calls() {
        return db_.run(
            [](SQLite::Database& db) { return HttpCallsTable::select(db, "ORDER BY sent_at"); });
    }
    std::vector<HttpHeaderRow> headers(const QString& direction) {
        return db_.run([direction](SQLite::Database& db) {
            return HttpHeadersTable::select(db, "WHERE direction = ? ORDER BY seq", {direction});
        });
    }
    std::vector<HttpBodyRow> bodies() {
        return db_.run(
            [](SQLite::Database& db) { return HttpBodiesTable::select(db, "ORDER BY id"); });
    }
    // Seeds `count` bare calls "c<i>" sent at the given times.
    void seedCalls(const std::vector<std::int64_t>& sentAt) {
        db_.run([sentAt](SQLite::Database& db) {
            std::vector<HttpCallsCompanion> rows;
            for (std::size_t i = 0; i < sentAt.size(); ++i) {
                // Ids restart at c0 on every seeding, so a test that seeds twice empties
                // http_calls in between.
                rows.push_back(HttpCallsCompanion::insert(QStringLiteral("c%1").arg(i),
                                                          "qt_network", "GET", "https", "api.test",
                                                          "/", true, sentAt[i], kNow));
            }
            HttpCallsTable::insertAll(db, rows);
        });
    }
    void seedChildren(const QString& callId) {
        // The call must be seeded first, since header rows for a missing call are refused. One
        // request header and one response body are added, so each child table grows by one row per
        // call.
        db_.run([callId](SQLite::Database& db) {
            HttpHeadersTable::insert(
                db, HttpHeadersCompanion::insert(callId, "request", "accept", "*/*", 0, kNow));
            HttpBodiesTable::insert(db,
                                    HttpBodiesCompanion::insert(callId, "response", "{}", kNow));
        });
    }

    // The order of these members matters: the service is built from the database and the clock,
    // and the repository from the service, so each must be declared after what it uses.
    VirtualTimeSource time_;
    test::TempReportDatabase db_;
    std::shared_ptr<HttpServiceImpl> service_ =
        std::make_shared<HttpServiceImpl>(db_.database(), time_);
    HttpRepository repository_{service_};
    test::SyncLogCapture logs_;
};

TEST_F(HttpServiceImplTest, StartThenFinishWritesTheCallAndBothSides) {
    HttpCall call = callTo(QStringLiteral("https://api.test:8443/v1/items?page=2"));
    call.method = QStringLiteral("POST");
    call.request->headers = {{"Content-Type", {"application/json"}},
                             {"Accept", {"application/json", "text/plain"}}};
    call.request->contentType = QStringLiteral("application/json");
    call.request->body = HttpBody{QStringLiteral("application/json"), HttpBodyEncoding::Utf8, false,
                                  QByteArray("{\"a\":1}")};
    call.request->size = 7;
    await(repository_.saveStart(call));

    std::vector<HttpCallRow> rows = calls();
    ASSERT_EQ(rows.size(), 1u);
    HttpCallRow row = rows[0];
    EXPECT_EQ(row.callId, "call-1");
    EXPECT_EQ(row.client, "qt_network");
    EXPECT_EQ(row.method, "POST");
    EXPECT_EQ(row.scheme, "https");
    EXPECT_EQ(row.host, "api.test");
    EXPECT_EQ(row.port, 8443);
    EXPECT_EQ(row.path, "/v1/items");
    EXPECT_EQ(row.query, "page=2");
    EXPECT_TRUE(row.secure);
    EXPECT_EQ(row.sentAt, kNow - 2000);
    EXPECT_TRUE(row.loading);
    EXPECT_EQ(row.requestContentType, "application/json");
    EXPECT_EQ(row.requestSize, 7);
    EXPECT_EQ(row.createdAt, kNow);
    // These are optional fields tested for presence, so even a stored 0 would fail here. Nothing
    // of the completion may be set while the call is loading.
    EXPECT_FALSE(row.receivedAt || row.durationMs || row.statusCode || row.responseSize ||
                 row.errorMessage || row.linkedEventId);

    std::vector<HttpHeaderRow> request = headers("request");
    // Two headers with three values in all make three rows. seq runs on across the values as 0, 1
    // and 2, and starts again at 0 on the response side.
    ASSERT_EQ(request.size(), 3u);
    EXPECT_EQ(request[0].name, "Content-Type");
    EXPECT_EQ(request[1].name, "Accept");
    EXPECT_EQ(request[1].value, "application/json");
    EXPECT_EQ(request[2].name, "Accept");
    EXPECT_EQ(request[2].value, "text/plain");
    EXPECT_EQ(request[2].seq, 2);

    HttpCall finished = call.withResponse(
        HttpPayload{QStringLiteral("text/plain"),
                    2,
                    {{"Content-Type", {"text/plain"}}},
                    HttpBody{QStringLiteral("text/plain"), HttpBodyEncoding::Utf8, false, "ok"}},
        200, time_.now());
    // The response arrives at kNow but is saved 5 ms later, which tells two sources of time apart:
    // receivedAt and the duration of 2000 ms come from the call, createdAt of the response rows
    // comes from the clock and is kNow + 5.
    time_.advance(5);
    await(repository_.saveFinish(finished));

    row = calls()[0];
    EXPECT_FALSE(row.loading);
    EXPECT_EQ(row.statusCode, 200);
    EXPECT_EQ(row.receivedAt, kNow);
    EXPECT_EQ(row.durationMs, 2000);
    EXPECT_EQ(*row.durationMs, *row.receivedAt - row.sentAt);
    EXPECT_EQ(row.responseContentType, "text/plain");
    EXPECT_EQ(row.responseSize, 2);
    std::vector<HttpHeaderRow> response = headers("response");
    ASSERT_EQ(response.size(), 1u);
    EXPECT_EQ(response[0].seq, 0);
    EXPECT_EQ(response[0].createdAt, kNow + 5);

    std::vector<HttpBodyRow> stored = bodies();
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].direction, "request");
    EXPECT_EQ(stored[0].bytes, QByteArray("{\"a\":1}"));
    EXPECT_EQ(stored[0].encoding, "utf8");
    EXPECT_EQ(stored[0].contentType, "application/json");
    EXPECT_EQ(stored[1].direction, "response");
    EXPECT_EQ(stored[1].bytes, QByteArray("ok"));

    EXPECT_EQ(logs_.lines("faultwick.http.service"),
              (QStringList{"FINE http.persist_start.ok call_id=call-1",
                           "FINE http.persist_finish.ok call_id=call-1"}));
}

TEST_F(HttpServiceImplTest, AddressPartsAreStoredAsTheAddressNamesThem) {
    struct Case {
        QString url;
        std::optional<std::int64_t> port;
        QString path;
        std::optional<QString> query;
        bool secure;
    };
    // A port is stored when the address names it, even the usual 80 for http, and is left empty
    // otherwise. A bare "?" counts as no query, a missing path stays empty instead of becoming
    // "/", and escapes such as %20 and %26 are kept undecoded.
    const std::vector<Case> cases = {
        {"https://api.test:8443/v1?page=2", 8443, "/v1", QStringLiteral("page=2"), true},
        {"https://api.test/v1?page=2", std::nullopt, "/v1", QStringLiteral("page=2"), true},
        {"https://api.test/v1?", std::nullopt, "/v1", std::nullopt, true},
        {"http://api.test:80", 80, "", std::nullopt, false},
        {"http://api.test/a%20b?q=x%26y", std::nullopt, "/a%20b", QStringLiteral("q=x%26y"), false},
    };
    int index = 0;
    for (const Case& expected : cases) {
        const QString id = QStringLiteral("c%1").arg(index++);
        HttpCall call = callTo(expected.url, id);
        await(repository_.saveStart(call));
        const HttpCallRow row = *db_.run([id](SQLite::Database& db) {
            return HttpCallsTable::selectFirst(db, "WHERE call_id = ?", {id});
        });
        SCOPED_TRACE(expected.url.toStdString());
        EXPECT_EQ(row.port, expected.port);
        EXPECT_EQ(row.path, expected.path);
        EXPECT_EQ(row.query, expected.query);
        EXPECT_EQ(row.secure, expected.secure);
        // A GET without body: size 0 and no body row.
        EXPECT_EQ(row.requestSize, 0);
    }
    EXPECT_EQ(db_.count("http_bodies"), 0);
}

TEST_F(HttpServiceImplTest, FailureStoresOnlyTheErrorEvenWithAResponse) {
    HttpCall call = callTo(QStringLiteral("https://api.test/v1"));
    await(repository_.saveStart(call));
    // The call was sent at kNow - 2000 and fails at kNow + 250, which gives the duration of 2250
    // ms expected below.
    HttpCall failed = call.withFailure(
        HttpFailure{QStringLiteral("connection timeout"), QStringLiteral("#0 send")},
        time_.now().addMSecs(250));
    // The response and its status are on the call given to saveFailure(), yet the row keeps no
    // status, type or size, and no header or body rows are written for that side.
    failed.response = HttpPayload{QStringLiteral("application/json"),
                                  2,
                                  {{"Content-Type", {"application/json"}}},
                                  HttpBody{{}, HttpBodyEncoding::Utf8, false, "{}"}};
    failed.statusCode = 404;
    await(repository_.saveFailure(failed));

    const HttpCallRow row = calls()[0];
    EXPECT_FALSE(row.loading);
    EXPECT_EQ(row.errorMessage, "connection timeout");
    EXPECT_EQ(row.errorStack, "#0 send");
    EXPECT_EQ(row.durationMs, 2250);
    EXPECT_FALSE(row.statusCode);
    EXPECT_FALSE(row.responseContentType);
    EXPECT_FALSE(row.responseSize);
    EXPECT_TRUE(headers("response").empty());
    EXPECT_TRUE(bodies().empty());
    EXPECT_EQ(logs_.lines("faultwick.http.service").last(),
              "FINE http.persist_failure.ok call_id=call-1");
}

TEST_F(HttpServiceImplTest, AFailedStartLeavesNothingOfTheCall) {
    // The call carries a header and a body, so its start concerns all three tables. RAISE(ABORT)
    // by itself undoes just the statement that hit it; finding all three empty means the whole
    // start was rolled back.
    db_.exec("CREATE TRIGGER refuse_bodies BEFORE INSERT ON http_bodies BEGIN "
             "SELECT RAISE(ABORT, 'disk says no'); END");
    HttpCall call = callTo(QStringLiteral("https://api.test/upload"));
    call.request->headers = {{"Accept", {"*/*"}}};
    call.request->body = HttpBody{{}, HttpBodyEncoding::Binary, false, "\x01\x02"};
    EXPECT_THROW(await(repository_.saveStart(call)), std::exception);

    EXPECT_EQ(db_.count("http_calls"), 0);
    EXPECT_EQ(db_.count("http_headers"), 0);
    EXPECT_EQ(db_.count("http_bodies"), 0);
    const auto failures = logs_.find("faultwick.http.service", "http.persist_start.fail");
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].level, LogLevel::Severe);
    // The reason is the bare text raised by the trigger; it appears in the message and again in
    // the record's error field.
    EXPECT_EQ(failures[0].message, "http.persist_start.fail call_id=call-1 reason=disk says no");
    EXPECT_EQ(failures[0].error, "disk says no");
}

TEST_F(HttpServiceImplTest, StepsOfACallWithoutARowOrWithATakenIdFail) {
    HttpCall call = callTo(QStringLiteral("https://api.test/v1"));

    // Nothing to update is no failure; response rows for a missing call are refused whole.
    HttpCall bare = call.withResponse(HttpPayload{}, 204, time_.now());
    // Without a response there are no child rows to insert. What remains is an update that matches
    // no row, which SQLite does not treat as an error.
    bare.response.reset();
    EXPECT_NO_THROW(await(repository_.saveFinish(bare)));
    EXPECT_NO_THROW(await(repository_.saveFailure(call.withFailure({"x", {}}, time_.now()))));
    HttpCall withHeaders =
        call.withResponse(HttpPayload{{}, 0, {{"Server", {"fake"}}}, {}}, 200, time_.now());
    EXPECT_THROW(await(repository_.saveFinish(withHeaders)), std::exception);
    EXPECT_EQ(db_.count("http_headers"), 0);
    // A count of one also shows that the finish without a response, further up, logged no failure.
    EXPECT_EQ(logs_.find("faultwick.http.service", "http.persist_finish.fail").size(), 1u);

    await(repository_.saveStart(call));
    // The id is taken by the line above. The second start is refused, and the first row stays as
    // the single one.
    EXPECT_THROW(await(repository_.saveStart(call)), std::exception);
    EXPECT_EQ(db_.count("http_calls"), 1);
}

TEST_F(HttpServiceImplTest, PruneKeepsTheNewestCallsWithinTheAge) {
    // Seven days are 604,800,000 ms, so calls sent before kNow - 604,800,000 are too old.
    const std::int64_t cutoff = kNow - std::chrono::milliseconds(std::chrono::days(7)).count();
    std::vector<std::int64_t> sentAt;
    for (int i = 0; i < 501; ++i) {
        // The calls lie one second apart, from kNow - 501,000 for c0 to kNow - 1000 for c500. All
        // are well within seven days, so the count limit alone removes c0.
        sentAt.push_back(kNow - 1000 * (501 - i)); // c0 is the oldest
    }
    seedCalls(sentAt);
    seedChildren("c0");
    seedChildren("c1");

    await(repository_.pruneByCountAndAge(std::chrono::days(7), 500));
    EXPECT_EQ(db_.count("http_calls"), 500);
    EXPECT_EQ(calls().front().callId, "c1");
    // c0 and c1 had one header and one body each; c0's went with its call.
    EXPECT_EQ(db_.count("http_headers"), 1);
    EXPECT_EQ(db_.count("http_bodies"), 1);

    // The age limit holds with few calls: exactly at the cutoff stays, a millisecond older
    // goes, with its rows.
    db_.exec("DELETE FROM http_calls");
    seedCalls({cutoff - 1, cutoff, kNow});
    seedChildren("c0");
    await(repository_.pruneByCountAndAge(std::chrono::days(7), 500));
    std::vector<HttpCallRow> left = calls();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].callId, "c1");
    // Children were seeded in both rounds, so zero means that c1's rows from the first round are
    // gone too, not just those of the c0 pruned now.
    EXPECT_EQ(db_.count("http_headers"), 0);
    EXPECT_EQ(db_.count("http_bodies"), 0);

    // Pruning an empty table is no failure and logs the same line. Seeding bypasses the service,
    // so the three prunes are all that its logger has.
    db_.exec("DELETE FROM http_calls");
    await(repository_.pruneByCountAndAge(std::chrono::days(7), 500));
    EXPECT_EQ(logs_.lines("faultwick.http.service"),
              (QStringList(3, "FINE http.prune.ok max_calls=500 max_age_days=7")));
}

TEST_F(HttpServiceImplTest, AFailedPruneUndoesBothDeletes) {
    // c0 is eight days old and falls to the age limit. With a count limit of 1 just the newest,
    // c2, may stay, so c1 has to go by count.
    seedCalls({kNow - std::chrono::milliseconds(std::chrono::days(8)).count(), kNow - 2, kNow - 1});
    // The count delete reaches c1 and fails after the age delete removed c0.
    db_.exec("CREATE TRIGGER keep_c1 BEFORE DELETE ON http_calls WHEN old.call_id = 'c1' BEGIN "
             "SELECT RAISE(ABORT, 'locked'); END");
    EXPECT_THROW(await(repository_.pruneByCountAndAge(std::chrono::days(7), 1)), std::exception);
    // The abort cancels just the delete of c1. That c0 is back as well shows that both deletes
    // share one transaction.
    EXPECT_EQ(db_.count("http_calls"), 3);
    // Unlike a failed save, a failed prune leaves no line from the service; the caller learns of
    // it by the exception.
    EXPECT_TRUE(logs_.lines("faultwick.http.service").isEmpty());
}

} // namespace
} // namespace faultwick
