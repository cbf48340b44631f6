/*
 * Opens and prepares the store on the worker's thread: the constructor only hands the worker a
 * function, which leads through openConnection() and openAndPrepare() to Opening::run(). There the
 * version recorded in the file chooses between creating, upgrading and leaving the schema alone,
 * and the connection settings and the single row of report_meta follow. Failures are met in
 * layers: a failed upgrade step wipes the tables, a damaged file is deleted and opened once more,
 * and other errors go to the caller.
 */
#include "db/app_database.h"

#include "db/report_schema.h"
#include "db/tables/report_meta_table.h"
#include "util/faultwick_logger.h"

#include "framework/sqlite/private_files.h"
#include "framework/sqlite/sqlite_transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <sqlite3.h>

#include <stdexcept>

namespace faultwick {

namespace {

const FaultwickLogger& log() {
    static const FaultwickLogger logger(QStringLiteral("db"));
    return logger;
}

QString newUuid() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString reason(const std::exception& error) {
    return QString::fromUtf8(error.what());
}

// Throws with the system's reason, so callers need not test a result.
void removeFile(const QString& path) {
    QFile file(path);
    if (!file.remove()) {
        throw std::runtime_error(
            QStringLiteral("cannot delete %1: %2").arg(path, file.errorString()).toStdString());
    }
}

// SQLite files of the store: the database, its WAL and shared-memory files and a
// rollback journal left by a crash.
void removeDatabaseFiles(const QString& path) {
    // The empty suffix stands for the database itself. The companions must go too, because SQLite
    // could otherwise apply a leftover journal or WAL to the new file of the same name.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QString file = path + QLatin1String(suffix);
        if (QFileInfo::exists(file)) {
            removeFile(file);
        }
    }
}

// A store of earlier builds lived in the documents folder. Its data is not
// carried over.
void deleteLegacyDocumentsDatabase(const QString& documentsDir, const QString& current) {
    // Everything here is caught and logged, as a leftover old file is no reason to refuse opening
    // the current store.
    try {
        // An empty folder would make the legacy path relative to the working directory.
        if (documentsDir.isEmpty()) {
            // Lands in the handler below and becomes a warning; the opening goes on.
            throw std::runtime_error("the documents directory is unknown");
        }
        const QString legacy = QDir(documentsDir).filePath(QLatin1String(AppDatabase::fileName));
        // Compares the spelled paths first, which also works while neither file exists yet.
        if (QDir::cleanPath(QFileInfo(legacy).absoluteFilePath()) ==
            QDir::cleanPath(QFileInfo(current).absoluteFilePath())) {
            return;
        }
        const QFileInfo legacyInfo(legacy);
        // Must come before the canonical comparison: canonicalFilePath() is empty for a file that
        // does not exist, so two missing files would compare equal. Past this check the legacy
        // path is not empty and cannot match a current store that is still to be created.
        if (!legacyInfo.exists()) {
            return;
        }
        // Through links or a different spelling the two may still be one file.
        if (legacyInfo.canonicalFilePath() == QFileInfo(current).canonicalFilePath()) {
            return;
        }
        removeFile(legacy);
        for (const char* suffix : {"-wal", "-shm"}) {
            if (QFileInfo::exists(legacy + QLatin1String(suffix))) {
                removeFile(legacy + QLatin1String(suffix));
            }
        }
        log().info(QStringLiteral("report.db.legacy_store.removed path=") + legacy +
                   QStringLiteral(" — store moved to the app-private support directory"));
    } catch (const std::exception& error) {
        log().warning(QStringLiteral("report.db.legacy_store.remove_fail reason=") + reason(error) +
                          QStringLiteral(" — the old file may remain in the documents directory"),
                      reason(error));
    }
}

// What the open does on the database thread: the create, upgrade and before-open
// steps in the order of the query layer the store was first written for.
class Opening {
public:
    Opening(SQLite::Database& db, const std::optional<QString>& appVersion)
        : db_(db), appVersion_(appVersion) {}

