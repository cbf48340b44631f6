/*
 * Checks on real files that databases, the side files SQLite makes and whole folder trees end up
 * open to their owner only. The fixture sets a umask that would leave new files at 0644, so a 0600
 * result cannot come from the defaults. The tests lay out paths under TestDirs, go through
 * private_files or SqliteWorker::fileOpener, and read the permission bits back with modeOf.
 */
#include "framework/sqlite/private_files.h"
#include "framework/sqlite/sqlite_worker.h"

#include "test_dirs.h"

#include <QDir>
#include <QFile>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The permission bits of `path` itself (a link is not followed); -1 when missing.
int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    // The mask keeps the set-user-ID, set-group-ID and sticky bits beside the nine access bits, so
    // a comparison with 0700 or 0600 fails when one of those is set too.
    return static_cast<int>(info.st_mode & 07777);
}

// The mode is set by chmod after creation because the umask cuts creation modes: 0666 under 022
// would come out as 0644. A failed ASSERT returns from this helper only; the calling test goes on.
void writeWithMode(const QString& path, int mode) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("data");
    file.close();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

// The umask most systems start programs with, which leaves new files readable by all.
class PrivateFilesTest : public ::testing::Test {
protected:
    // The umask belongs to the whole process, so the old value is kept and put back for the tests
    // that follow.
    void SetUp() override { previous_ = ::umask(022); }
    void TearDown() override { ::umask(previous_); }

    TestDirs dirs;
    mode_t previous_ = 0;
};

TEST_F(PrivateFilesTest, ADatabaseAndTheFilesSqliteMakesBesideItAreOwnerOnly) {
    const QString folder = dirs.filePath(QStringLiteral("store/inner"));
    ASSERT_TRUE(private_files::makeFolder(folder));
    EXPECT_EQ(modeOf(dirs.filePath(QStringLiteral("store"))), 0700);
    EXPECT_EQ(modeOf(folder), 0700);

    const QString path = QDir(folder).filePath(QStringLiteral("app.sqlite"));
    auto db = SqliteWorker::fileOpener(path)();
    db->exec("PRAGMA journal_mode = WAL");
    db->exec("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('secret')");
    // The connection stays open: the log and the shared-memory index still exist.
    for (const char* suffix : {"", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(path + QLatin1String(suffix)), 0600) << suffix;
    }

    db.reset();
    // WAL mode is recorded in the database file itself, so the rollback journal is checked on a
    // second, new file.
    const QString journaled = QDir(folder).filePath(QStringLiteral("journaled.sqlite"));
    auto other = SqliteWorker::fileOpener(journaled)();
    other->exec("PRAGMA journal_mode = PERSIST");
    other->exec("CREATE TABLE t (v TEXT); INSERT INTO t VALUES ('secret')");
    // PERSIST keeps the rollback journal after the commit.
    EXPECT_EQ(modeOf(journaled + QStringLiteral("-journal")), 0600);
    EXPECT_EQ(modeOf(journaled), 0600);
}

TEST_F(PrivateFilesTest, FilesLeftReadableByEarlierVersionsAreClosed) {
    const QString root = dirs.filePath(QStringLiteral("app"));
    ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/cache/nested")));
    for (const char* folder : {"", "/cache", "/cache/nested"}) {
        ASSERT_EQ(::chmod(QFile::encodeName(root + QLatin1String(folder)).constData(), 0755), 0);
    }
    const QString database = root + QStringLiteral("/app.sqlite");
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        writeWithMode(database + QLatin1String(suffix), 0644);
    }
    writeWithMode(root + QStringLiteral("/cache/picture.png"), 0666);
    writeWithMode(root + QStringLiteral("/cache/nested/clip.m4a"), 0640);
    writeWithMode(root + QStringLiteral("/cache/own.bin"), 0600);
    // A link inside points out of the folder; what it points at is not this program's.
    const QString outside = dirs.filePath(QStringLiteral("outside.txt"));
    writeWithMode(outside, 0644);
    ASSERT_TRUE(QFile::link(outside, root + QStringLiteral("/cache/link")));

    // Checked before tightenTree runs, because that walk starts at the same root and would hide a
    // side file missed here.
    private_files::prepareDatabaseFile(database);
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
        EXPECT_EQ(modeOf(database + QLatin1String(suffix)), 0600) << suffix;
    }

    private_files::tightenTree(root);
    for (const char* folder : {"", "/cache", "/cache/nested"}) {
        EXPECT_EQ(modeOf(root + QLatin1String(folder)), 0700) << folder;
    }
    for (const char* file : {"/cache/picture.png", "/cache/nested/clip.m4a", "/cache/own.bin"}) {
        EXPECT_EQ(modeOf(root + QLatin1String(file)), 0600) << file;
    }
    // chmod follows links, so a walk that applied it to the link's path would have turned this
    // 0644 into 0600.
    EXPECT_EQ(modeOf(outside), 0644);
}

TEST_F(PrivateFilesTest, ALinkInPlaceOfTheDatabaseIsNotFollowed) {
    const QString target = dirs.filePath(QStringLiteral("elsewhere.sqlite"));
    const QString path = dirs.filePath(QStringLiteral("planted.sqlite"));
    // The target is never created, so the link dangles. Creating a file through it would make the
    // target appear, which is what the last check looks for.
    ASSERT_TRUE(QFile::link(target, path));

    private_files::prepareDatabaseFile(path);

    EXPECT_FALSE(QFile::exists(target));
}

} // namespace
