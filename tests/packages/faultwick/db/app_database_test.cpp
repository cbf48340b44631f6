/*
 * Opens AppDatabase stores in temporary folders and examines the resulting SQLite file through a
 * second connection. A store does nothing until its first statement; that statement removes a
 * legacy file, creates or opens the database, compares the app version and renews the session id.
 * The tests fix the declared schema, follow the rows through reopening, upgrades, a failed reset
 * and a damaged file, and check the cascades of the foreign keys. Most scenarios seed one event
 * with its captures, close the store and then inspect the file, comparing row counts, the meta row
 * and the log.
 */
#include "db_test_support.h"

#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUuid>

using faultwick::AppDatabase;

namespace {

// Sorted by name, to match the listing read back from the file. A new table needs an entry here
// and in the column list below.
const QStringList declaredTables = {"http_bodies",         "http_calls",         "http_headers",
                                    "report_attachments",  "report_breadcrumbs", "report_contexts",
                                    "report_events",       "report_exceptions",  "report_meta",
                                    "report_stack_frames", "report_tags",        "report_user",
                                    "ws_connections",      "ws_frames"};

// As SQLite keeps them in sqlite_master.
const QStringList declaredIndexes = {
    "idx_breadcrumbs_event: CREATE INDEX idx_breadcrumbs_event ON report_breadcrumbs(event_id, "
    "seq)",
    "idx_events_environment: CREATE INDEX idx_events_environment ON report_events(environment)",
    "idx_events_group: CREATE INDEX idx_events_group ON report_events(group_key, created_at)",
    "idx_events_level: CREATE INDEX idx_events_level ON report_events(level)",
    "idx_events_timestamp: CREATE INDEX idx_events_timestamp ON report_events(timestamp DESC)",
    "idx_events_unsent: CREATE INDEX idx_events_unsent ON report_events(timestamp) WHERE sent_at "
    "IS NULL",
    "idx_exceptions_event: CREATE INDEX idx_exceptions_event ON report_exceptions(event_id, "
    "chain_index)",
    "idx_exceptions_mechanism_type: CREATE INDEX idx_exceptions_mechanism_type ON "
    "report_exceptions(mechanism_type)",
    "idx_frames_exception: CREATE INDEX idx_frames_exception ON report_stack_frames(exception_id, "
    "frame_index)",
    "idx_http_headers_call: CREATE INDEX idx_http_headers_call ON http_headers(call_id, direction, "
    "seq)",
    "idx_http_host: CREATE INDEX idx_http_host ON http_calls(host)",
    "idx_http_method: CREATE INDEX idx_http_method ON http_calls(method)",
    "idx_http_sent_at: CREATE INDEX idx_http_sent_at ON http_calls(sent_at DESC)",
    "idx_http_status: CREATE INDEX idx_http_status ON http_calls(status_code)",
    "idx_ws_close_code: CREATE INDEX idx_ws_close_code ON ws_connections(close_code)",
    "idx_ws_frames_conn: CREATE INDEX idx_ws_frames_conn ON ws_frames(connection_id, seq DESC)",
    "idx_ws_host: CREATE INDEX idx_ws_host ON ws_connections(host)",
    "idx_ws_opened_at: CREATE INDEX idx_ws_opened_at ON ws_connections(opened_at DESC)",
    "uniq_ctx_event_kind: CREATE UNIQUE INDEX uniq_ctx_event_kind ON report_contexts(event_id, "
    "kind)",
    "uniq_tag_event_key: CREATE UNIQUE INDEX uniq_tag_event_key ON report_tags(event_id, key)",
};

// Columns in order as "name:T", T being I(NTEGER), T(EXT) or B(LOB); "!" NOT NULL,
// "=v" the default, "#" the primary key.
const std::vector<std::pair<QString, QString>> declaredColumns = {
    {"report_events",
     "id:I!# event_id:T! timestamp:I! level:T! platform:T! logger:T release:T dist:T "
     "environment:T transaction_name:T message:T fingerprint:T sdk_name:T! sdk_version:T! "
     "created_at:I! sent_at:I group_key:T upload_suppressed:I!=0"},
    {"report_exceptions",
     "id:I!# event_id:T! chain_index:I! type:T! value:T module:T mechanism_type:T! "
     "mechanism_handled:I!=0 mechanism_synthetic:I!=0 mechanism_description:T "
     "mechanism_data_json:T created_at:I!"},
    {"report_stack_frames",
     "id:I!# exception_id:I! frame_index:I! abs_path:T filename:T function:T module:T lineno:I "
     "colno:I in_app:I!=0 raw:T created_at:I!"},
    {"report_breadcrumbs",
     "id:I!# event_id:T! seq:I! timestamp:I! level:T! type:T! category:T message:T data_json:T "
     "created_at:I!"},
    {"report_tags", "id:I!# event_id:T! key:T! value:T! created_at:I!"},
    {"report_contexts", "id:I!# event_id:T! kind:T! data_json:T! created_at:I!"},
    {"report_attachments", "id:I!# event_id:T! filename:T! content_type:T! bytes:B! created_at:I!"},
    {"report_user",
     "id:I!# event_id:T! user_id:T username:T email:T ip_address:T data_json:T created_at:I!"},
    {"report_meta", "singleton:I# schema_version:I! install_id:T! app_session_id:T! app_version:T"},
    {"http_calls",
     "id:I!# call_id:T! client:T! method:T! scheme:T! host:T! port:I path:T! query:T secure:I! "
     "sent_at:I! received_at:I duration_ms:I status_code:I request_content_type:T "
     "response_content_type:T request_size:I response_size:I loading:I!=1 error_message:T "
     "error_stack:T linked_event_id:T created_at:I!"},
    {"http_headers", "id:I!# call_id:T! direction:T! name:T! value:T! seq:I! created_at:I!"},
    {"http_bodies",
     "id:I!# call_id:T! direction:T! content_type:T encoding:T truncated:I!=0 bytes:B! "
     "created_at:I!"},
    {"ws_connections",
     "id:I!# connection_id:T! client:T! scheme:T! host:T! port:I path:T! query:T secure:I! "
     "subprotocols_requested:T subprotocol_negotiated:T opened_at:I! handshake_completed_at:I "
     "closed_at:I duration_ms:I close_code:I close_reason:T frames_sent:I!=0 "
     "frames_received:I!=0 pings_sent:I!=0 pings_received:I!=0 bytes_sent:I!=0 "
     "bytes_received:I!=0 loading:I!=1 error_message:T error_stack:T linked_event_id:T "
     "created_at:I!"},
    {"ws_frames", "id:I!# connection_id:T! seq:I! direction:T! opcode:T! sent_at:I! size_bytes:I! "
                  "truncated:I!=0 bytes:B! created_at:I!"},
};

// "table.column -> parent.key ON DELETE action" of every foreign key.
const QStringList declaredForeignKeys = {
    "http_bodies.call_id -> http_calls.call_id CASCADE",
    "http_calls.linked_event_id -> report_events.event_id SET NULL",
    "http_headers.call_id -> http_calls.call_id CASCADE",
    "report_attachments.event_id -> report_events.event_id CASCADE",
    "report_breadcrumbs.event_id -> report_events.event_id CASCADE",
    "report_contexts.event_id -> report_events.event_id CASCADE",
    "report_exceptions.event_id -> report_events.event_id CASCADE",
    "report_stack_frames.exception_id -> report_exceptions.id CASCADE",
    "report_tags.event_id -> report_events.event_id CASCADE",
    "report_user.event_id -> report_events.event_id CASCADE",
    "ws_connections.linked_event_id -> report_events.event_id SET NULL",
    "ws_frames.connection_id -> ws_connections.connection_id CASCADE",
};

// Turns the compact notation into one line per column: name, type, not-null flag, default or "-",
// and primary-key flag. For example, "loading:I!=1" becomes "loading INTEGER 1 1 0" and "id:I!#"
// becomes "id INTEGER 1 - 1".
QStringList expandColumns(const QString& compact) {
    QStringList columns;
    static const QRegularExpression token(QStringLiteral("^(\\w+):([ITB])(!?)(?:=(\\w+))?(#?)$"));
    // Splits at single spaces, so the joined string pieces above need exactly one space where they
    // meet. A doubled space gives an empty part, which fails the match below.
    for (const QString& part : compact.split(QLatin1Char(' '))) {
        const auto match = token.match(part);
        EXPECT_TRUE(match.hasMatch()) << part.toStdString();
        const QString type = match.captured(2) == "I"   ? QStringLiteral("INTEGER")
                             : match.captured(2) == "T" ? QStringLiteral("TEXT")
                                                        : QStringLiteral("BLOB");
        // The five values go into a single arg() call, so text inserted for one place is not
        // searched for markers again.
        columns << QStringLiteral("%1 %2 %3 %4 %5")
                       .arg(match.captured(1), type, match.captured(3).isEmpty() ? "0" : "1",
                            match.captured(4).isEmpty() ? "-" : match.captured(4),
                            match.captured(5).isEmpty() ? "0" : "1");
    }
    return columns;
}

// The length check insists on the bare 36-character form, since QUuid also parses the 38-character
// form in braces.
bool isUuidV4(const QString& text) {
    const QUuid uuid(text);
    return text.size() == 36 && !uuid.isNull() && uuid.version() == QUuid::Random;
}

// The fields are kept as text, so a missing version can be compared as "<null>" like any other
// value.
struct Meta {
    QString schemaVersion;
    QString installId;
    QString sessionId;
    QString appVersion;
};

// The values fill Meta by position, so the order of the queries must follow the order of its
// fields.
Meta readMeta(SQLite::Database& db) {
    return {text(db, "SELECT schema_version FROM report_meta"),
            text(db, "SELECT install_id FROM report_meta"),
            text(db, "SELECT app_session_id FROM report_meta"),
            text(db, "SELECT app_version FROM report_meta")};
}

class AppDatabaseTest : public ::testing::Test {
protected:
    QString path() const { return QDir(location.supportDir).filePath("faultwick.sqlite"); }

