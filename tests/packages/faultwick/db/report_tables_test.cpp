/*
 * Checks the typed table classes against an SQLite store: which writes are refused, what omitted
 * values turn into, and how rows read back, compare and print. Work reaches the connection through
 * `onDb`, which hands a job to the store and waits for its result, so the jobs of one test run
 * strictly one after another. Most jobs return rows or counts, and the expectations then look at
 * those copies outside the job. The seed helpers write parents before children, because the
 * foreign keys refuse a child row without its parent.
 */
#include "db_test_support.h"

#include "db/tables/invalid_data_error.h"
#include "db/tables/report_meta_table.h"

#include "test_dirs.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace faultwick;

namespace {

// GoogleTest builds a new fixture object for each test, so each test gets its own `AppDatabase`,
// and the first job it runs triggers the opening.
class ReportTablesTest : public ::testing::Test {
protected:
    // Runs `job` on the store's connection (foreign keys on) and returns its result.
    template <class F> auto onDb(F job) { return await(db.run(std::move(job))); }

    // Must stay above `db`: members are initialised in declaration order and `db` takes its paths
    // from here. Destruction runs the other way, so the store is gone before the directories
    // object is.
    TestDirs dirs;
    AppDatabase db{QStringLiteral("1.0"), {dirs.filePath("support"), dirs.filePath("docs")}};
};

// A required column left absent must be caught in the companion's own validation, which lists
// every problem at once instead of stopping at the first.
TEST_F(ReportTablesTest, AnInsertMissingRequiredValuesIsRefusedBeforeAnySql) {
    const auto problems = onDb([](SQLite::Database& connection) {
        ReportEventsCompanion values =
            ReportEventsCompanion::insert("e1", 1, "error", "other", "sdk", "1", 0);
        // `insert` fills all required slots, so the two are emptied again by hand. createdAt goes
        // first and eventId second, yet the expected list names eventId first: the report does not
        // follow the order of clearing.
        values.createdAt = Value<std::int64_t>::absent();
        values.eventId = Value<QString>::absent();
        try {
            ReportEventsTable::insert(connection, values);
        } catch (const InvalidDataError& error) {
            // The count is taken in the same job, right after the refusal; 0 shows that no partial
            // row was left behind.
            return std::make_pair(error.problems(), count(connection, "report_events"));
        }
        // Reached only if the insert did not throw. No table can hold -1 rows, so both
        // expectations below then fail.
        return std::make_pair(QStringList(), std::int64_t(-1));
    });
    EXPECT_EQ(problems.first, QStringList({"eventId: required but not present",
                                           "createdAt: required but not present"}));
    EXPECT_EQ(problems.second, 0);
}

// One row fills several optional columns and the other none, so that stored values and nulls can
// be compared side by side.
TEST_F(ReportTablesTest, RowsReadBackAsWrittenAndAbsentValuesAsNull) {
    const auto rows = onDb([](SQLite::Database& connection) {
        // The timestamp of -1 checks that a negative value survives the round trip.
        ReportEventsCompanion full =
            ReportEventsCompanion::insert("full", -1, "fatal", "linux", "faultwick", "2.1", 5);
        full.logger = QStringLiteral("app.logger");
        // Non-ASCII letters and both kinds of quote would come back changed if the text were
        // re-encoded wrongly or pasted into the SQL without escaping.
        full.message = QStringLiteral("Grüße ✓ \"quoted\" 'single'");
        full.fingerprint = QStringLiteral("[\"a\"]");
        full.groupKey = QStringLiteral("e71fa2190541574b");
        full.uploadSuppressed = true;
        ReportEventsTable::insert(connection, full);
        ReportEventsTable::insert(
            connection, ReportEventsCompanion::insert("bare", 7, "error", "linux", "fw", "2.1", 5));
        // Ids grow with insertion here, so `full` is rows[0] and `bare` is rows[1].
        return ReportEventsTable::select(connection, "ORDER BY id");
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].eventId, "full");
    EXPECT_EQ(rows[0].timestamp, -1);
    EXPECT_EQ(rows[0].logger, QStringLiteral("app.logger"));
    EXPECT_EQ(rows[0].message, QStringLiteral("Grüße ✓ \"quoted\" 'single'"));
    EXPECT_EQ(rows[0].groupKey, QStringLiteral("e71fa2190541574b"));
    EXPECT_TRUE(rows[0].uploadSuppressed);
    EXPECT_EQ(rows[0].sentAt, std::nullopt);

    const ReportEventRow& bare = rows[1];
    EXPECT_EQ(bare.logger, std::nullopt);
    EXPECT_EQ(bare.message, std::nullopt);
    EXPECT_EQ(bare.fingerprint, std::nullopt);
    // The flag was absent as well, but it reads back as false and not as null: the column has a
    // default, unlike the optional texts above.
    EXPECT_FALSE(bare.uploadSuppressed);
    // The id is filled in through %1 because the database assigns it; everything else in the text
    // is fixed by the insert.
    EXPECT_EQ(bare.toString(),
              QStringLiteral("ReportEventRow(id: %1, eventId: bare, timestamp: 7, level: error, "
                             "platform: linux, logger: null, release: null, dist: null, "
                             "environment: null, transactionName: null, message: null, "
                             "fingerprint: null, sdkName: fw, sdkVersion: 2.1, createdAt: 5, "
                             "sentAt: null, groupKey: null, uploadSuppressed: false)")
                  .arg(bare.id));
    // The key must be present with a null value. For a missing key `value` returns Undefined,
    // which does not equal Null, so leaving out empty columns would fail here.
    EXPECT_EQ(bare.toJson().value("logger"), QJsonValue(QJsonValue::Null));
    EXPECT_EQ(bare.toJson().value("uploadSuppressed"), QJsonValue(false));
}

// An absent slot means "leave the column alone", which differs from writing null. The second row
// checks that the condition limits the update.
TEST_F(ReportTablesTest, AnUpdateWritesOnlyItsPresentSlots) {
    const auto rows = onDb([](SQLite::Database& connection) {
        ReportEventsCompanion first =
            ReportEventsCompanion::insert("e1", 1, "error", "other", "sdk", "1", 10);
        first.message = QStringLiteral("kept");
        ReportEventsTable::insert(connection, first);
        ReportEventsTable::insert(
            connection, ReportEventsCompanion::insert("e2", 2, "error", "other", "sdk", "1", 10));
        // Only sentAt is named in the initialiser, so all other slots keep their absent state. The
        // result is the number of rows changed, 1 for e1.
        const int changed =
            ReportEventsTable::update(connection, ReportEventsCompanion{.sentAt = std::int64_t(99)},
                                      "event_id = ?", {QString("e1")});
        // EXPECT and not ASSERT, because ASSERT returns without a value, which does not compile in
        // a lambda that returns rows.
        EXPECT_EQ(changed, 1);
        // With no slot present there is nothing to set, and the update is refused. The condition
        // "1" matches every row, so the refusal cannot come from an empty selection.
        EXPECT_THROW(ReportEventsTable::update(connection, ReportEventsCompanion{}, "1"),
                     InvalidDataError);
        return ReportEventsTable::select(connection, "ORDER BY event_id");
    });
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].sentAt, 99);
    // message was set by the insert but absent in the update; had absent been written as null,
    // this text would be lost.
    EXPECT_EQ(rows[0].message, QStringLiteral("kept"));
    EXPECT_EQ(rows[0].createdAt, 10);
    EXPECT_EQ(rows[1].sentAt, std::nullopt);
}

