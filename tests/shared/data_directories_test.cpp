/*
 * Checks that the folders and files the application creates can be reached by their owner alone:
 * folders at 0700, files at 0600. Helpers walk the data, config, cache and temporary folders and
 * list each entry whose mode differs, so an empty list means success. Every test creates its
 * TestDirs before asking for a path, since the paths are expected to lie under its folders. Two
 * tests also force a loose umask first, so that tight modes must come from the application's code
 * and not from the shell that started the run.
 */
#include "shared/data_directories.h"

#include "base_repositories/local_persistence/app_database.h"
#include "utils/shared_pref_utils.h"

#include "db/app_database.h"

#include "framework/async/coro.h"
#include "framework/sqlite/sqlite_worker.h"
#include "test_dirs.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// The umask most systems start programs with, which leaves new files readable by all.
class Umask022 {
public:
    // umask() returns the mask it replaces, so one call both sets 022 and yields the value the
    // destructor puts back. The mask belongs to the whole process; left in place, it would carry
    // over into later tests.
    Umask022() : previous_(::umask(022)) {}
    ~Umask022() { ::umask(previous_); }

private:
    mode_t previous_;
};

// Uses lstat, so a symbolic link gives its own mode and not its target's. A failed call gives -1,
// which equals no real mode and so counts as a mismatch. The mask drops the file type but keeps
// the setuid, setgid and sticky bits, so 01700 does not pass for 0700.
int modeOf(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        return -1;
    }
    return static_cast<int>(info.st_mode & 07777);
}

QStringList appFolders() {
    QStringList folders;
    for (const auto location : {QStandardPaths::AppDataLocation, QStandardPaths::AppConfigLocation,
                                QStandardPaths::CacheLocation}) {
        const QString path = QStandardPaths::writableLocation(location);
        // A location nothing has written to yet is skipped; a missing folder would otherwise be
        // reported as a mismatch.
        if (QFileInfo(path).isDir()) {
            folders.append(path);
        }
    }
    // Added without the folder check, so an empty path, which is how a refusal looks, ends up in
    // the list of bad entries instead of being passed over.
    folders.append(appTemporaryDirectory());
    return folders;
}

// Every folder and file under the application's folders that others could reach, with its mode.
QStringList openToOthers() {
    QStringList open;
    for (const QString& root : appFolders()) {
        if (modeOf(root) != 0700) {
            open.append(QStringLiteral("%1 %2").arg(modeOf(root), 0, 8).arg(root));
        }
        // Hidden entries have to be asked for, or dot files would escape the check.
        QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const int expected = QFileInfo(path).isDir() ? 0700 : 0600;
            if (modeOf(path) != expected) {
                open.append(QStringLiteral("%1 %2").arg(modeOf(path), 0, 8).arg(path));
            }
        }
    }
    return open;
}

void writeWithMode(const QString& path, int mode) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("data");
    file.close();
    // The mode is set by chmod because one given at creation is cut by the umask: under 022, 0666
    // would become 0644.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)), 0);
}

} // namespace

TEST(DataDirectories, AppDataIsCreatedInTheUsersDataFolderLegacyIsTheirDocuments) {
    TestDirs dirs;
    const QString appData = appDataDirectory();
    // The added slash makes the match end at a folder name, so a sibling folder whose name merely
    // starts the same does not count.
    EXPECT_TRUE(appData.startsWith(dirs.data() + QLatin1Char('/'))) << appData.toStdString();
    EXPECT_TRUE(QDir(appData).exists());

    const QString legacy = legacyAppDataDirectory();
    EXPECT_TRUE(legacy.startsWith(dirs.home() + QLatin1Char('/'))) << legacy.toStdString();
    EXPECT_NE(legacy, appData);
}

