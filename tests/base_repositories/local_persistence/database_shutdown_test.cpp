#include "test_dirs.h"
#include "test_env_path.h"

#include <QProcess>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <exception>

#include <sys/resource.h>

namespace {

// One number the statement reads from the file; -1 when it cannot.
int readNumber(const QString& file, const char* sql) {
    try {
        SQLite::Database db(file.toStdString());
        return db.execAndGet(sql).getInt();
    } catch (const std::exception&) {
        return -1;
    }
}

// The program's shutdown with database work still queued (database_shutdown_child.cpp): it
// ends by itself, the queued work lands, even work that hands part of itself to the thread
// pool, and what comes after the application object is refused.
TEST(DatabaseShutdownTest, QueuedWorkLandsAndLaterWorkIsRefused) {
    for (const char* mode : {"kept", "destroyed"}) {
        SCOPED_TRACE(mode);
        TestDirs dirs;
        const QString file = dirs.filePath("app.sqlite");
        QProcess child;
        child.setProgram(testEnvPath("DATABASE_SHUTDOWN_CHILD_PATH"));
        child.setArguments({file, QString::fromLatin1(mode)});
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.setChildProcessModifier([] {
            const rlimit noCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &noCore);
        });
        child.start();
        if (!child.waitForFinished(60000)) {
            child.kill();
            child.waitForFinished(5000);
            ADD_FAILURE() << "the program did not end";
            continue;
        }
        EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(child.exitCode(), 0);
        EXPECT_EQ(child.readAllStandardOutput(), QByteArray("late job refused\n"));

        EXPECT_EQ(
            readNumber(file, "SELECT count(*) FROM cached_llm_messages WHERE session_id = 's1'"),
            300);
        EXPECT_EQ(readNumber(file, "SELECT total FROM pooled"), 4000);
    }
}

} // namespace