// The seed helpers pass only the required values, so whatever the flags and counters hold here
// comes from the schema's defaults.
TEST_F(ReportTablesTest, OmittedFlagsAndCountersTakeTheirDefaults) {
    onDb([](SQLite::Database& connection) {
        seedEvent(connection, "e1");
        seedCaptures(connection, "c1", std::nullopt);
    });
    const auto exception = onDb([](SQLite::Database& connection) {
        // Dereferencing is valid because `seedEvent` wrote exactly one exception; the row is
        // returned by value and outlives the job.
        return *ReportExceptionsTable::selectFirst(connection);
    });
    EXPECT_FALSE(exception.mechanismHandled);
    EXPECT_FALSE(exception.mechanismSynthetic);
    const auto frames = onDb([](SQLite::Database& connection) {
        // Sorted by frame_index so that frames[0] and frames[1] are the seeded frames 0 and 1.
        return ReportStackFramesTable::select(connection, "ORDER BY frame_index");
    });
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(frames[0].inApp);
    EXPECT_EQ(frames[1].frameIndex, 1);

    const auto call = onDb([](SQLite::Database& connection) {
        return *HttpCallsTable::selectFirst(connection, "WHERE call_id = ?", {QString("c1")});
    });
    // loading defaults to true, unlike the other flags in this test: a call counts as in flight
    // until something says otherwise. secure is no default, `seedCaptures` passes true for it.
    EXPECT_TRUE(call.loading);
    EXPECT_TRUE(call.secure);
    EXPECT_EQ(call.port, std::nullopt);
    EXPECT_FALSE(
        onDb([](SQLite::Database& c) { return *HttpBodiesTable::selectFirst(c); }).truncated);

    const auto connection =
        onDb([](SQLite::Database& c) { return *WsConnectionsTable::selectFirst(c); });
    EXPECT_TRUE(connection.loading);
    // All six counters are compared as one vector, so a failure prints every value together.
    EXPECT_EQ(std::vector<std::int64_t>({connection.framesSent, connection.framesReceived,
                                         connection.pingsSent, connection.pingsReceived,
                                         connection.bytesSent, connection.bytesReceived}),
              std::vector<std::int64_t>(6, 0));
    EXPECT_FALSE(
        onDb([](SQLite::Database& c) { return *WsFramesTable::selectFirst(c); }).truncated);
}

