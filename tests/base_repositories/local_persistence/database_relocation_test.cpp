/*
 * Runs the move of the SQLite database out of a legacy directory against real files in temporary
 * directories. The fixture fills an Environment with callbacks that return its two directories and
 * collect reported exceptions; a test arranges files, calls into the relocation code, then
 * compares listings, contents, reports and log lines. The directory returned by
 * resolveDatabaseDirectory tells which database will be used: the current one after a move or when
 * there is nothing to move, the legacy one after a failed attempt. The last test goes without the
 * fixture and reaches the same move through an AppDatabase connection.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/database_relocation.h"
#include "shared/data_directories.h"

#include "dev_log_capture.h"
#include "framework/async/coro.h"
#include "test_dirs.h"

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace relocation = database_relocation_detail;

const QString mainName = QStringLiteral("app_database.sqlite");

// ASSERT_TRUE needs a function returning void, and on failure it leaves only this helper: the
// calling test carries on with the failure recorded.
void writeRelocationFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

// The marker keeps an absent file distinct from an empty one, so comparing contents before and
// after also catches a file that appeared or vanished.
QByteArray readRelocationFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// A folder in place of a file: deleting it as a file fails.
void blockWithFolder(const QString& path) {
    QDir().mkpath(path);
    // The entry keeps the folder non-empty, so removing it as an empty directory fails too.
    writeRelocationFile(path + QStringLiteral("/inside"), "x");
}

// The pointer must not be null. An exception not derived from std::exception passes through to the
// calling test.
std::string messageOf(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

class DatabaseRelocationTest : public ::testing::Test {
public:
    DatabaseRelocationTest() {
        QDir().mkpath(current_);
        QDir().mkpath(legacy_);
        // The callbacks capture this and read the members when called, so a test can replace one
        // of them after construction.
        environment_.currentDirectory = [this] { return current_; };
        environment_.legacyDirectory = [this]() -> std::optional<QString> { return legacy_; };
        environment_.report = [this](std::exception_ptr error) { reports_.push_back(error); };
    }

    // The suffix goes after the full file name: "-wal" gives app_database.sqlite-wal, the name
    // SQLite itself uses for the log.
    QString inCurrent(const QString& suffix = {}) const {
        return QDir(current_).filePath(mainName + suffix);
    }
    QString inLegacy(const QString& suffix = {}) const {
        return QDir(legacy_).filePath(mainName + suffix);
    }
    // Folders are listed too, so one standing in for a file shows up, and sorting by name lets the
    // result be compared with a literal list.
    QStringList filesIn(const QString& directory) const {
        return QDir(directory).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot,
                                         QDir::Name);
    }

    // Must stay declared before current_ and legacy_, whose initialisers call it.
    TestDirs dirs_;
    QString current_ = dirs_.filePath(QStringLiteral("support/app"));
    QString legacy_ = dirs_.filePath(QStringLiteral("documents"));
    relocation::Environment environment_;
    std::vector<std::exception_ptr> reports_;
    DevLogCapture log_;
};

// In each case the current directory must be returned and both directories left as they were, with
// nothing reported.
TEST_F(DatabaseRelocationTest, NothingToMoveOpensTheSupportDirectory) {
    struct Case {
        const char* name;
        std::function<void(DatabaseRelocationTest&)> arrange;
    };
    const std::vector<Case> cases{
        {"no legacy file", [](DatabaseRelocationTest&) {}},
        {"no legacy directory",
         [](DatabaseRelocationTest& t) {
             // The legacy file exists here, but without a directory from the environment it must
             // stay where it is.
             t.environment_.legacyDirectory = []() -> std::optional<QString> { return {}; };
             writeRelocationFile(t.inLegacy(), "legacy");
         }},
        {"both present",
         [](DatabaseRelocationTest& t) {
             // A main file in the current directory wins, and the legacy log must not end up
             // beside it, since it belongs to another database.
             writeRelocationFile(t.inCurrent(), "current");
             writeRelocationFile(t.inLegacy(), "legacy");
             writeRelocationFile(t.inLegacy("-wal"), "legacy wal");
         }},
        {"same directory",
         [](DatabaseRelocationTest& t) {
             const QString current = t.current_;
             // Another spelling of the same place: support/app/../app/. is support/app, though the
             // two strings differ.
             t.environment_.legacyDirectory = [current]() -> std::optional<QString> {
                 return current + QStringLiteral("/../app/.");
             };
             writeRelocationFile(t.inCurrent(), "current");
             writeRelocationFile(t.inCurrent("-wal"), "current wal");
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture object, so the folders and the legacy callback are reset for
        // each. Reports and log lines pile up and are checked once after the loop.
        QDir(current_).removeRecursively();
        QDir(legacy_).removeRecursively();
        QDir().mkpath(current_);
        QDir().mkpath(legacy_);
        environment_.legacyDirectory = [this]() -> std::optional<QString> { return legacy_; };
        c.arrange(*this);
        const QStringList currentBefore = filesIn(current_);
        const QStringList legacyBefore = filesIn(legacy_);
        const QByteArray currentMain = readRelocationFile(inCurrent());

        EXPECT_EQ(relocation::resolveDatabaseDirectory(environment_), current_);
        EXPECT_EQ(filesIn(current_), currentBefore);
        EXPECT_EQ(filesIn(legacy_), legacyBefore);
        EXPECT_EQ(readRelocationFile(inCurrent()), currentMain);
    }
    EXPECT_TRUE(reports_.empty());
    EXPECT_FALSE(log_.lines.join("\n").contains("moved"));
}

TEST_F(DatabaseRelocationTest, MovesTheDatabaseWithItsLogAndDropsTheSharedMemoryFile) {
    {
        // A real database whose last commit lives only in its write-ahead log.
        SQLite::Database legacy(inLegacy().toStdString(),
                                SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        legacy.exec("PRAGMA journal_mode = WAL");
        // Without automatic checkpoints the table and its row stay in the log while the connection
        // is open.
        legacy.exec("PRAGMA wal_autocheckpoint = 0");
        legacy.exec("CREATE TABLE kept (v TEXT)");
        legacy.exec("INSERT INTO kept VALUES ('in the log')");
        // Copy the files while the connection still holds them, as a crash would leave them.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            // Closing the last connection writes the log back into the main file and deletes it,
            // so the copies must exist before this block ends.
            QFile::copy(inLegacy(suffix), inLegacy(suffix) + ".snapshot");
        }
    }
    for (const char* suffix : {"", "-wal", "-shm"}) {
        // QFile::rename does not overwrite, so whatever the closed connection left has to go
        // first.
        QFile::remove(inLegacy(suffix));
        QFile::rename(inLegacy(suffix) + ".snapshot", inLegacy(suffix));
    }
    // Without a log the rest of the test would prove nothing about moving it.
    ASSERT_TRUE(QFileInfo::exists(inLegacy("-wal")));
    writeRelocationFile(inCurrent("-wal.relocating"), "stale copy");

    EXPECT_EQ(relocation::resolveDatabaseDirectory(environment_), current_);

    // Listed before the database is opened below, because opening it in WAL mode can create a new
    // shared memory file.
    EXPECT_EQ(filesIn(current_), QStringList({mainName, mainName + "-wal"}));
    EXPECT_TRUE(filesIn(legacy_).isEmpty());
    SQLite::Database moved(inCurrent().toStdString(), SQLite::OPEN_READONLY);
    // The row can be read only if the log arrived next to the main file under the matching name.
    EXPECT_EQ(moved.execAndGet("SELECT v FROM kept").getString(), "in the log");
    EXPECT_TRUE(log_.lines.contains("DatabaseRelocation: database moved to " + current_));
    EXPECT_TRUE(reports_.empty());
}

TEST_F(DatabaseRelocationTest, LogAppearingDuringTheCopyAbandonsTheMove) {
    writeRelocationFile(inLegacy(), "legacy main");
    writeRelocationFile(inCurrent("-shm"), "stray");
    // The legacy database has no log when copying starts; this hook creates one afterwards, as a
    // second running instance would.
    environment_.afterCopy = [this] { writeRelocationFile(inLegacy("-wal"), "late writer"); };

    EXPECT_EQ(relocation::resolveDatabaseDirectory(environment_), legacy_);

    // Both the finished copies and the stray file that was there beforehand are gone.
    EXPECT_TRUE(filesIn(current_).isEmpty()) << filesIn(current_).join(", ").toStdString();
    EXPECT_EQ(readRelocationFile(inLegacy()), "legacy main");
    EXPECT_EQ(readRelocationFile(inLegacy("-wal")), "late writer");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(messageOf(reports_[0]), ("legacy database changed during copy — another app "
                                       "instance is writing to " +
                                       legacy_)
                                          .toStdString());
    EXPECT_TRUE(log_.lines.contains(
        "DatabaseRelocation: relocation failed — opening legacy database at " + legacy_));
}

TEST_F(DatabaseRelocationTest, LeftoversThatCannotBeRemovedAreLoggedAndLegacyIsStillUsed) {
    writeRelocationFile(inLegacy(), "legacy main");
    blockWithFolder(inCurrent("-wal"));

    EXPECT_EQ(relocation::resolveDatabaseDirectory(environment_), legacy_);

    // A main file left here would be preferred on the next start, as in the "both present" case,
    // and hide the legacy data.
    EXPECT_FALSE(QFileInfo::exists(inCurrent()));
    EXPECT_EQ(readRelocationFile(inLegacy()), "legacy main");
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(
        log_.lines.contains("DatabaseRelocation: failed to clear copy leftovers in " + current_));
}

TEST_F(DatabaseRelocationTest, LeftoverCleanupNeverTouchesTheMainFile) {
    writeRelocationFile(inCurrent(), "main");
    for (const char* suffix : {"-wal", "-shm", ".relocating", "-wal.relocating"}) {
        writeRelocationFile(inCurrent(suffix), "leftover");
    }

    relocation::deleteCopyLeftovers(current_);

    EXPECT_EQ(filesIn(current_), QStringList({mainName}));
    EXPECT_EQ(readRelocationFile(inCurrent()), "main");
}

TEST_F(DatabaseRelocationTest, LegacyDeletionStopsAtTheFirstFailure) {
    blockWithFolder(inLegacy("-wal"));
    writeRelocationFile(inLegacy("-shm"), "shm");
    writeRelocationFile(inLegacy(), "main");

    relocation::deleteLegacyDatabase(legacy_, environment_.report);

    // Both survivors show that the log is tried before them, so a failure leaves the main file in
    // place.
    EXPECT_TRUE(QFileInfo::exists(inLegacy("-shm")));
    EXPECT_TRUE(QFileInfo::exists(inLegacy()));
    EXPECT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(
        log_.lines.contains("DatabaseRelocation: failed to delete legacy " + inLegacy("-wal")));
}

TEST_F(DatabaseRelocationTest, StampSeesSizeTimeAndPresence) {
    const QStringList files{inLegacy(), inLegacy("-wal")};
    writeRelocationFile(inLegacy(), "abc");
    const QString first = relocation::fileStamp(files);
    EXPECT_EQ(relocation::fileStamp(files), first);

    // An empty log must still count as different from no log.
    writeRelocationFile(inLegacy("-wal"), "");
    EXPECT_NE(relocation::fileStamp(files), first);

    QFile::remove(inLegacy("-wal"));
    // Back to the first value: the stamp depends on the present state of the files, not on what
    // happened in between.
    EXPECT_EQ(relocation::fileStamp(files), first);

    // Same size, other modification time.
    QFile main(inLegacy());
    // ReadWrite does not truncate, so the size stays at three bytes and only the time changes.
    ASSERT_TRUE(main.open(QIODevice::ReadWrite));
    // One millisecond is enough to change the stamp, so times must not be rounded to seconds in
    // it.
    ASSERT_TRUE(main.setFileTime(main.fileTime(QFileDevice::FileModificationTime).addMSecs(1),
                                 QFileDevice::FileModificationTime));
    main.close();
    EXPECT_NE(relocation::fileStamp(files), first);
}

TEST(AppDatabaseConnectionTest, FirstStatementMovesTheLegacyDatabaseBeforeOpening) {
    TestDirs dirs;
    const QString legacy = QDir(legacyAppDataDirectory()).filePath(mainName);
    {
        QDir().mkpath(QFileInfo(legacy).absolutePath());
        // The block closes this connection before the move begins.
        SQLite::Database db(legacy.toStdString(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        db.exec("CREATE TABLE cached_notes (note_id TEXT NOT NULL, company_id TEXT NOT NULL, "
                "created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, raw_json TEXT NOT "
                "NULL, cached_at INTEGER NOT NULL, PRIMARY KEY (note_id, company_id))");
        db.exec("INSERT INTO cached_notes VALUES ('n1', 'c1', 1, 1, '{}', 1)");
        db.exec("PRAGMA user_version = 26");
    }
    DevLogCapture log;

    AppDatabase database(openAppDatabaseConnection());
    auto count = database.run([](SQLite::Database& db) {
        return db.execAndGet("SELECT count(*) FROM cached_notes").getInt();
    });
    const auto rows = runTask(std::move(count), 10000);

    ASSERT_TRUE(rows.has_value());
    // One row proves that the legacy content was opened, not a newly created empty database.
    EXPECT_EQ(*rows, 1);
    EXPECT_FALSE(QFileInfo::exists(legacy));
    EXPECT_TRUE(QFileInfo::exists(QDir(appDataDirectory()).filePath(mainName)));
    EXPECT_TRUE(log.lines.contains("DatabaseRelocation: database moved to " + appDataDirectory()));
}

} // namespace
