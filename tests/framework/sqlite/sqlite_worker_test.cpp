/*
 * Runs SqliteWorker and SqliteTransaction against real database files. A job passed to run()
 * executes off the UI thread with the worker's connection, and its result or exception travels
 * back to the coroutine that awaits it on the UI thread. The tests record values, threads and
 * openings on both sides and compare them once the jobs are done. The transaction tests check what
 * remains in the table after commits, exceptions and a competing connection.
 */
#include "framework/sqlite/sqlite_transaction.h"
#include "framework/sqlite/sqlite_worker.h"

#include "framework/async/coro.h"
#include "test_dirs.h"

#include <QCoreApplication>
#include <QThread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

namespace {

// A type of its own, so that catching it shows the exact exception type came through and not
// merely some runtime_error.
class CustomError : public std::runtime_error {
public:
    CustomError() : std::runtime_error("custom failure") {}
};

// Gives the task's result, or lets its exception through to the caller. An empty result means the
// task was still unfinished at the limit; it becomes an exception so that a stuck worker fails the
// test.
template <class T> auto await(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 10000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

class SqliteWorkerTest : public ::testing::Test {
protected:
    // A worker over a fresh file with a table `t(v INTEGER)`, counting its openings.
    std::unique_ptr<SqliteWorker> makeWorker() {
        // The opener captures the fixture, which must therefore outlive the worker; the tests keep
        // the worker in a local variable, so it goes first. IF NOT EXISTS lets the same file be
        // opened more than once.
        return std::make_unique<SqliteWorker>([this] {
            ++openings;
            auto db = SqliteWorker::fileOpener(dirs.filePath("worker.sqlite"))();
            db->exec("CREATE TABLE IF NOT EXISTS t (v INTEGER)");
            return db;
        });
    }

    // Rowids grow with each insert in these tests, so this order is the order of insertion.
    static std::vector<int> values(SQLite::Database& db) {
        SQLite::Statement select(db, "SELECT v FROM t ORDER BY rowid");
        std::vector<int> result;
        while (select.executeStep()) {
            result.push_back(select.getColumn(0).getInt());
        }
        return result;
    }

    TestDirs dirs;
    std::atomic<int> openings = 0;
};

// Where jobs ran (written by the worker thread only) and where their awaiters
// resumed (written by the UI thread only).
struct Threads {
    std::vector<QThread*> jobs;
    std::vector<QThread*> resumptions;
};

// The worker is held by reference and the two records by pointer, so all three must outlive the
// part of the coroutine that uses them. The code up to the co_await queues the job; the code after
// it runs only when the job has finished.
QCoro::Task<int> insertAndReport(SqliteWorker& worker, int value, std::vector<int>* resumed,
                                 Threads* threads) {
    const int rowid = co_await worker.run([value, threads](SQLite::Database& db) {
        threads->jobs.push_back(QThread::currentThread());
        SQLite::Statement insert(db, "INSERT INTO t (v) VALUES (?)");
        insert.bind(1, value);
        insert.exec();
        // Read in the same job as the insert, so no other job's insert on this connection can come
        // in between.
        return static_cast<int>(db.getLastInsertRowid());
    });
    threads->resumptions.push_back(QThread::currentThread());
    resumed->push_back(value);
    co_return rowid;
}

TEST_F(SqliteWorkerTest, JobsRunInCallOrderOffTheUiThreadAndResumeOnIt) {
    auto worker = makeWorker();
    std::vector<int> resumed;
    std::vector<TaskResult<int>> tasks;
    Threads threads;
    // QCoro tasks start running when called, so each pass queues its job before the next begins.
    // Keeping the results in a vector leaves all 40 tasks in flight together.
    for (int i = 0; i < 40; ++i) {
        tasks.emplace_back(insertAndReport(*worker, i, &resumed, &threads));
    }
    // Queued last, so by the time its result arrives the 40 inserts have run and their awaiters
    // have resumed. That makes the plain vectors ready to be read here.
    const auto stored = await(worker->run([](SQLite::Database& db) { return values(db); }));

    std::vector<int> expected(40);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(stored, expected);
    EXPECT_EQ(resumed, expected);
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(tasks[i].isDone());
        // Rowids in a fresh table start at 1, so value 0 got rowid 1 and value 39 got rowid 40.
        EXPECT_EQ(tasks[i].get(), i + 1);
    }
    QThread* ui = QCoreApplication::instance()->thread();
    ASSERT_EQ(threads.jobs.size(), 40u);
    EXPECT_NE(threads.jobs.front(), ui);
    // Counting the entries equal to the first one and getting 40 means that one thread ran all the
    // jobs.
    EXPECT_EQ(std::count(threads.jobs.begin(), threads.jobs.end(), threads.jobs.front()), 40);
    EXPECT_EQ(threads.resumptions, std::vector<QThread*>(40, ui));
    EXPECT_EQ(openings, 1);
}

TEST_F(SqliteWorkerTest, WhatAJobThrowsReachesTheAwaiterAndLaterJobsStillRun) {
    auto worker = makeWorker();
    // The return type is spelled out because a lambda that only throws would be deduced as
    // returning void.
    EXPECT_THROW(await(worker->run([](SQLite::Database&) -> int { throw CustomError(); })),
                 CustomError);
    try {
        await(worker->run([](SQLite::Database& db) { db.exec("INSERT INTO missing VALUES (1)"); }));
        ADD_FAILURE() << "no exception";
    } catch (const SQLite::Exception& error) {
        EXPECT_NE(std::string(error.what()).find("no such table: missing"), std::string::npos);
    }
    // Two jobs have failed by now; this one shows that neither the thread nor the connection was
    // lost with them.
    EXPECT_EQ(await(worker->run(
                  [](SQLite::Database& db) { return db.execAndGet("SELECT 41 + 1").getInt(); })),
              42);
}

TEST_F(SqliteWorkerTest, OpensAtTheFirstJobAndRetriesAfterAFailedOpening) {
    std::atomic<int> attempts = 0;
    SqliteWorker worker([&attempts, path = dirs.filePath("retry.sqlite")] {
        // Only the first attempt throws. The first job gets that error, the second job opens the
        // file on attempt 2, and the third reuses the connection, so the count ends at 2.
        if (++attempts == 1) {
            throw std::runtime_error("disk not ready");
        }
        return SqliteWorker::fileOpener(path)();
    });
    // Constructing the worker does not call the opener.
    EXPECT_EQ(attempts, 0);
    try {
        await(worker.run([](SQLite::Database&) {}));
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "disk not ready");
    }
    EXPECT_EQ(
        await(worker.run([](SQLite::Database& db) { return db.execAndGet("SELECT 7").getInt(); })),
        7);
    await(worker.run([](SQLite::Database&) {}));
    EXPECT_EQ(attempts, 2);
}