// Statements that the schema must refuse, after seedEvent("e1") and
// seedCaptures("c1").
struct Refused {
    // Printed when the statement is accepted by mistake, to tell which case failed.
    const char* why;
    const char* sql;
};

// The seeded rows matter to nearly every case. Duplicates need a row to collide with, and a CHECK
// runs per row, so an UPDATE on an empty table would succeed without testing anything.
TEST_F(ReportTablesTest, TheSchemaRefusesDuplicatesOrphansAndNonBooleans) {
    onDb([](SQLite::Database& connection) {
        seedEvent(connection, "e1");
        seedCaptures(connection, "c1", QStringLiteral("e1"));
    });
    // Each statement supplies its required columns and breaks one rule. For example, the first
    // copies the only event without its id column, so event_id is what collides; exception 999
    // does not exist, so the frame is an orphan; and 2 is outside the 0 and 1 allowed for a flag.
    const Refused cases[] = {
        {"same event id", "INSERT INTO report_events (event_id, timestamp, level, platform, "
                          "sdk_name, sdk_version, created_at) SELECT event_id, timestamp, level, "
                          "platform, sdk_name, sdk_version, created_at FROM report_events"},
        {"second user of an event",
         "INSERT INTO report_user (event_id, created_at) VALUES ('e1', 1)"},
        {"same tag key", "INSERT INTO report_tags (event_id, key, value, created_at) VALUES "
                         "('e1', 'screen', 'x', 1)"},
        {"same context kind", "INSERT INTO report_contexts (event_id, kind, data_json, "
                              "created_at) VALUES ('e1', 'device', '{}', 1)"},
        {"exception of no event", "INSERT INTO report_exceptions (event_id, chain_index, type, "
                                  "mechanism_type, created_at) VALUES ('none', 0, 't', 'm', 1)"},
        {"frame of no exception", "INSERT INTO report_stack_frames (exception_id, frame_index, "
                                  "created_at) VALUES (999, 0, 1)"},
        {"second meta row", "INSERT INTO report_meta (schema_version, install_id, "
                            "app_session_id) VALUES (7, 'i', 's')"},
        {"meta row with another key", "INSERT INTO report_meta (singleton, schema_version, "
                                      "install_id, app_session_id) VALUES (2, 7, 'i', 's')"},
        {"same call id", "INSERT INTO http_calls (call_id, client, method, scheme, host, path, "
                         "secure, sent_at, created_at) VALUES ('c1', 'a', 'GET', 'https', 'h', "
                         "'/', 1, 1, 1)"},
        {"header of no call", "INSERT INTO http_headers (call_id, direction, name, value, seq, "
                              "created_at) VALUES ('none', 'request', 'n', 'v', 0, 1)"},
        {"body of no call", "INSERT INTO http_bodies (call_id, direction, bytes, created_at) "
                            "VALUES ('none', 'request', x'00', 1)"},
        {"second body of a side", "INSERT INTO http_bodies (call_id, direction, bytes, "
                                  "created_at) VALUES ('c1', 'response', x'00', 1)"},
        {"same connection id", "INSERT INTO ws_connections (connection_id, client, scheme, host, "
                               "path, secure, opened_at, created_at) VALUES ('c1', 'a', 'wss', "
                               "'h', '/', 1, 1, 1)"},
        {"same frame seq", "INSERT INTO ws_frames (connection_id, seq, direction, opcode, "
                           "sent_at, size_bytes, bytes, created_at) VALUES ('c1', 0, 'sent', "
                           "'text', 1, 1, x'00', 1)"},
        {"frame of no connection", "INSERT INTO ws_frames (connection_id, seq, direction, opcode, "
                                   "sent_at, size_bytes, bytes, created_at) VALUES ('none', 0, "
                                   "'sent', 'text', 1, 1, x'00', 1)"},
        {"secure 2", "UPDATE http_calls SET secure = 2"},
        {"loading 2", "UPDATE http_calls SET loading = 2"},
        {"truncated 2", "UPDATE http_bodies SET truncated = 2"},
        {"ws secure 2", "UPDATE ws_connections SET secure = 2"},
        {"ws loading 2", "UPDATE ws_connections SET loading = 2"},
        {"frame truncated 2", "UPDATE ws_frames SET truncated = 2"},
        {"upload_suppressed 2", "UPDATE report_events SET upload_suppressed = 2"},
        {"in_app 2", "UPDATE report_stack_frames SET in_app = 2"},
    };
    for (const Refused& refused : cases) {
        // The exception is caught inside the job and turned into a bool. SQLite undoes a statement
        // that breaks a constraint, so the next case starts from the same rows.
        const bool threw = onDb([sql = refused.sql](SQLite::Database& connection) {
            try {
                connection.exec(sql);
            } catch (const SQLite::Exception&) {
                return true;
            }
            return false;
        });
        EXPECT_TRUE(threw) << refused.why;
    }
    // Same seq under another connection is fine.
    EXPECT_NO_THROW(onDb([](SQLite::Database& connection) { seedCaptures(connection, "c2", {}); }));
}