    void run() {
        // SQLite reports 0 for a file whose user_version was never set, which is how a new store
        // is recognised.
        const int recorded = db_.execAndGet("PRAGMA user_version").getInt();
        if (recorded != ReportSchema::version) {
            // The recorded version moves to 7 together with the callback's work, so a
            // crash can never leave a half-built file marked as new (whose create
            // step would then fail forever on the index without IF NOT EXISTS).
            SqliteTransaction transaction(db_);
            if (recorded == 0) {
                onCreate();
            } else {
                onUpgrade(recorded, ReportSchema::version);
            }
            db_.exec("PRAGMA user_version = " + std::to_string(ReportSchema::version));
            transaction.commit();
        }
        // Has to run after the transaction above has ended: SQLite ignores a change of
        // foreign_keys inside a transaction and refuses to switch to WAL there. A new store passes
        // no version, since seedMeta() has just written its session id and application version.
        beforeOpen(recorded == 0 ? std::nullopt : std::optional<int>(recorded));
    }

private:
    void onCreate() {
        ReportSchema::createTables(db_);
        createAllIndexes();
        seedMeta(std::nullopt);
    }

    // The inner transaction is destroyed without a commit when a step throws, before the handler
    // starts. wipeAndRecreate() then works inside the outer transaction of run(), which also
    // records the new version. An error from the wipe itself leaves this method and ends the
    // opening.
    void onUpgrade(int from, int to) {
        try {
            SqliteTransaction steps(db_);
            stepwiseUpgrade(from);
            steps.commit();
        } catch (const std::exception& error) {
            log().severe(QStringLiteral("report.db.migrate.fail from=%1 to=%2 reason=%3 — falling "
                                        "back to wipe-and-recreate")
                             .arg(from)
                             .arg(to)
                             .arg(reason(error)),
                         reason(error));
            wipeAndRecreate();
        }
    }

    // The conditions are consecutive and not alternatives, so a file enters at its own version and
    // runs each later step in order. From version 4, for example, the first three blocks are
    // skipped and those for 5, 6 and 7 run. A new schema version needs a further block at the end.
    void stepwiseUpgrade(int from) {
        if (from < 2) {
            ReportSchema::createHttpTables(db_);
            ReportSchema::createHttpIndexes(db_);
            setSchemaVersion(2);
        }
        if (from < 3) {
            // DROP COLUMN fails on a column that is not there, hence the check.
            if (columnExists("report_events", "extra_json")) {
                db_.exec("ALTER TABLE report_events DROP COLUMN extra_json");
            }
            setSchemaVersion(3);
        }
        if (from < 4) {
            addColumnIfAbsent("sent_at", "ALTER TABLE report_events ADD COLUMN sent_at INTEGER",
                              "report_events");
            // The index condition names sent_at, so the column has to be added first.
            db_.exec("CREATE INDEX IF NOT EXISTS idx_events_unsent ON report_events(timestamp) "
                     "WHERE sent_at IS NULL");
            setSchemaVersion(4);
        }
        if (from < 5) {
            addColumnIfAbsent("group_key", "ALTER TABLE report_events ADD COLUMN group_key TEXT",
                              "report_events");
            // SQLite accepts a NOT NULL column on an existing table only with a non-null default;
            // rows already stored read as 0.
            addColumnIfAbsent(
                "upload_suppressed",
                "ALTER TABLE report_events ADD COLUMN upload_suppressed INTEGER NOT NULL DEFAULT 0",
                "report_events");
            db_.exec("CREATE INDEX IF NOT EXISTS idx_events_group ON report_events(group_key, "
                     "created_at)");
            setSchemaVersion(5);
        }
        if (from < 6) {
            ReportSchema::createWsTables(db_);
            ReportSchema::createWsIndexes(db_);
            setSchemaVersion(6);
        }
        if (from < 7) {
            // Rows already present get NULL here. resetIfAppUpgraded() takes that as "no version
            // recorded yet" and stores the current one instead of wiping the data just migrated.
            addColumnIfAbsent("app_version", "ALTER TABLE report_meta ADD COLUMN app_version TEXT",
                              "report_meta");
            setSchemaVersion(7);
        }
    }

    // Updates the copy of the version kept in report_meta; the user_version that run() decides by
    // is separate. There is no WHERE because the table is treated as holding one row.
    void setSchemaVersion(int version) {
        SQLite::Statement update(db_, "UPDATE report_meta SET schema_version = ?");
        update.bind(1, version);
        update.exec();
    }

