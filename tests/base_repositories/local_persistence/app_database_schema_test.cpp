/*
 * Checks what the application database creates, upgrades and deletes, on real SQLite files in a
 * test directory. A typical test prepares a file, lets AppDatabase run one statement on it, which
 * creates or upgrades the schema, and then reads the result through a separate plain SQLite
 * connection. The old files come from buildOldDatabase, and the version tables in hadTable and
 * rowsLostBelow serve both to build them and to predict which rows survive. expectedTableOrder
 * ties these parts together: it gives the creation order, the set of tables to check and the
 * numbering of the inserted rows.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/app_database_schema.h"
#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"
#include "features/ask/data/db/cached_llm_messages_dao.h"
#include "features/ask/data/db/cached_llm_sessions_dao.h"
#include "features/attachment/data/db/downloaded_attachments_dao.h"
#include "features/cache/data/db/cache_entries_dao.h"
#include "features/collection/data/db/cached_collections_dao.h"
#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"
#include "features/meeting_minute/data/db/transcript_drafts_dao.h"
#include "features/member/data/db/cached_company_members_dao.h"
#include "features/notes/data/db/cached_notes_dao.h"

#include "framework/async/coro.h"
#include "test_dirs.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A task that doesn't end within the limit turns into an exception, so a hanging database call
// fails the test instead of blocking it. The value is moved out, which lets move-only results
// through.
template <class T> auto awaitSchemaTask(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 10000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

// The error a task failed with, or empty when it succeeded.
template <class T> std::string failureOf(QCoro::Task<T> task) {
    // A task that runs out of time is reported as a failure too, because awaitSchemaTask throws
    // for it. The value of a successful task is dropped.
    try {
        awaitSchemaTask(std::move(task));
    } catch (const std::exception& error) {
        return error.what();
    }
    return {};
}

// The ten tables of other features, as their owners declare them.
const QMap<QString, QString>& featureTableStatements() {
    // These texts are compared with sqlite_master character by character, so spacing and the order
    // of clauses count, not just the meaning. A table missing here is looked up through
    // app_database_schema instead.
    static const QMap<QString, QString> statements{
        {"cache_entries",
         "CREATE TABLE cache_entries (id INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, cache_key "
         "TEXT NOT NULL UNIQUE, cache_value TEXT NOT NULL, size_bytes INTEGER NOT NULL, cached_at "
         "INTEGER NOT NULL, last_accessed INTEGER NOT NULL)"},
        {"downloaded_attachments",
         "CREATE TABLE downloaded_attachments (attachment_id TEXT NOT NULL, file_path TEXT NOT "
         "NULL, downloaded_at INTEGER NOT NULL, PRIMARY KEY (attachment_id))"},
        {"cached_llm_sessions",
         "CREATE TABLE cached_llm_sessions (session_id TEXT NOT NULL, provider TEXT NOT NULL, "
         "llm_config_id TEXT NOT NULL, title TEXT NOT NULL, updated_at INTEGER NOT NULL, raw_json "
         "TEXT NOT NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (session_id))"},
        {"cached_llm_messages",
         "CREATE TABLE cached_llm_messages (message_id TEXT NOT NULL, session_id TEXT NOT NULL, "
         "created_at INTEGER NOT NULL, raw_json TEXT NOT NULL, cached_at INTEGER NOT NULL, "
         "PRIMARY KEY (message_id))"},
        {"cached_collections",
         "CREATE TABLE cached_collections (collection_id TEXT NOT NULL, company_id TEXT NOT NULL, "
         "title TEXT NOT NULL, color_code TEXT NOT NULL, icon TEXT NOT NULL, "
         "is_password_protected INTEGER NOT NULL DEFAULT 0 CHECK (is_password_protected IN (0, "
         "1)), conversations_count INTEGER NULL, created_at INTEGER NULL, position INTEGER NOT "
         "NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (collection_id, company_id))"},
        {"cached_notes",
         "CREATE TABLE cached_notes (note_id TEXT NOT NULL, company_id TEXT NOT NULL, created_at "
         "INTEGER NOT NULL, updated_at INTEGER NOT NULL, raw_json TEXT NOT NULL, cached_at INTEGER "
         "NOT NULL, PRIMARY KEY (note_id, company_id))"},
        {"cached_mentionable_keywords",
         "CREATE TABLE cached_mentionable_keywords (keyword_id TEXT NOT NULL, updated_at INTEGER "
         "NULL, raw_json TEXT NOT NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (keyword_id))"},
        {"cached_meeting_minutes",
         "CREATE TABLE cached_meeting_minutes (minute_id TEXT NOT NULL, company_id TEXT NOT NULL, "
         "meeting_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, raw_json TEXT NOT NULL, "
         "cached_at INTEGER NOT NULL, PRIMARY KEY (minute_id, company_id))"},
        {"transcript_drafts",
         "CREATE TABLE transcript_drafts (id TEXT NOT NULL, event_id TEXT NOT NULL, "
         "meeting_minute_id TEXT NOT NULL, transcript TEXT NOT NULL, recording_seconds INTEGER NOT "
         "NULL, audio_path TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT "
         "NULL, PRIMARY KEY (id))"},
        {"cached_company_members",
         "CREATE TABLE cached_company_members (company_id TEXT NOT NULL, member_id TEXT NOT NULL, "
         "raw_json TEXT NOT NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (company_id, "
         "member_id))"},
    };
    return statements;
}

// Order matters in two ways. A fresh database must create its tables in this sequence, since its
// schema is compared in creation order, and buildOldDatabase numbers its rows along it. Putting a
// table before pending_messages would change the "temp_id-7" that the upgrade test expects.
const QStringList expectedTableOrder{
    "cache_entries",          "downloaded_attachments", "cached_messages",
    "cached_conversations",   "pending_messages",       "cached_llm_sessions",
    "cached_llm_messages",    "cached_collections",     "cached_mentionable_users",
    "cached_core_memories",   "cached_notes",           "cached_mentionable_keywords",
    "cached_meeting_minutes", "transcript_drafts",      "audio_waveforms",
    "message_expiries",       "cached_pinned_messages", "cached_company_members",
};

// The fifteen indexes every finished database holds, as SQLite keeps their text.
const QStringList expectedIndexStatements{
    "CREATE INDEX idx_cache_entries_last_accessed ON cache_entries (last_accessed)",
    "CREATE INDEX idx_cached_messages_slug_updated ON cached_messages (conversation_slug, "
    "updated_at)",
    "CREATE INDEX idx_cached_conversations_company_type_updated ON cached_conversations "
    "(company_id, list_type, updated_at)",
    "CREATE INDEX idx_cached_messages_slug_created_id ON cached_messages (conversation_slug, "
    "created_at, message_id)",
    "CREATE INDEX idx_pending_messages_slug ON pending_messages (conversation_slug)",
    "CREATE INDEX idx_cached_llm_sessions_provider_updated ON cached_llm_sessions (provider, "
    "updated_at)",
    "CREATE INDEX idx_cached_llm_messages_session_created ON cached_llm_messages (session_id, "
    "created_at)",
    "CREATE INDEX idx_cached_collections_company_position ON cached_collections (company_id, "
    "position)",
    "CREATE INDEX idx_cached_mentionable_users_slug_updated ON cached_mentionable_users "
    "(conversation_slug, updated_at)",
    "CREATE INDEX idx_cached_core_memories_company_type_created ON cached_core_memories "
    "(company_id, list_type, created_at)",
    "CREATE INDEX idx_cached_notes_company_created ON cached_notes (company_id, created_at)",
    "CREATE INDEX idx_cached_notes_company_updated ON cached_notes (company_id, updated_at)",
    "CREATE INDEX idx_cached_mentionable_keywords_updated ON cached_mentionable_keywords "
    "(updated_at)",
    "CREATE INDEX idx_cached_meeting_minutes_company_meeting_at ON cached_meeting_minutes "
    "(company_id, meeting_at)",
    "CREATE INDEX idx_cached_meeting_minutes_company_updated_at ON cached_meeting_minutes "
    "(company_id, updated_at)",
};

// Tables come first and indexes after them, as a fresh database creates them. Feature tables use
// the literal texts above and the others the text of their own classes, adapted to the form in
// which SQLite stores it.
QStringList expectedFreshSchema() {
    QStringList statements;
    for (const QString& table : expectedTableOrder) {
        if (featureTableStatements().contains(table)) {
            statements << featureTableStatements().value(table);
            continue;
        }
        // The conversation tables as their classes declare them.
        QString create = app_database_schema::createTableStatement(table.toUtf8().constData());
        // SQLite doesn't keep IF NOT EXISTS in sqlite_master, so the expected text must lose it as
        // well.
        create.replace(QStringLiteral("CREATE TABLE IF NOT EXISTS"),
                       QStringLiteral("CREATE TABLE"));
        // The stored text ends before the closing semicolon, so the last character is cut off.
        create.chop(1);
        statements << create;
    }
    return statements + expectedIndexStatements;
}

// sqlite_master in creation order, without SQLite's own entries.
QStringList schemaStatements(SQLite::Database& db) {
    // The indexes SQLite makes itself for PRIMARY KEY and UNIQUE have no SQL text, and
    // AUTOINCREMENT in cache_entries adds a sqlite_sequence table; both filters keep such entries
    // out of the comparison.
    SQLite::Statement select(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL AND name "
                                 "NOT LIKE 'sqlite_%' ORDER BY rowid");
    QStringList statements;
    while (select.executeStep()) {
        statements << QString::fromStdString(select.getColumn(0).getString());
    }
    return statements;
}

// Sorted by name, so two databases compare equal even when an upgrade created the tables in
// another order.
QStringList tableNames(SQLite::Database& db) {
    SQLite::Statement select(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name "
                                 "NOT LIKE 'sqlite_%' ORDER BY name");
    QStringList names;
    while (select.executeStep()) {
        names << QString::fromStdString(select.getColumn(0).getString());
    }
    return names;
}

// "name type notnull default pk" of each column, in order.
QStringList columnsOf(SQLite::Database& db, const QString& table) {
    SQLite::Statement info(db, "SELECT name, type, \"notnull\", dflt_value, pk FROM "
                               "pragma_table_info(?)");
    info.bind(1, table.toStdString());
    QStringList columns;
    while (info.executeStep()) {
        QStringList parts;
        for (int i = 0; i < 5; ++i) {
            // A column without a default has NULL here, which reads as an empty text, so the
            // joined line then holds two spaces in a row.
            parts << QString::fromStdString(info.getColumn(i).getString());
        }
        columns << parts.join(QLatin1Char(' '));
    }
    return columns;
}

// SQLite keeps this number in the file header and gives it no meaning of its own; the application
// uses it as the schema version.
int userVersion(SQLite::Database& db) {
    return db.execAndGet("PRAGMA user_version").getInt();
}

// A table name can't be a bound parameter, so it is put into the text. That suits the fixed names
// used here, not outside input.
int rowCount(SQLite::Database& db, const QString& table) {
    return db.execAndGet(QStringLiteral("SELECT count(*) FROM %1").arg(table).toStdString())
        .getInt();
}

// Inserts one row with a value for every column: the given ones, else a text unique to
// the row for TEXT columns and 1 (also a valid boolean) for INTEGER ones.
void insertRowInto(SQLite::Database& db, const QString& table, int serial,
                   const QMap<QString, QString>& given = {}) {
    struct Column {
        QString name;
        QString type;
    };
    std::vector<Column> columns;
    // The columns are read from the table as it is, not from a list, so the same helper also fills
    // an old outbox that lacks the newer columns.
    SQLite::Statement info(db, "SELECT name, type FROM pragma_table_info(?)");
    info.bind(1, table.toStdString());
    while (info.executeStep()) {
        columns.push_back({QString::fromStdString(info.getColumn(0).getString()),
                           QString::fromStdString(info.getColumn(1).getString())});
    }
    QStringList names;
    QStringList marks;
    for (const auto& column : columns) {
        names << column.name;
        marks << QStringLiteral("?");
    }
    SQLite::Statement insert(db, QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                     .arg(table, names.join(", "), marks.join(", "))
                                     .toStdString());
    int index = 1;
    for (const auto& column : columns) {
        // Given values are bound as text whatever the column type. They come first, so a test can
        // fix part of a row and leave the rest to the generated values.
        if (given.contains(column.name)) {
            insert.bind(index++, given.value(column.name).toStdString());
        } else if (column.type == QLatin1String("INTEGER")) {
            // An INTEGER id, as in cache_entries, is the primary key and needs the serial; the
            // constant 1 would clash on the second row.
            insert.bind(index++, column.name == QLatin1String("id") ? serial : 1);
        } else {
            // Column name and serial make the text, for example "temp_id-7". Rows with different
            // serials thus get different keys in tables with a text key.
            insert.bind(index++,
                        QStringLiteral("%1-%2").arg(column.name).arg(serial).toStdString());
        }
    }
    insert.exec();
}

// What a database of an older version held: the tables of that version (all with
// their current declarations except the outbox before version 20), their indexes
// and one row in each table.
struct OldDatabase {
    // Decides which tables, columns and indexes are built, and is finally stored as user_version.
    int version;
    // A version 5 to 19 outbox that somehow already has the version 20 columns.
    bool outboxHasNewColumns = false;
};

// Maps each table to the version that introduced it. Version 13 thus has cached_meeting_minutes
// but not transcript_drafts, which came with 17. A new table needs an entry: a missing name reads
// as 0 and would count as present in each version.
bool hadTable(const QString& table, int version) {
    static const QMap<QString, int> since{
        {"cache_entries", 2},
        {"downloaded_attachments", 3},
        {"cached_messages", 4},
        {"cached_conversations", 4},
        {"pending_messages", 5},
        {"cached_llm_sessions", 6},
        {"cached_llm_messages", 6},
        {"cached_collections", 7},
        {"cached_mentionable_users", 8},
        {"cached_core_memories", 10},
        {"cached_notes", 11},
        {"cached_mentionable_keywords", 12},
        {"cached_meeting_minutes", 13},
        {"transcript_drafts", 17},
        {"audio_waveforms", 19},
        {"message_expiries", 20},
        {"cached_pinned_messages", 24},
        {"cached_company_members", 25},
    };
    return version >= since.value(table);
}

// Below which version the upgrade drops a table with its rows.
int rowsLostBelow(const QString& table) {
    // The upgrade rebuilds these tables when it starts below the given version. From version 13,
    // cached_meeting_minutes loses its rows because 13 is below 14; from 19 it keeps them, but
    // cached_mentionable_keywords is emptied because 19 is below 26.
    static const QMap<QString, int> rebuilt{
        {"cached_meeting_minutes", 14},
        {"cached_notes", 15},
        {"message_expiries", 21},
        {"cached_mentionable_keywords", 26},
    };
    // The default 0 means that the rows survive from any version.
    return rebuilt.value(table, 0);
}

// Writes tables with their rows, then indexes, then the version number. The connection closes on
// return, so the file is complete and not held open when AppDatabase opens it next.
void buildOldDatabase(const QString& path, const OldDatabase& old) {
    SQLite::Database db(path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    const int v = old.version;
    int serial = 0;
    for (const QString& table : expectedTableOrder) {
        if (!hadTable(table, v)) {
            continue;
        }
        db.exec(
            app_database_schema::createTableStatement(table.toUtf8().constData()).toStdString());
        // Today's declaration includes the columns added at version 20, so they are taken out
        // again to get the older outbox. With outboxHasNewColumns they stay, and the upgrade then
        // meets columns that it would otherwise add.
        if (table == QLatin1String("pending_messages") && v < 20 && !old.outboxHasNewColumns) {
            for (const char* column : {"message_type", "upload_ids", "attachments_json"}) {
                db.exec(std::string("ALTER TABLE pending_messages DROP COLUMN ") + column);
            }
        }
        // Three rows show that the cleanup of version 18 is selective: the client list of company
        // "c1" has to go, while the chat list of "c1" and the client list with an empty company
        // stay.
        if (table == QLatin1String("cached_conversations")) {
            insertRowInto(db, table, ++serial, {{"company_id", "c1"}, {"list_type", "chat"}});
            insertRowInto(db, table, ++serial, {{"company_id", "c1"}, {"list_type", "client"}});
            insertRowInto(db, table, ++serial, {{"company_id", ""}, {"list_type", "client"}});
        } else {
            insertRowInto(db, table, ++serial);
        }
    }
    // These two tables existed from version 16 to 22 and are absent from the current schema. The
    // upgrade has to remove them along with their indexes; the comparison with a fresh database
    // would show any that remain.
    if (v >= 16 && v < 23) {
        for (const char* table : {"cached_tickets", "cached_tasks"}) {
            db.exec(std::string("CREATE TABLE ") + table +
                    " (id TEXT NOT NULL, company_id TEXT NOT NULL, context TEXT NOT NULL, "
                    "position INTEGER NOT NULL, raw_json TEXT NOT NULL, cached_at INTEGER NOT "
                    "NULL, PRIMARY KEY (id))");
            db.exec(std::string("CREATE INDEX idx_") + table + "_scope_position ON " + table +
                    " (company_id, context, position)");
            db.exec(std::string("INSERT INTO ") + table + " VALUES ('1', 'c1', 'x', 0, '{}', 0)");
        }
    }
    // Each index is paired with the version that introduced it. The index on created_at and its
    // successor are handled separately below, because which of them exists depends on the version.
    std::vector<std::pair<int, std::string>> indexes{
        {2, "idx_cache_entries_last_accessed ON cache_entries (last_accessed)"},
        {4, "idx_cached_messages_slug_updated ON cached_messages (conversation_slug, updated_at)"},
        {4, "idx_cached_conversations_company_type_updated ON cached_conversations (company_id, "
            "list_type, updated_at)"},
        {5, "idx_pending_messages_slug ON pending_messages (conversation_slug)"},
        {6, "idx_cached_llm_sessions_provider_updated ON cached_llm_sessions (provider, "
            "updated_at)"},
        {6, "idx_cached_llm_messages_session_created ON cached_llm_messages (session_id, "
            "created_at)"},
        {7, "idx_cached_collections_company_position ON cached_collections (company_id, "
            "position)"},
        {8, "idx_cached_mentionable_users_slug_updated ON cached_mentionable_users "
            "(conversation_slug, updated_at)"},
        {10, "idx_cached_core_memories_company_type_created ON cached_core_memories (company_id, "
             "list_type, created_at)"},
        {11, "idx_cached_notes_company_created ON cached_notes (company_id, created_at)"},
        {11, "idx_cached_notes_company_updated ON cached_notes (company_id, updated_at)"},
        {12, "idx_cached_mentionable_keywords_updated ON cached_mentionable_keywords "
             "(updated_at)"},
        {13, "idx_cached_meeting_minutes_company_meeting_at ON cached_meeting_minutes "
             "(company_id, meeting_at)"},
        {13, "idx_cached_meeting_minutes_company_updated_at ON cached_meeting_minutes "
             "(company_id, updated_at)"},
    };
    for (const auto& [since, index] : indexes) {
        if (v >= since) {
            db.exec("CREATE INDEX " + index);
        }
    }
    if (v >= 4) {
        // The two-column message index lived from version 4 until 22 replaced it.
        const std::string order =
            v < 22 ? "idx_cached_messages_slug_created ON cached_messages (conversation_slug, "
                     "created_at)"
                   : "idx_cached_messages_slug_created_id ON cached_messages "
                     "(conversation_slug, created_at, message_id)";
        db.exec("CREATE INDEX " + order);
    }
    db.exec("PRAGMA user_version = " + std::to_string(v));
}

class AppDatabaseSchemaTest : public ::testing::Test {
protected:
    // Opens the database at `path_` and runs its first statement, which creates or
    // upgrades the schema; the connection is closed again before returning.
    void openAndTouch() {
        AppDatabase database(openAppDatabaseConnectionAt(path_));
        awaitSchemaTask(database.customStatement(QStringLiteral("SELECT 1;")));
    }

    // Opens a new connection on each call, with write access because some tests also alter the
    // file. Without the create flag a missing file is an error, so a test can't inspect an empty
    // database by mistake.
    std::unique_ptr<SQLite::Database> inspect() {
        return std::make_unique<SQLite::Database>(path_.toStdString(), SQLite::OPEN_READWRITE);
    }

    // Must stay before path_, whose initializer uses it; members are initialized in declaration
    // order.
    TestDirs dirs_;
    QString path_ = dirs_.filePath(QStringLiteral("app_database.sqlite"));
};

TEST_F(AppDatabaseSchemaTest, FreshDatabaseHoldsExactlyTheDeclaredSchema) {
    {
        // The inner scope closes the application's connection before the file is inspected.
        AppDatabase database(openAppDatabaseConnectionAt(path_));
        // secure_delete is a setting of the connection, not of the file, so it has to be asked on
        // the database's own connection. One from inspect() would report its own value.
        auto settings = database.run([](SQLite::Database& db) {
            return std::make_pair(db.execAndGet("PRAGMA secure_delete").getInt(),
                                  db.execAndGet("PRAGMA journal_mode").getString());
        });
        const auto [secureDelete, journalMode] = awaitSchemaTask(std::move(settings));
        EXPECT_EQ(secureDelete, 1);
        EXPECT_EQ(journalMode, "delete");
    }
    auto db = inspect();
    // Compares text and creation order at once, so a table or index created in another place also
    // fails here.
    EXPECT_EQ(schemaStatements(*db), expectedFreshSchema());
    EXPECT_EQ(userVersion(*db), 26);
}

// Joins the fixture with a parameter, so each stored version runs as a separate test with its own
// directory.
class AppDatabaseUpgradeTest : public AppDatabaseSchemaTest,
                               public ::testing::WithParamInterface<OldDatabase> {};

// Builds a fresh database and an old one side by side, upgrades the old one and compares the two.
// The fresh file is the reference, so this test needs no second copy of the schema; the rows are
// then checked against the version tables.
TEST_P(AppDatabaseUpgradeTest, UpgradesToTheFreshSchemaKeepingRowsOfTablesNotRebuilt) {
    const OldDatabase old = GetParam();
    const QString freshPath = dirs_.filePath(QStringLiteral("fresh.sqlite"));
    {
        AppDatabase fresh(openAppDatabaseConnectionAt(freshPath));
        awaitSchemaTask(fresh.customStatement(QStringLiteral("SELECT 1;")));
    }
    buildOldDatabase(path_, old);

    openAndTouch();

    SQLite::Database expected(freshPath.toStdString(), SQLite::OPEN_READONLY);
    auto db = inspect();
    EXPECT_EQ(userVersion(*db), 26);
    // Compares the complete lists, so a table left over from the old version fails here, which the
    // loop over expected tables would not notice.
    EXPECT_EQ(tableNames(*db), tableNames(expected));
    for (const QString& table : expectedTableOrder) {
        EXPECT_EQ(columnsOf(*db, table), columnsOf(expected, table)) << table.toStdString();
    }
    // Only the outbox may differ in text: SQLite rewrites a table's statement when a
    // column is added.
    auto sortedWithoutOutbox = [](QStringList statements) {
        // Removes just the table statement; the index on pending_messages starts with CREATE INDEX
        // and is still compared. Sorting is needed because an upgrade creates tables and indexes
        // in another order than a fresh start.
        statements.removeIf(
            [](const QString& s) { return s.startsWith("CREATE TABLE pending_messages"); });
        statements.sort();
        return statements;
    };
    EXPECT_EQ(sortedWithoutOutbox(schemaStatements(*db)),
              sortedWithoutOutbox(schemaStatements(expected)));

    for (const QString& table : expectedTableOrder) {
        // A row survives if its table already existed and wasn't rebuilt on the way. From version
        // 20, message_expiries exists but is rebuilt because 20 is below 21, so 0 rows are
        // expected; from 21 its row stays.
        const bool kept = hadTable(table, old.version) && old.version >= rowsLostBelow(table);
        int expectedRows = kept ? 1 : 0;
        if (table == QLatin1String("cached_conversations") && kept) {
            // Client lists of a company were dropped at version 18.
            expectedRows = old.version < 18 ? 2 : 3;
        }
        EXPECT_EQ(rowCount(*db, table), expectedRows) << table.toStdString();
    }
    // The count above doesn't tell which rows survived. This makes sure that the client list with
    // the empty company is among them.
    if (hadTable("cached_conversations", old.version)) {
        EXPECT_EQ(db->execAndGet("SELECT count(*) FROM cached_conversations WHERE list_type = "
                                 "'client' AND company_id = ''")
                      .getInt(),
                  1);
    }
    if (hadTable("pending_messages", old.version)) {
        // The outbox holds messages, so its row must come through the added columns unchanged. It
        // has serial 7 in each tested version that has the table: one row each in the three tables
        // before cached_conversations, three in that one, and then this.
        EXPECT_EQ(db->execAndGet("SELECT temp_id FROM pending_messages").getString(), "temp_id-7");
    }
}

// Version 1 has no tables at all. Versions 19 and 20 lie on the two sides of the outbox change,
// with an extra 19 whose columns already exist; 20 and 21 lie on the two sides of the
// message_expiries rebuild, and 25 is one step before the current 26.
INSTANTIATE_TEST_SUITE_P(StoredVersions, AppDatabaseUpgradeTest,
                         ::testing::Values(OldDatabase{1}, OldDatabase{5}, OldDatabase{13},
                                           OldDatabase{19}, OldDatabase{19, true}, OldDatabase{20},
                                           OldDatabase{21}, OldDatabase{25}),
                         [](const auto& info) {
                             // Test names must be unique, so the suffix separates the two entries
                             // for version 19. It uses an underscore because dashes and spaces
                             // aren't allowed in such names.
                             return "v" + std::to_string(info.param.version) +
                                    (info.param.outboxHasNewColumns ? "_outbox_complete" : "");
                         });

// A file from a newer version, here 27, gets the number 26 back and is otherwise left alone,
// including a table this version doesn't know.
TEST_F(AppDatabaseSchemaTest, NewerVersionIsRelabelledWithoutTouchingTheSchema) {
    openAndTouch();
    {
        auto db = inspect();
        db->exec("CREATE TABLE future_table (id TEXT)");
        // The upgrade would rebuild these two tables for older files, so a surviving row shows
        // that no upgrade step ran on them.
        insertRowInto(*db, "cached_mentionable_keywords", 1);
        insertRowInto(*db, "message_expiries", 2);
        db->exec("PRAGMA user_version = 27");
    }
    // The temporary connection lasts until the end of this statement and is closed before the
    // database opens the file again.
    auto before = schemaStatements(*inspect());

    openAndTouch();

    auto db = inspect();
    EXPECT_EQ(userVersion(*db), 26);
    EXPECT_EQ(schemaStatements(*db), before);
    EXPECT_EQ(rowCount(*db, "cached_mentionable_keywords"), 1);
    EXPECT_EQ(rowCount(*db, "message_expiries"), 1);
}

// A version 15 file without cached_conversations makes the upgrade stop halfway. The test then
// checks three things: the same database object keeps giving the first error, the file keeps its
// old version, and a new start can finish the work.
TEST_F(AppDatabaseSchemaTest, FailedUpgradeKeepsItsErrorAndTheStoredVersion) {
    buildOldDatabase(path_, {15});
    inspect()->exec("DROP TABLE cached_conversations");
    {
        AppDatabase database(openAppDatabaseConnectionAt(path_));
        const std::string first = failureOf(database.customStatement("SELECT 1;"));
        EXPECT_NE(first.find("no such table: cached_conversations"), std::string::npos) << first;

        // Mending the file meanwhile changes nothing for this process.
        inspect()->exec(
            app_database_schema::createTableStatement("cached_conversations").toStdString());
        // The statement itself would succeed on the mended file. That it returns the first error
        // shows that the failed opening is remembered, for run() and for the access objects alike.
        auto count =
            database.run([](SQLite::Database& db) { return db.execAndGet("SELECT 1").getInt(); });
        EXPECT_EQ(failureOf(std::move(count)), first);
        EXPECT_EQ(failureOf(database.cacheEntriesDao().deleteAll()), first);
    }
    {
        auto db = inspect();
        // The version is still 15 although earlier steps have changed the file. That is why the
        // next start repeats the upgrade instead of taking the file as current.
        EXPECT_EQ(userVersion(*db), 15);
        // The steps before the failing one stay applied; they are repeatable.
        EXPECT_TRUE(tableNames(*db).contains("transcript_drafts"));
    }

    // The next start runs the upgrade again and completes it.
    openAndTouch();
    EXPECT_EQ(userVersion(*inspect()), 26);
}

TEST_F(AppDatabaseSchemaTest, OpeningErrorIsKeptWithoutOpeningAgain) {
    // Declared before the database, because the opener holds a reference to it and must not
    // outlive it.
    int attempts = 0;
    AppDatabase database(std::make_unique<SqliteWorker>(appDatabaseOpener([&attempts]() -> QString {
        ++attempts;
        throw std::runtime_error("Unable to get application support directory");
    })));
    EXPECT_EQ(failureOf(database.customStatement("SELECT 1;")),
              "Unable to get application support directory");
    EXPECT_EQ(failureOf(database.customStatement("SELECT 1;")),
              "Unable to get application support directory");
    // Two statements failed with the same text but the path was asked for once, so the second
    // error came from memory and not from a new attempt.
    EXPECT_EQ(attempts, 1);
}

// Fills each table with two rows, then empties the feature tables one after another and looks at
// all tables after each step. A deleteAll aimed at the wrong table shows up at once, with both
// names in the message.
TEST_F(AppDatabaseSchemaTest, DeleteAllEmptiesOnlyItsOwnTable) {
    AppDatabase database(openAppDatabaseConnectionAt(path_));
    // The schema appears with the first statement, so this has to run before the other connection
    // can insert rows.
    awaitSchemaTask(database.customStatement("SELECT 1;"));
    {
        // The scope closes this connection before the database starts to write, so it can't hold a
        // lock on the file.
        auto db = inspect();
        for (const QString& table : expectedTableOrder) {
            insertRowInto(*db, table, 1);
            insertRowInto(*db, table, 2);
        }
    }
    // The functions capture the database by reference and run later in the loop, so it has to
    // outlive this list. Just the tables of other features are here; the conversation tables must
    // keep their rows throughout.
    const std::vector<std::pair<QString, std::function<QCoro::Task<int>()>>> daos{
        {"cache_entries", [&] { return database.cacheEntriesDao().deleteAll(); }},
        {"downloaded_attachments", [&] { return database.downloadedAttachmentsDao().deleteAll(); }},
        {"cached_llm_sessions", [&] { return database.cachedLlmSessionsDao().deleteAll(); }},
        {"cached_llm_messages", [&] { return database.cachedLlmMessagesDao().deleteAll(); }},
        {"cached_collections", [&] { return database.cachedCollectionsDao().deleteAll(); }},
        {"cached_notes", [&] { return database.cachedNotesDao().deleteAll(); }},
        {"cached_mentionable_keywords",
         [&] { return database.cachedMentionableKeywordsDao().deleteAll(); }},
        {"cached_meeting_minutes", [&] { return database.cachedMeetingMinutesDao().deleteAll(); }},
        {"transcript_drafts", [&] { return database.transcriptDraftsDao().deleteAll(); }},
        {"cached_company_members", [&] { return database.cachedCompanyMembersDao().deleteAll(); }},
    };
    QSet<QString> emptied;
    for (const auto& [table, deleteAll] : daos) {
        // The task returns the number of deleted rows, 2 for each table. A repeated deletion would
        // give 0.
        EXPECT_EQ(awaitSchemaTask(deleteAll()), 2) << table.toStdString();
        emptied.insert(table);
        auto db = inspect();
        for (const QString& other : expectedTableOrder) {
            // The set grows with each step: after the third entry, three tables are expected to be
            // empty and the others still to hold 2 rows.
            EXPECT_EQ(rowCount(*db, other), emptied.contains(other) ? 0 : 2)
                << table.toStdString() << " / " << other.toStdString();
        }
    }
    // One access object per database.
    EXPECT_EQ(&database.cachedNotesDao(), &database.cachedNotesDao());
}

} // namespace