// A call holds at most one body per direction. `seedCaptures` has already stored a response body
// "{}", which the next two writes compete with.
TEST_F(ReportTablesTest, ABodyReplacesTheBodyOfItsSideOnlyThroughInsertOrReplace) {
    const auto bodies = onDb([](SQLite::Database& connection) {
        seedCaptures(connection, "c1", std::nullopt);
        // An empty body, to be told apart from no body at all.
        HttpBodiesCompanion request = HttpBodiesCompanion::insert("c1", "request", "", 2);
        request.encoding = QStringLiteral("binary");
        HttpBodiesTable::insert(connection, request);
        // The pair c1 and response is taken, so a plain insert fails and leaves the stored body as
        // it was.
        EXPECT_THROW(HttpBodiesTable::insert(
                         connection, HttpBodiesCompanion::insert("c1", "response", "second", 3)),
                     SQLite::Exception);
        HttpBodiesTable::insertOrReplace(connection,
                                         HttpBodiesCompanion::insert("c1", "response", "third", 4));
        // "blob0" means a blob of length 0. A NULL would make the whole expression NULL, which
        // `text` reports as "<null>", and a string would give "text0".
        EXPECT_EQ(text(connection, "SELECT typeof(bytes) || length(bytes) FROM http_bodies WHERE "
                                   "direction = 'request'"),
                  "blob0");
        // "request" sorts before "response", which fixes the indexes used below.
        return HttpBodiesTable::select(connection, "ORDER BY direction");
    });
    ASSERT_EQ(bodies.size(), 2u);
    EXPECT_EQ(bodies[0].direction, "request");
    // Qt treats null and empty byte arrays as equal, so this check alone could not tell them
    // apart; the typeof query above does.
    EXPECT_EQ(bodies[0].bytes, QByteArray());
    EXPECT_EQ(bodies[0].encoding, QStringLiteral("binary"));
    EXPECT_EQ(bodies[1].bytes, QByteArray("third"));
    // 4 is the createdAt of the replacing row; the seeded one had 1000.
    EXPECT_EQ(bodies[1].createdAt, 4);
}