TEST_F(SqliteWorkerTest, CloseFinishesQueuedJobsAndResumesTheirAwaiters) {
    auto worker = makeWorker();
    std::vector<int> resumed;
    Threads threads;
    std::vector<TaskResult<int>> tasks;
    for (int i = 0; i < 10; ++i) {
        tasks.emplace_back(insertAndReport(*worker, i, &resumed, &threads));
    }
    // The event loop is not run between this call and the checks below, so close() itself must
    // finish the ten jobs and resume their awaiters before it returns.
    worker->close();

    for (auto& task : tasks) {
        EXPECT_TRUE(task.isDone());
        EXPECT_FALSE(task.hasFailed());
    }
    EXPECT_EQ(resumed.size(), 10u);
    // A job given after close() does not throw at the call: the returned task is already finished
    // and holds the error.
    TaskResult<void> late(worker->run([](SQLite::Database&) {}));
    ASSERT_TRUE(late.isDone());
    EXPECT_THROW(late.get(), SqliteWorkerClosedError);
    worker.reset();

    // Reads the file through a separate connection, so the ten rows are known to be stored and not
    // just visible to the worker's own connection.
    SQLite::Database db(dirs.filePath("worker.sqlite").toStdString());
    EXPECT_EQ(values(db).size(), 10u);
}