    // A table that does not exist yields no rows and so gives false.
    bool columnExists(const char* table, const char* column) {
        // PRAGMA arguments cannot be bound; `table` is always one of our constants.
        SQLite::Statement info(db_, std::string("PRAGMA table_info(") + table + ")");
        while (info.executeStep()) {
            if (info.getColumn("name").getString() == column) {
                return true;
            }
        }
        return false;
    }

    // SQLite has no IF NOT EXISTS for columns, and adding one twice is an error. The arguments are
    // all C strings and their order differs from that of columnExists(), so a swap would still
    // compile.
    void addColumnIfAbsent(const char* column, const char* statement, const char* table) {
        if (!columnExists(table, column)) {
            db_.exec(statement);
        }
    }

    // Only for tables that were just created: one of the report indexes lacks IF NOT EXISTS and
    // fails when it is already there.
    void createAllIndexes() {
        ReportSchema::createIndexes(db_);
        ReportSchema::createHttpIndexes(db_);
        ReportSchema::createWsIndexes(db_);
    }

    // Opens no transaction of its own, so callers must hold one; otherwise a failure after the
    // drop would leave the store without tables. Only the install id survives, which is why it is
    // read before anything is dropped.
    void wipeAndRecreate() {
        std::optional<QString> installId;
        try {
            // Scoped to the try block so that the statement is finalized before the drop; SQLite
            // refuses to drop a table while a read on it is still active.
            SQLite::Statement select(db_, "SELECT install_id FROM report_meta LIMIT 1");
            if (select.executeStep() && select.getColumn(0).isText()) {
                installId = QString::fromStdString(select.getColumn(0).getString());
            }
        } catch (const std::exception&) {
            // An unreadable install id is replaced by a new one.
        }
        ReportSchema::dropTables(db_);
        ReportSchema::createTables(db_);
        createAllIndexes();
        seedMeta(installId);
    }

    // Writes the one row of report_meta. Without an install id a new one is made; the session id
    // is new in either case.
    void seedMeta(const std::optional<QString>& installId) {
        ReportMetaCompanion meta = ReportMetaCompanion::insert(
            ReportSchema::version, installId.value_or(newUuid()), newUuid());
        meta.appVersion = appVersion_;
        ReportMetaTable::insert(db_, meta);
    }

    void beforeOpen(std::optional<int> recordedBefore) {
        // Foreign keys and the synchronous level belong to the connection and not to the file, so
        // they are set at every opening. WAL mode is remembered by the file.
        db_.exec("PRAGMA foreign_keys = ON");
        db_.exec("PRAGMA journal_mode = WAL");
        db_.exec("PRAGMA synchronous = NORMAL");
        if (!recordedBefore) {
            return;
        }
        resetIfAppUpgraded();
        refreshSessionId();
    }

    void refreshSessionId() {
        SQLite::Statement update(db_, "UPDATE report_meta SET app_session_id = ?");
        update.bind(1, newUuid().toStdString());
        update.exec();
    }

    // Dereferences the version, so the caller must have checked that there is one.
    void setAppVersion() {
        SQLite::Statement update(db_, "UPDATE report_meta SET app_version = ?");
        update.bind(1, appVersion_->toStdString());
        update.exec();
    }

    // Tests for a difference and not for a newer version: going from "1.5.0" back to "1.4.0" wipes
    // the store just as the upgrade does. Errors are logged and swallowed, and the opening
    // continues with the old data.
    void resetIfAppUpgraded() {
        if (!appVersion_) {
            return;
        }
        try {
            std::optional<QString> stored;
            SQLite::Statement select(db_, "SELECT app_version FROM report_meta LIMIT 1");
            if (select.executeStep() && !select.getColumn(0).isNull()) {
                stored = QString::fromStdString(select.getColumn(0).getString());
            }
            // Ends the read before the tables may be dropped below, since the statement object
            // itself lives until the end of the block.
            select.reset();
            if (stored == appVersion_) {
                return;
            }
            if (!stored) {
                log().info(QStringLiteral("report.db.app_version.recorded version=") +
                           *appVersion_);
                setAppVersion();
                return;
            }
            log().warning(QStringLiteral("report.db.reset.on_app_upgrade from=%1 to=%2 — dropping "
                                         "all local data including any queued outbox rows")
                              .arg(*stored, *appVersion_));
            // One transaction, so a failed reset really leaves the store untouched
            // instead of half dropped.
            SqliteTransaction transaction(db_);
            wipeAndRecreate();
            setAppVersion();
            transaction.commit();
        } catch (const std::exception& error) {
            log().severe(QStringLiteral("report.db.app_version.check_fail reason=") +
                             reason(error) + QStringLiteral(" — leaving the store untouched"),
                         reason(error));
        }
    }