// Works on plain row objects, without the store.
TEST_F(ReportTablesTest, RowsCompareAndHashByContent) {
    HttpBodyRow body{1,
                     "c1",
                     "request",
                     std::nullopt,
                     QStringLiteral("utf8"),
                     false,
                     QByteArray("\x01\x02\xff", 3),
                     5};
    HttpBodyRow sameContent = body;
    // The same three bytes in a separate buffer, so equality cannot come from a shared pointer.
    sameContent.bytes = QByteArray::fromHex("0102ff");
    HttpBodyRow oneByteOff = body;
    oneByteOff.bytes = QByteArray::fromHex("0102fe");

    EXPECT_EQ(body, sameContent);
    // Equal rows must have equal hashes, or hashed containers would not find them.
    EXPECT_EQ(body.hash(), sameContent.hash());
    EXPECT_NE(body, oneByteOff);
    // Bytes print as unsigned numbers: 0xff appears as 255, not as -1.
    EXPECT_EQ(body.toString(), "HttpBodyRow(id: 1, callId: c1, direction: request, contentType: "
                               "null, encoding: utf8, truncated: false, bytes: [1, 2, 255], "
                               "createdAt: 5)");
    EXPECT_EQ(body.toJson().value("bytes").toArray(), QJsonArray({1, 2, 255}));
    // A companion prints "absent" for a slot that was not given, where a row prints "null"; the
    // empty body is present and prints as [].
    EXPECT_EQ(HttpBodiesCompanion::insert("c1", "request", "", 5).toString(),
              "HttpBodiesCompanion(id: absent, callId: c1, direction: request, contentType: "
              "absent, encoding: absent, truncated: absent, bytes: [], createdAt: 5)");
}

// Opening the store writes one meta row. An insert that names no key falls back to the same key,
// 1, and collides.
TEST_F(ReportTablesTest, TheSeededMetaRowIsTheOnlyRowWithKeyOne) {
    const auto meta = onDb([](SQLite::Database& connection) {
        EXPECT_THROW(ReportMetaTable::insert(connection, ReportMetaCompanion::insert(7, "i", "s")),
                     SQLite::Exception);
        return ReportMetaTable::select(connection);
    });
    ASSERT_EQ(meta.size(), 1u);
    EXPECT_EQ(meta[0].singleton, 1);
    EXPECT_EQ(meta[0].schemaVersion, 7);
    // The version text given to `db` in the fixture, so the surviving row is the seeded one.
    EXPECT_EQ(meta[0].appVersion, QStringLiteral("1.0"));
}

} // namespace
