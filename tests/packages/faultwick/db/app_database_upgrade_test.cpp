#include "db_test_support.h"

#include "test_dirs.h"

#include <QDir>

using faultwick::AppDatabase;

namespace {

// The report tables as the first schema version had them: report_events still
// with extra_json and without sent_at, group_key and upload_suppressed;
// report_meta without app_version; no HTTP or WebSocket tables.
const char* const version1Tables = R"sql(
CREATE TABLE report_events (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL UNIQUE, timestamp INTEGER NOT NULL, level TEXT NOT NULL,
  platform TEXT NOT NULL, logger TEXT NULL, release TEXT NULL, dist TEXT NULL,
  environment TEXT NULL, transaction_name TEXT NULL, message TEXT NULL, fingerprint TEXT NULL,
  %EXTRA% sdk_name TEXT NOT NULL, sdk_version TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_exceptions (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE,
  chain_index INTEGER NOT NULL, type TEXT NOT NULL, value TEXT NULL, module TEXT NULL,
  mechanism_type TEXT NOT NULL,
  mechanism_handled INTEGER NOT NULL DEFAULT 0 CHECK ("mechanism_handled" IN (0, 1)),
  mechanism_synthetic INTEGER NOT NULL DEFAULT 0 CHECK ("mechanism_synthetic" IN (0, 1)),
  mechanism_description TEXT NULL, mechanism_data_json TEXT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_stack_frames (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  exception_id INTEGER NOT NULL REFERENCES report_exceptions (id) ON DELETE CASCADE,
  frame_index INTEGER NOT NULL, abs_path TEXT NULL, filename TEXT NULL, function TEXT NULL,
  module TEXT NULL, lineno INTEGER NULL, colno INTEGER NULL,
  in_app INTEGER NOT NULL DEFAULT 0 CHECK ("in_app" IN (0, 1)), raw TEXT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE report_breadcrumbs (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE,
  seq INTEGER NOT NULL, timestamp INTEGER NOT NULL, level TEXT NOT NULL, type TEXT NOT NULL,
  category TEXT NULL, message TEXT NULL, data_json TEXT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_tags (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE,
  key TEXT NOT NULL, value TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_contexts (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE,
  kind TEXT NOT NULL, data_json TEXT NOT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_attachments (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL REFERENCES report_events (event_id) ON DELETE CASCADE,
  filename TEXT NOT NULL, content_type TEXT NOT NULL, bytes BLOB NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE report_user (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  event_id TEXT NOT NULL UNIQUE REFERENCES report_events (event_id) ON DELETE CASCADE,
  user_id TEXT NULL, username TEXT NULL, email TEXT NULL, ip_address TEXT NULL,
  data_json TEXT NULL, created_at INTEGER NOT NULL);
CREATE TABLE report_meta (singleton INTEGER CHECK (singleton = 1),
  schema_version INTEGER NOT NULL, install_id TEXT NOT NULL, app_session_id TEXT NOT NULL,
  PRIMARY KEY (singleton));
CREATE INDEX idx_events_timestamp ON report_events(timestamp DESC);
CREATE INDEX idx_events_level ON report_events(level);
CREATE INDEX idx_events_environment ON report_events(environment);
CREATE INDEX idx_exceptions_event ON report_exceptions(event_id, chain_index);
CREATE INDEX idx_exceptions_mechanism_type ON report_exceptions(mechanism_type);
CREATE INDEX idx_frames_exception ON report_stack_frames(exception_id, frame_index);
CREATE INDEX idx_breadcrumbs_event ON report_breadcrumbs(event_id, seq);
CREATE UNIQUE INDEX uniq_tag_event_key ON report_tags(event_id, key);
CREATE UNIQUE INDEX uniq_ctx_event_kind ON report_contexts(event_id, kind);
)sql";

const char* const version2Additions = R"sql(
CREATE TABLE http_calls (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  call_id TEXT NOT NULL UNIQUE, client TEXT NOT NULL, method TEXT NOT NULL, scheme TEXT NOT NULL,
  host TEXT NOT NULL, port INTEGER NULL, path TEXT NOT NULL, query TEXT NULL,
  secure INTEGER NOT NULL CHECK ("secure" IN (0, 1)), sent_at INTEGER NOT NULL,
  received_at INTEGER NULL, duration_ms INTEGER NULL, status_code INTEGER NULL,
  request_content_type TEXT NULL, response_content_type TEXT NULL, request_size INTEGER NULL,
  response_size INTEGER NULL, loading INTEGER NOT NULL DEFAULT 1 CHECK ("loading" IN (0, 1)),
  error_message TEXT NULL, error_stack TEXT NULL,
  linked_event_id TEXT REFERENCES report_events(event_id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE http_headers (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  call_id TEXT NOT NULL REFERENCES http_calls(call_id) ON DELETE CASCADE,
  direction TEXT NOT NULL, name TEXT NOT NULL, value TEXT NOT NULL, seq INTEGER NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE http_bodies (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  call_id TEXT NOT NULL REFERENCES http_calls(call_id) ON DELETE CASCADE,
  direction TEXT NOT NULL, content_type TEXT NULL, encoding TEXT NULL,
  truncated INTEGER NOT NULL DEFAULT 0 CHECK ("truncated" IN (0, 1)), bytes BLOB NOT NULL,
  created_at INTEGER NOT NULL, UNIQUE (call_id, direction));
CREATE INDEX idx_http_sent_at ON http_calls(sent_at DESC);
CREATE INDEX idx_http_status ON http_calls(status_code);
CREATE INDEX idx_http_host ON http_calls(host);
CREATE INDEX idx_http_method ON http_calls(method);
CREATE INDEX idx_http_headers_call ON http_headers(call_id, direction, seq);
)sql";

const char* const version4Additions = R"sql(
ALTER TABLE report_events ADD COLUMN sent_at INTEGER;
CREATE INDEX idx_events_unsent ON report_events(timestamp) WHERE sent_at IS NULL;
)sql";

const char* const version5Additions = R"sql(
ALTER TABLE report_events ADD COLUMN group_key TEXT;
ALTER TABLE report_events ADD COLUMN upload_suppressed INTEGER NOT NULL DEFAULT 0;
CREATE INDEX idx_events_group ON report_events(group_key, created_at);
)sql";

const char* const version6Additions = R"sql(
CREATE TABLE ws_connections (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  connection_id TEXT NOT NULL UNIQUE, client TEXT NOT NULL, scheme TEXT NOT NULL,
  host TEXT NOT NULL, port INTEGER NULL, path TEXT NOT NULL, query TEXT NULL,
  secure INTEGER NOT NULL CHECK ("secure" IN (0, 1)), subprotocols_requested TEXT NULL,
  subprotocol_negotiated TEXT NULL, opened_at INTEGER NOT NULL,
  handshake_completed_at INTEGER NULL, closed_at INTEGER NULL, duration_ms INTEGER NULL,
  close_code INTEGER NULL, close_reason TEXT NULL, frames_sent INTEGER NOT NULL DEFAULT 0,
  frames_received INTEGER NOT NULL DEFAULT 0, pings_sent INTEGER NOT NULL DEFAULT 0,
  pings_received INTEGER NOT NULL DEFAULT 0, bytes_sent INTEGER NOT NULL DEFAULT 0,
  bytes_received INTEGER NOT NULL DEFAULT 0,
  loading INTEGER NOT NULL DEFAULT 1 CHECK ("loading" IN (0, 1)), error_message TEXT NULL,
  error_stack TEXT NULL,
  linked_event_id TEXT REFERENCES report_events(event_id) ON DELETE SET NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE ws_frames (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT,
  connection_id TEXT NOT NULL REFERENCES ws_connections(connection_id) ON DELETE CASCADE,
  seq INTEGER NOT NULL, direction TEXT NOT NULL, opcode TEXT NOT NULL, sent_at INTEGER NOT NULL,
  size_bytes INTEGER NOT NULL, truncated INTEGER NOT NULL DEFAULT 0 CHECK ("truncated" IN (0, 1)),
  bytes BLOB NOT NULL, created_at INTEGER NOT NULL, UNIQUE (connection_id, seq));
CREATE INDEX idx_ws_opened_at ON ws_connections(opened_at DESC);
CREATE INDEX idx_ws_host ON ws_connections(host);
CREATE INDEX idx_ws_close_code ON ws_connections(close_code);
CREATE INDEX idx_ws_frames_conn ON ws_frames(connection_id, seq DESC);
)sql";

// Writes a store as a build of schema `version` (1 to 6) left it, with one event
// (and, from version 2 on, captures), install id "old-install".
void writeOldStore(const QString& path, int version, bool withExtraJson) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    QString tables = QString::fromUtf8(version1Tables);
    tables.replace("%EXTRA%", withExtraJson ? "extra_json TEXT NULL," : "");
    db.exec(tables.toStdString());
    if (version >= 2) {
        db.exec(version2Additions);
    }
    if (version >= 4) {
        db.exec(version4Additions);
    }
    if (version >= 5) {
        db.exec(version5Additions);
    }
    if (version >= 6) {
        db.exec(version6Additions);
    }
    SQLite::Statement meta(db, "INSERT INTO report_meta (schema_version, install_id, "
                               "app_session_id) VALUES (?, 'old-install', 'old-session')");
    meta.bind(1, version);
    meta.exec();
    seedEvent(db, "old-event");
    if (withExtraJson) {
        db.exec("UPDATE report_events SET extra_json = '{\"a\":1}'");
    }
    if (version >= 2) {
        db.exec("INSERT INTO http_calls (call_id, client, method, scheme, host, path, secure, "
                "sent_at, created_at) VALUES ('call', 'api', 'GET', 'https', 'h', '/', 1, 1, 1)");
    }
    if (version >= 6) {
        db.exec("INSERT INTO ws_connections (connection_id, client, scheme, host, path, secure, "
                "opened_at, created_at) VALUES ('ws', 'socket', 'wss', 'h', '/', 1, 1, 1)");
    }
    db.exec("PRAGMA user_version = " + std::to_string(version));
}

class AppDatabaseUpgradeTest : public ::testing::Test {
protected:
    void SetUp() override { QDir().mkpath(location.supportDir); }

    QString path() const { return QDir(location.supportDir).filePath("faultwick.sqlite"); }

    // The shape of a store created from nothing.
    QStringList freshShape() {
        TestDirs other;
        const AppDatabase::Location elsewhere{other.filePath("support"), other.filePath("docs")};
        openOnce(QStringLiteral("x"), elsewhere);
        SQLite::Database db = inspect(QDir(elsewhere.supportDir).filePath("faultwick.sqlite"));
        return schemaShape(db);
    }

    TestDirs dirs;
    AppDatabase::Location location{dirs.filePath("support"), dirs.filePath("documents")};
    LogCapture log;
};

struct OldStore {
    int version;
    bool withExtraJson;
};

void PrintTo(const OldStore& store, std::ostream* out) {
    *out << "version " << store.version << (store.withExtraJson ? " with extra_json" : "");
}

class UpgradeFromEveryVersion : public AppDatabaseUpgradeTest,
                                public ::testing::WithParamInterface<OldStore> {};

TEST_P(UpgradeFromEveryVersion, ReachesTheCurrentSchemaKeepingRowsAndRecordsTheAppVersion) {
    const OldStore old = GetParam();
    writeOldStore(path(), old.version, old.withExtraJson);

    openOnce(QStringLiteral("2.0+7"), location);

    SQLite::Database db = inspect(path());
    EXPECT_EQ(schemaShape(db), freshShape());
    EXPECT_EQ(text(db, "PRAGMA user_version"), "7");
    EXPECT_EQ(text(db, "SELECT schema_version FROM report_meta"), "7");
    EXPECT_EQ(text(db, "SELECT install_id FROM report_meta"), "old-install");
    EXPECT_NE(text(db, "SELECT app_session_id FROM report_meta"), "old-session");
    EXPECT_EQ(text(db, "SELECT app_version FROM report_meta"), "2.0+7");

    EXPECT_EQ(count(db, "report_events"), 1);
    EXPECT_EQ(count(db, "report_stack_frames"), 2);
    EXPECT_EQ(count(db, "report_user"), 1);
    EXPECT_EQ(count(db, "http_calls"), old.version >= 2 ? 1 : 0);
    EXPECT_EQ(count(db, "ws_connections"), old.version >= 6 ? 1 : 0);
    EXPECT_EQ(text(db, "SELECT IFNULL(sent_at, 'null') || ' ' || IFNULL(group_key, 'null') || ' ' "
                       "|| upload_suppressed FROM report_events"),
              "null null 0");

    // Only the recording of the version: no failed step, no reset.
    EXPECT_EQ(log.lines(), QStringList("INFO report.db.app_version.recorded version=2.0+7"));
}

INSTANTIATE_TEST_SUITE_P(OldStores, UpgradeFromEveryVersion,
                         ::testing::Values(OldStore{1, true}, OldStore{1, false}, OldStore{2, true},
                                           OldStore{2, false}, OldStore{3, false},
                                           OldStore{4, false}, OldStore{5, false},
                                           OldStore{6, false}),
                         [](const auto& info) {
                             return "Version" + std::to_string(info.param.version) +
                                    (info.param.withExtraJson ? "WithExtraJson" : "");
                         });

TEST_F(AppDatabaseUpgradeTest, TheFreshlyCreatedSchemaChecksUploadSuppressedButAnUpgradedOneNot) {
    writeOldStore(path(), 4, false);
    openOnce(QStringLiteral("1.0"), location);
    SQLite::Database db = inspect(path());
    // The step adds the column without the CHECK of a new file, as earlier builds did.
    EXPECT_NO_THROW(db.exec("UPDATE report_events SET upload_suppressed = 2"));
    EXPECT_THROW(db.exec("UPDATE report_exceptions SET mechanism_handled = 2"), SQLite::Exception);
}

TEST_F(AppDatabaseUpgradeTest, AFailingStepRecreatesAnEmptyStoreWithTheOldInstallId) {
    writeOldStore(path(), 2, true);
    {
        // An index on extra_json makes step 3's DROP COLUMN fail.
        SQLite::Database db = inspect(path());
        db.exec("CREATE INDEX idx_extra ON report_events(extra_json)");
    }

    openOnce(QStringLiteral("1.0"), location);

    SQLite::Database db = inspect(path());
    EXPECT_EQ(schemaShape(db), freshShape());
    EXPECT_EQ(rowCounts(db), (std::vector<std::int64_t>{0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0}));
    EXPECT_EQ(text(db, "SELECT install_id FROM report_meta"), "old-install");
    EXPECT_EQ(text(db, "SELECT schema_version FROM report_meta"), "7");
    EXPECT_EQ(text(db, "SELECT app_version FROM report_meta"), "1.0");
    EXPECT_EQ(text(db, "PRAGMA user_version"), "7");
    // A recreated file has every constraint of a new one.
    EXPECT_THROW(db.exec("INSERT INTO report_events (event_id, timestamp, level, platform, "
                         "sdk_name, sdk_version, created_at, upload_suppressed) VALUES ('e', 1, "
                         "'error', 'p', 's', 'v', 1, 2)"),
                 SQLite::Exception);

    const QStringList lines = log.lines();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].startsWith("SEVERE report.db.migrate.fail from=2 to=7 reason="))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[0].endsWith(" — falling back to wipe-and-recreate"));
}

TEST_F(AppDatabaseUpgradeTest, AFileOfALaterVersionIsKeptAndMarkedAsTheCurrentVersion) {
    {
        AppDatabase store(QStringLiteral("1.0"), location);
        await(store.run([](SQLite::Database& connection) { seedEvent(connection, "e1"); }));
    }
    QStringList shapeBefore;
    {
        SQLite::Database db = inspect(path());
        db.exec("PRAGMA user_version = 8");
        shapeBefore = schemaShape(db);
    }

    openOnce(QStringLiteral("1.0"), location);

    SQLite::Database db = inspect(path());
    EXPECT_EQ(text(db, "PRAGMA user_version"), "7");
    EXPECT_EQ(schemaShape(db), shapeBefore);
    EXPECT_EQ(count(db, "report_events"), 1);
    EXPECT_EQ(log.lines(), QStringList());
}

} // namespace