TEST_F(SqliteWorkerTest, DestroyingTheWorkerFromAResumedCoroutineIsSafe) {
    auto worker = makeWorker();
    std::vector<int> order;
    // Both coroutine lambdas are named locals because a coroutine reaches its captures through the
    // lambda object, which must stay alive until the coroutine ends.
    auto first = [&]() -> QCoro::Task<void> {
        co_await worker->run([](SQLite::Database&) {});
        order.push_back(1);
        // Destroys the worker while the second job's awaiter may still be waiting to resume. That
        // awaiter must be resumed all the same, or the wait below runs into its limit.
        worker.reset();
    };
    // The reference is used only to queue the job, before the worker can be gone; nothing after
    // the co_await touches it.
    auto second = [&](SqliteWorker& w) -> QCoro::Task<void> {
        co_await w.run([](SQLite::Database&) {});
        order.push_back(2);
    };
    TaskResult<void> a(first());
    TaskResult<void> b(second(*worker));
    ASSERT_TRUE(asyncdetail::spinEventLoopUntil([&] { return a.isDone() && b.isDone(); }, 10000));
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SqliteWorkerTest, ATransactionIsUndoneByAnExceptionAndNestsAsASavepoint) {
    auto worker = makeWorker();
    EXPECT_THROW(await(worker->runInTransaction([](SQLite::Database& db) {
                     db.exec("INSERT INTO t (v) VALUES (1)");
                     throw CustomError();
                 })),
                 CustomError);
    const auto stored = await(worker->runInTransaction([](SQLite::Database& db) {
        db.exec("INSERT INTO t (v) VALUES (2)");
        try {
            // The inner transaction undoes only its own insert of 3. The outer one keeps 2 and
            // goes on to a second nested transaction that adds 4, giving {2, 4}.
            SqliteTransaction::run(db, [](SQLite::Database& inner) {
                inner.exec("INSERT INTO t (v) VALUES (3)");
                throw CustomError();
            });
        } catch (const CustomError&) {
        }
        SqliteTransaction::run(
            db, [](SQLite::Database& inner) { inner.exec("INSERT INTO t (v) VALUES (4)"); });
        return values(db);
    }));
    EXPECT_EQ(stored, (std::vector<int>{2, 4}));
    // The first list was read inside the transaction; this one comes from a later job, so it shows
    // what was committed.
    EXPECT_EQ(await(worker->run([](SQLite::Database& db) { return values(db); })),
              (std::vector<int>{2, 4}));
}

// Two connections to one WAL file, as the error-report store has (its own and a crash
// import or a reader). A transaction that reads before it writes must not lose its
// write to another connection's commit in between.
TEST_F(SqliteWorkerTest, ATransactionHoldsTheWriteLockFromItsStart) {
    const std::string path = dirs.filePath("shared.sqlite").toStdString();
    SQLite::Database mine(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    mine.exec("PRAGMA journal_mode = WAL");
    mine.exec("CREATE TABLE t (v INTEGER)");
    SQLite::Database other(path, SQLite::OPEN_READWRITE);

    // The lock must be taken here and not at the first write. If the read below merely began a
    // snapshot, the other connection could commit, and SQLite would then refuse this connection's
    // insert because its snapshot is out of date.
    SqliteTransaction transaction(mine);
    EXPECT_EQ(values(mine), std::vector<int>{});
    // The other connection cannot slip a write in (no busy wait: it fails at once).
    EXPECT_THROW(other.exec("INSERT INTO t (v) VALUES (1)"), SQLite::Exception);
    mine.exec("INSERT INTO t (v) VALUES (2)");
    transaction.commit();

    // The commit released the lock, so the same kind of insert that failed above now succeeds.
    other.exec("INSERT INTO t (v) VALUES (3)");
    EXPECT_EQ(values(other), (std::vector<int>{2, 3}));
}

TEST_F(SqliteWorkerTest, JobsAndResultsMayBeMoveOnly) {
    auto worker = makeWorker();
    auto owned = std::make_unique<int>(5);
    // The captured unique_ptr makes this lambda impossible to copy, so the worker cannot store
    // jobs in a std::function, which needs copyable callables.
    auto result = await(worker->run([owned = std::move(owned)](SQLite::Database&) {
        return std::make_unique<int>(*owned * 2);
    }));
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, 10);
    // The other direction: with the result type named, a ready-made std::function is accepted as a
    // job as well.
    EXPECT_EQ(await(worker->run<int>(std::function<int(SQLite::Database&)>(
                  [](SQLite::Database& db) { return db.execAndGet("SELECT 3").getInt(); }))),
              3);
}

} // namespace