TEST(DataDirectories, TemporaryFolderIsPrivateAndRefusedWhenSomeoneElsePlantedALink) {
    TestDirs dirs;
    const QString temp = appTemporaryDirectory();
    ASSERT_FALSE(temp.isEmpty());
    EXPECT_TRUE(temp.startsWith(dirs.temp() + QLatin1Char('/'))) << temp.toStdString();
    const QFileInfo info(temp);
    EXPECT_TRUE(info.isDir());
    EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                    QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
              QFile::Permissions());
    EXPECT_EQ(appTemporaryDirectory(), temp);

    // A link planted under the folder's name is never followed.
    ASSERT_TRUE(QDir(temp).removeRecursively());
    const QString elsewhere = dirs.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The link can take this name only because the folder was removed above. Its target exists, so
    // the refusal cannot be put down to a broken link.
    ASSERT_TRUE(QFile::link(elsewhere, temp));
    EXPECT_TRUE(appTemporaryDirectory().isEmpty());
}

TEST(DataDirectories, WhatASessionWritesIsReadableByTheUserAloneWhateverTheUmask) {
    Umask022 umask;
    TestDirs dirs;
    ASSERT_FALSE(appDataDirectory().isEmpty());

    // The real database, opened where the program opens it, with a write in it.
    std::unique_ptr<SqliteWorker> database = openAppDatabaseConnection();
    ASSERT_TRUE(runTask(database->run([](SQLite::Database& db) {
        db.exec("CREATE TABLE probe (v TEXT); INSERT INTO probe VALUES ('secret')");
        return true;
    })));
    // The error reporter's store, in WAL mode: its log and index stay while it is open.
    faultwick::AppDatabase reports(QStringLiteral("1.0.0"));
    ASSERT_TRUE(runTask(reports.run([](SQLite::Database& db) {
        db.exec("CREATE TABLE probe (v TEXT); INSERT INTO probe VALUES ('secret')");
        return true;
    })));
    SharedPrefUtils prefs(SharedPrefUtils::defaultFilePath());
    ASSERT_TRUE(runTask(prefs.init()).has_value());
    ASSERT_EQ(runTask(prefs.saveString(QStringLiteral("k"), QStringLiteral("v"))), true);

    const QString data = appDataDirectory();
    // A file that was never written cannot appear among the open ones, so its existence is checked
    // first; otherwise the next check could pass on an empty folder.
    for (const char* file : {"app_database.sqlite", "faultwick.sqlite", "faultwick.sqlite-wal"}) {
        EXPECT_TRUE(QFileInfo::exists(QDir(data).filePath(QLatin1String(file)))) << file;
    }
    // Has to run before the databases are closed: SQLite normally deletes the WAL file when the
    // last connection closes, and its mode would go unchecked.
    EXPECT_EQ(openToOthers(), QStringList());
    database->close();
    reports.close();
}

TEST(DataDirectories, StartClosesFilesAndFoldersEarlierVersionsLeftReadable) {
    Umask022 umask;
    TestDirs dirs;
    // The paths are taken from QStandardPaths directly, so that writeWithMode creates the folders
    // with ordinary modes before the application's own code touches them.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    const QString config = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    writeWithMode(data + QStringLiteral("/app_database.sqlite"), 0644);
    writeWithMode(data + QStringLiteral("/faultwick.sqlite-wal"), 0644);
    writeWithMode(data + QStringLiteral("/file_cache/3f2a.pdf"), 0644);
    writeWithMode(data + QStringLiteral("/faultwick_crashes/1.crash"), 0666);
    writeWithMode(cache + QStringLiteral("/noti_images/a.png"), 0644);
    writeWithMode(config + QStringLiteral("/shared_preferences.json"), 0644);
    writeWithMode(appTemporaryDirectory() + QStringLiteral("/picked_1.png"), 0644);
    for (const QString& folder : {data, data + QStringLiteral("/file_cache"), cache, config}) {
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    // Proves that the setup really left something open; without it, the empty list at the end
    // would say nothing about closeAppFoldersToOthers().
    ASSERT_FALSE(openToOthers().isEmpty());

    closeAppFoldersToOthers();

    EXPECT_EQ(openToOthers(), QStringList());
}