    // Opens the store once with `appVersion` and fills it with an event and captures.
    void createFilledStore(const std::optional<QString>& appVersion) {
        // The store lives just for this function, so it is gone before a test opens the same file
        // by another connection.
        AppDatabase db(appVersion, location);
        await(db.run([](SQLite::Database& connection) {
            seedEvent(connection, "e1");
            seedCaptures(connection, "c1", QStringLiteral("e1"));
        }));
    }

    // Declared before location, whose initialiser uses it; members are initialised in the order of
    // their declaration.
    TestDirs dirs;
    AppDatabase::Location location{dirs.filePath("support"), dirs.filePath("documents")};
    LogCapture log;
};

TEST_F(AppDatabaseTest, FirstStatementCreatesTheDeclaredSchemaInTheSupportFolder) {
    const AppDatabase::Location platform = AppDatabase::Location::platform();
    // An assertion that stops the test: the store below uses the platform's default folder, and it
    // must lie under the test's own root before anything is written.
    ASSERT_TRUE(platform.supportDir.startsWith(dirs.root()));
    const QString file = QDir(platform.supportDir).filePath("faultwick.sqlite");
    {
        // No location is passed, so the store picks the platform folder by itself.
        AppDatabase db(QStringLiteral("3.1.0+42"));
        EXPECT_EQ(db.filePath(), file);
        // Constructing the store and asking for its path must not even create the folder.
        EXPECT_FALSE(QFileInfo::exists(platform.supportDir))
            << "nothing happens before a statement";
        // An empty statement is enough to open the store and create the schema.
        await(db.run([](SQLite::Database&) {}));
        EXPECT_TRUE(QFileInfo::exists(file));
    }

    // Opened after the block above has ended the store, so the checks read what was really written
    // to the file.
    SQLite::Database db = inspect(file);
    EXPECT_EQ(tableNames(db), declaredTables);
    // SQLite stores no SQL text for the indexes it makes itself for unique and primary-key
    // constraints, so the null check leaves just the declared ones.
    EXPECT_EQ(column(db, "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND "
                         "sql IS NOT NULL ORDER BY name"),
              declaredIndexes);
    for (const auto& [table, columns] : declaredColumns) {
        EXPECT_EQ(tableInfo(db, table), expandColumns(columns)) << table.toStdString();
    }
    // Joins each table with its own foreign-key listing and builds one line per key, sorted by
    // that line to match the list above.
    EXPECT_EQ(column(db, "SELECT m.name || '.' || f.\"from\" || ' -> ' || f.\"table\" || '.' || "
                         "f.\"to\" || ' ' || f.on_delete FROM sqlite_master m, "
                         "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' ORDER BY 1"),
              declaredForeignKeys);
    EXPECT_EQ(text(db, "PRAGMA user_version"), "7");
    // Write-ahead logging is recorded in the file itself, so a separate connection sees the mode
    // the store has set.
    EXPECT_EQ(text(db, "PRAGMA journal_mode"), "wal");

    EXPECT_EQ(count(db, "report_meta"), 1);
    EXPECT_EQ(text(db, "SELECT singleton FROM report_meta"), "1");
    const Meta meta = readMeta(db);
    EXPECT_EQ(meta.schemaVersion, "7");
    EXPECT_TRUE(isUuidV4(meta.installId)) << meta.installId.toStdString();
    EXPECT_TRUE(isUuidV4(meta.sessionId)) << meta.sessionId.toStdString();
    // The two ids are generated separately: one names the installation, the other a single opening
    // of the store.
    EXPECT_NE(meta.installId, meta.sessionId);
    EXPECT_EQ(meta.appVersion, "3.1.0+42");
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(AppDatabaseTest, EveryConnectionEnforcesForeignKeys) {
    createFilledStore(QStringLiteral("1.0"));
    // SQLite sets foreign-key enforcement per connection and does not keep it in the file, so it
    // is tested on a store that is opened again, not on the one that created the tables.
    AppDatabase db(QStringLiteral("1.0"), location);
    EXPECT_THROW(await(db.run([](SQLite::Database& connection) {
                     // No event has the id "nope", so the insert breaks the reference and the
                     // exception must come out through await().
                     faultwick::ReportTagsTable::insert(
                         connection, faultwick::ReportTagsCompanion::insert("nope", "k", "v", 1));
                 })),
                 SQLite::Exception);
    EXPECT_EQ(await(db.run([](SQLite::Database& connection) {
                  return connection.execAndGet("PRAGMA foreign_keys").getInt();
              })),
              1);
}

TEST_F(AppDatabaseTest, WithoutAnAppVersionTheNewStoreRecordsNone) {
    openOnce(std::nullopt, location);
    SQLite::Database db = inspect(path());
    // A missing version is stored as NULL, not as an empty string.
    EXPECT_EQ(readMeta(db).appVersion, "<null>");
}

TEST_F(AppDatabaseTest, ReopeningWithTheSameVersionKeepsRowsAndOnlyRenewsTheSession) {
    createFilledStore(QStringLiteral("1.0+1"));
    Meta before;
    std::vector<std::int64_t> countsBefore;
    {
        // The block closes this connection before the store is opened again.
        SQLite::Database db = inspect(path());
        before = readMeta(db);
        countsBefore = rowCounts(db);
    }

    // With an unchanged version, opening touches just the session id; the install id and the rows
    // must come through.
    openOnce(QStringLiteral("1.0+1"), location);

    SQLite::Database db = inspect(path());
    const Meta after = readMeta(db);
    EXPECT_EQ(rowCounts(db), countsBefore);
    EXPECT_EQ(after.installId, before.installId);
    EXPECT_EQ(after.appVersion, "1.0+1");
    EXPECT_NE(after.sessionId, before.sessionId);
    EXPECT_TRUE(isUuidV4(after.sessionId));
    // An ordinary reopening is silent.
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(AppDatabaseTest, ANewAppVersionWipesEverythingButTheInstallId) {
    createFilledStore(QStringLiteral("1.0+1"));
    Meta before;
    {
        SQLite::Database db = inspect(path());
        before = readMeta(db);
    }

    // A version different from the recorded one, 1.0+1, triggers the reset.
    openOnce(QStringLiteral("1.1+2"), location);

    SQLite::Database db = inspect(path());
    const Meta after = readMeta(db);
    // Read in the order of declaredColumns, the single 1 is the meta row, which is written anew,
    // and the other tables are empty.
    EXPECT_EQ(rowCounts(db), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    // The install id has to be carried over the reset, because the table that holds it is emptied
    // too.
    EXPECT_EQ(after.installId, before.installId);
    EXPECT_NE(after.sessionId, before.sessionId);
    EXPECT_EQ(after.appVersion, "1.1+2");
    EXPECT_EQ(after.schemaVersion, "7");
    // The schema is complete again after the reset: the fourteen tables and the twenty declared
    // indexes.
    EXPECT_EQ(tableNames(db), declaredTables);
    EXPECT_EQ(indexNames(db).size(), 20);
    EXPECT_EQ(log.lines(), QStringList("WARNING report.db.reset.on_app_upgrade from=1.0+1 to=1.1+2 "
                                       "— dropping all local data including any queued outbox "
                                       "rows"));
}

TEST_F(AppDatabaseTest, AnUnknownAppVersionNeverWipesNorRecords) {
    createFilledStore(QStringLiteral("1.0+1"));
    // Without a version there is nothing to compare, so the rows stay and the recorded 1.0+1 is
    // not overwritten with NULL.
    openOnce(std::nullopt, location);

    SQLite::Database db = inspect(path());
    EXPECT_EQ(count(db, "report_events"), 1);
    EXPECT_EQ(readMeta(db).appVersion, "1.0+1");
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(AppDatabaseTest, AFailedResetLeavesTheStoreWholeAndStillRenewsTheSession) {
    createFilledStore(QStringLiteral("1.0"));
    Meta before;
    {
        // A table the library does not know, whose row keeps report_events from
        // being dropped while foreign keys are on.
        SQLite::Database db = inspect(path());
        db.exec("CREATE TABLE blocker (event_id TEXT REFERENCES report_events(event_id))");
        db.exec("INSERT INTO blocker VALUES ('e1')");
        before = readMeta(db);
    }

    // The new version starts a reset, which fails at the blocker's reference to e1.
    openOnce(QStringLiteral("2.0"), location);

    SQLite::Database db = inspect(path());
    const Meta after = readMeta(db);
    // Not one seeded row may be missing, including those of tables the reset could have dropped
    // before it failed.
    EXPECT_EQ(rowCounts(db), (std::vector<std::int64_t>{1, 1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // The old version stays recorded, so the store does not pass for upgraded while it still holds
    // the old rows.
    EXPECT_EQ(after.appVersion, "1.0");
    EXPECT_EQ(after.installId, before.installId);
    // Renewing the session does not depend on the outcome of the reset.
    EXPECT_NE(after.sessionId, before.sessionId);
    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 2);
    // The warning is logged before the attempt and the failure after it, so the order of the two
    // lines matters.
    EXPECT_TRUE(lines[0].startsWith("WARNING report.db.reset.on_app_upgrade from=1.0 to=2.0"));
    EXPECT_TRUE(lines[1].startsWith("SEVERE report.db.app_version.check_fail reason="));
    EXPECT_TRUE(lines[1].endsWith(" — leaving the store untouched"));
}

TEST_F(AppDatabaseTest, AFileThatIsNoDatabaseIsReplacedByAnEmptyStore) {
    // The store has not run yet, so its folder must be made here.
    QDir().mkpath(location.supportDir);
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // That is 27 bytes repeated 200 times, or 5,400 bytes. The content has to be longer than
        // the 100-byte SQLite header, since an empty file would be accepted as a new database.
        file.write(QByteArray("this is not an SQLite file\n").repeated(200));
    }

    AppDatabase store(QStringLiteral("1.0"), location);
    // The statement that meets the damaged file must itself succeed on the replacement, so the
    // caller need not try again.
    await(store.run([](SQLite::Database& connection) { seedEvent(connection, "e1"); }));
    // The store stays in scope here, so it is closed by hand before the file is inspected.
    store.close();

    SQLite::Database db = inspect(path());
    EXPECT_EQ(tableNames(db), declaredTables);
    EXPECT_EQ(count(db, "report_events"), 1);
    EXPECT_TRUE(isUuidV4(readMeta(db).installId));
    const QStringList lines = log.lines();
    // The replacement is reported once, with the path and the reason, as the old content is lost.
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("SEVERE report.db.open.damaged path=" + path() + " reason="))
        << lines[0].toStdString();
}

TEST_F(AppDatabaseTest, TheLegacyStoreInTheDocumentsFolderIsDeletedAtTheFirstStatement) {
    QDir().mkpath(location.documentsDir);
    const QString legacy = QDir(location.documentsDir).filePath("faultwick.sqlite");
    // SQLite keeps the write-ahead log and the shared-memory index in files beside the database;
    // they have to go along with it.
    for (const QString& file : {legacy, legacy + "-wal", legacy + "-shm"}) {
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("old");
    }
    // A file of another name in the same folder, which the clean-up must leave alone.
    QFile unrelated(QDir(location.documentsDir).filePath("notes.txt"));
    ASSERT_TRUE(unrelated.open(QIODevice::WriteOnly));
    unrelated.close();

    AppDatabase db(QStringLiteral("1.0"), location);
    // Constructing the store deletes nothing; the removal waits for the first statement.
    EXPECT_TRUE(QFileInfo::exists(legacy));
    await(db.run([](SQLite::Database&) {}));

    for (const QString& file : {legacy, legacy + "-wal", legacy + "-shm"}) {
        EXPECT_FALSE(QFileInfo::exists(file)) << file.toStdString();
    }
    EXPECT_TRUE(unrelated.exists());
    // The three files give one log line, which names just the main file.
    EXPECT_EQ(log.lines(), QStringList("INFO report.db.legacy_store.removed path=" + legacy +
                                       " — store moved to the app-private support directory"));
}

TEST_F(AppDatabaseTest, ADocumentsFolderThatIsTheSupportFolderKeepsTheStore) {
    createFilledStore(QStringLiteral("1.0"));
    // The same folder, spelled differently.
    const AppDatabase::Location same{location.supportDir,
                                     location.supportDir + QStringLiteral("/../support/")};
    // A plain comparison of the two strings would call the folders different, and the clean-up
    // would then delete the store in use. The rows and the silent log show that the paths are
    // resolved first.
    openOnce(QStringLiteral("1.0"), same);

    SQLite::Database db = inspect(path());
    EXPECT_EQ(count(db, "report_events"), 1);
    EXPECT_EQ(log.lines(), QStringList());
}

TEST_F(AppDatabaseTest, DeletingAnEventTakesItsRowsAndUnlinksItsCaptures) {
    AppDatabase db(QStringLiteral("1.0"), location);
    await(db.run([](SQLite::Database& connection) {
        // Two events with one capture each, so the deletion can be seen to reach the rows of one
        // and spare those of the other.
        seedEvent(connection, "gone");
        seedEvent(connection, "kept");
        seedCaptures(connection, "c1", QStringLiteral("gone"));
        seedCaptures(connection, "c2", QStringLiteral("kept"));
        // Just the event row is named; the rest follows from the foreign keys. Rows that belong to
        // the event cascade, while HTTP calls and WebSocket connections have their link set to
        // NULL.
        faultwick::ReportEventsTable::deleteWhere(connection, "event_id = ?", {QString("gone")});
    }));
    db.close();

    // In the order of declaredColumns, the event tables hold the rows of one event, with two stack
    // frames, and the five capture tables still hold the rows of both captures.
    SQLite::Database file = inspect(path());
    // Everything of "kept" is still there, nothing of "gone"; the captures stay.
    EXPECT_EQ(rowCounts(file),
              (std::vector<std::int64_t>{1, 1, 2, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2}));
    // The counts alone would not show whose rows are left, so each table must name just the kept
    // event.
    for (const char* table : {"report_exceptions", "report_breadcrumbs", "report_tags",
                              "report_contexts", "report_attachments", "report_user"}) {
        EXPECT_EQ(column(file, std::string("SELECT DISTINCT event_id FROM ") + table),
                  QStringList("kept"))
            << table;
    }
    // Stack frames carry an exception id and no event id, so they are checked through a join.
    // Their deletion runs over two steps, from the event to its exceptions and from there to the
    // frames.
    EXPECT_EQ(column(file, "SELECT DISTINCT e.event_id FROM report_stack_frames f JOIN "
                           "report_exceptions e ON e.id = f.exception_id"),
              QStringList("kept"));
    // Joining text with NULL gives NULL in SQLite, so IFNULL is needed to make an unlinked capture
    // show up as "c1=null".
    EXPECT_EQ(column(file, "SELECT call_id || '=' || IFNULL(linked_event_id, 'null') FROM "
                           "http_calls ORDER BY call_id"),
              QStringList({"c1=null", "c2=kept"}));
    EXPECT_EQ(column(file, "SELECT connection_id || '=' || IFNULL(linked_event_id, 'null') FROM "
                           "ws_connections ORDER BY connection_id"),
              QStringList({"c1=null", "c2=kept"}));
}

TEST_F(AppDatabaseTest, DeletingACaptureTakesItsHeadersBodiesAndFrames) {
    AppDatabase db(QStringLiteral("1.0"), location);
    const auto remaining = await(db.run([](SQLite::Database& connection) {
        // The captures are linked to no event, so the cascades tested here start from the capture
        // rows alone.
        seedCaptures(connection, "c1", std::nullopt);
        seedCaptures(connection, "c2", std::nullopt);
        faultwick::HttpCallsTable::deleteWhere(connection, "call_id = ?", {QString("c1")});
        faultwick::WsConnectionsTable::deleteWhere(connection, "connection_id = ?",
                                                   {QString("c1")});
        // UNION ALL keeps duplicates, so the three entries stand for one header, one body and one
        // frame of c2. A plain UNION would merge them into one and hide a missing row.
        return column(connection, "SELECT call_id FROM http_headers UNION ALL SELECT call_id FROM "
                                  "http_bodies UNION ALL SELECT connection_id FROM ws_frames");
    }));
    EXPECT_EQ(remaining, QStringList({"c2", "c2", "c2"}));
}

} // namespace