    // Both members are references, so an Opening must not outlive its arguments; openAndPrepare()
    // uses it as a temporary.
    SQLite::Database& db_;
    const std::optional<QString>& appVersion_;
};

bool isDamagedFile(const SQLite::Exception& error) {
    // The low byte of an extended result code is the primary one: 267, a special case of
    // SQLITE_CORRUPT, becomes 11 and is recognised too.
    const int code = error.getErrorCode() & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// Other connections to the same file (crash import, a second reader) briefly hold the
// write lock; wait for them instead of failing the write.
constexpr int busyTimeoutMs = 5000;

// Returns the connection only after the schema work has finished, so no job sees a half-prepared
// store. If that work throws, the unique_ptr closes the connection, and openConnection() can
// delete the file.
std::unique_ptr<SQLite::Database> openAndPrepare(const QString& path,
                                                 const std::optional<QString>& appVersion) {
    private_files::prepareDatabaseFile(path);
    auto db = std::make_unique<SQLite::Database>(
        path.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE, busyTimeoutMs);
    Opening(*db, appVersion).run();
    return db;
}

std::unique_ptr<SQLite::Database> openConnection(const AppDatabase::Location& location,
                                                 const std::optional<QString>& appVersion) {
    // An empty folder would put the store in the working directory.
    if (location.supportDir.isEmpty()) {
        throw std::runtime_error("the application support directory is unknown");
    }
    if (!private_files::makeFolder(location.supportDir)) {
        throw std::runtime_error(
            QStringLiteral("cannot create %1").arg(location.supportDir).toStdString());
    }
    const QString path = QDir(location.supportDir).filePath(QLatin1String(AppDatabase::fileName));
    deleteLegacyDocumentsDatabase(location.documentsDir, path);
    try {
        return openAndPrepare(path, appVersion);
    } catch (const SQLite::Exception& error) {
        // A lock that outlasts the timeout or a full disk says nothing about the content, so such
        // errors are passed on and the file is kept.
        if (!isDamagedFile(error)) {
            throw;
        }
        // Without this the library could never start again on this machine.
        log().severe(QStringLiteral("report.db.open.damaged path=") + path +
                         QStringLiteral(" reason=") + reason(error) +
                         QStringLiteral(" — deleting the file and creating an empty store"),
                     reason(error));
    }
    // Placed after the handler and not in a loop: a second failure goes to the caller instead of
    // deleting again.
    removeDatabaseFiles(path);
    return openAndPrepare(path, appVersion);
}

} // namespace

// Qt builds AppDataLocation from the application's organization and name, so these must be set
// before the call. Either path may come back empty; openConnection() then throws for the support
// folder but only logs for the documents folder.
AppDatabase::Location AppDatabase::Location::platform() {
    return {QStandardPaths::writableLocation(QStandardPaths::AppDataLocation),
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)};
}

// The function captures copies, so the worker's thread does not share these members with the
// caller's. It copies from the members because the parameters have already been moved from, which
// relies on worker_ being declared last.
AppDatabase::AppDatabase(std::optional<QString> currentAppVersion, Location location)
    : currentAppVersion_(std::move(currentAppVersion)), location_(std::move(location)),
      worker_([location = location_,
               version = currentAppVersion_] { return openConnection(location, version); },
              QStringLiteral("faultwick.db")) {
}

AppDatabase::~AppDatabase() = default;

// Must build the path just as openConnection() does; it neither creates nor checks the file.
QString AppDatabase::filePath() const {
    return QDir(location_.supportDir).filePath(QLatin1String(fileName));
}

} // namespace faultwick
