// The file cache over 10,000 entries (rows and files):
//   - a hit (row read, existence check, touch) in microseconds;
//   - the cap loop and the stale drain over all of them, on virtual time so the 100 ms
//     pauses take no time: their total work, and the longest stretch the UI thread was
//     held between two turns of its event loop.
#include "base_repositories/api/http_client.h"
#include "base_repositories/local_persistence/app_database.h"
#include "features/cache/data/datasources/cache_local_data_source.h"
#include "features/cache/data/datasources/file_cache_remote_data_source.h"
#include "features/cache/data/db/cache_entries_dao.h"
#include "features/cache/data/repositories/file_cache_repository_impl.h"
#include "features/cache/data/services/cache_deletion_worker.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <SQLiteCpp/Transaction.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kEntries = 10'000;

// Runs `task` to its end, advancing virtual time whenever nothing else is left to do, and
// measures the longest gap between two turns of the event loop.
template <class T> std::pair<qint64, qint64> drive(QCoro::Task<T> task, VirtualTimeSource& time) {
    TaskResult<T> result(std::move(task));
    QElapsedTimer total;
    total.start();
    QElapsedTimer gap;
    gap.start();
    qint64 longestGapUs = 0;
    while (!result.isDone()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        longestGapUs = std::max(longestGapUs, gap.nsecsElapsed() / 1000);
        gap.restart();
        if (time.pendingTimers() > 0 && !result.isDone()) {
            time.advanceToNextTimer();
        }
    }
    return {total.elapsed(), longestGapUs};
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    VirtualTimeSource time(QDateTime::currentDateTimeUtc());
    auto database = std::make_shared<AppDatabase>(
        openAppDatabaseConnectionAt(dir.filePath(QStringLiteral("app.sqlite"))));
    auto local = std::make_shared<CacheLocalDataSource>(database->cacheEntriesDao(), time,
                                                        dir.path(), QString());
    const QString folder = local->ensureCacheDir();
    auto client = std::make_shared<HttpClient>(HttpClient::Settings{}, time);
    auto worker = std::make_shared<CacheDeletionWorker>(local, time);
    auto repository = std::make_shared<FileCacheRepositoryImpl>(
        local, std::make_shared<FileCacheRemoteDataSource>(client), worker, time);

    // 10,000 entries of 100 KiB each by their rows (the files hold a few bytes), idle
    // for more than 90 days, 1,000 MB in all: twice the cap.
    const QDateTime old = time.now().addDays(-100);
    runTask(database->run([&](SQLite::Database& db) {
        SQLite::Transaction transaction(db);
        SQLite::Statement insert(db, "INSERT INTO cache_entries (cache_key, cache_value, "
                                     "size_bytes, cached_at, last_accessed) VALUES "
                                     "(?, ?, ?, ?, ?)");
        for (int i = 0; i < kEntries; ++i) {
            const QString key = QStringLiteral("https://cdn.test/f%1.png").arg(i);
            const QString path =
                QDir(folder).filePath(CacheLocalDataSource::hashUrl(key) + QStringLiteral(".png"));
            insert.bind(1, key.toStdString());
            insert.bind(2, path.toStdString());
            insert.bind(3, std::int64_t(104857));
            insert.bind(4, std::int64_t(old.toSecsSinceEpoch() + i));
            insert.bind(5, std::int64_t(old.toSecsSinceEpoch() + i));
            insert.exec();
            insert.reset();
        }
        transaction.commit();
        return 0;
    }),
            60'000);
    for (int i = 0; i < kEntries; ++i) {
        const QString key = QStringLiteral("https://cdn.test/f%1.png").arg(i);
        QFile file(QDir(folder).filePath(CacheLocalDataSource::hashUrl(key) + ".png"));
        file.open(QIODevice::WriteOnly);
        file.write("x");
    }

    // Hits: the entries are stale for a lookup, so bring a few back first.
    for (int i = 0; i < 100; ++i) {
        runTask(local->touch(QStringLiteral("https://cdn.test/f%1.png").arg(i)));
    }
    constexpr int kHits = 1000;
    auto lookups = [&repository]() -> QCoro::Task<void> {
        for (int i = 0; i < kHits; ++i) {
            auto lookup = repository->getFile(
                QStringLiteral("https://cdn.test/f%1.png?sig=%2").arg(i % 100).arg(i));
            co_await std::move(lookup);
        }
    };
    QElapsedTimer hits;
    hits.start();
    TaskResult<void> inARow(lookups());
    while (!inARow.isDone()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    const double hitUs = double(hits.nsecsElapsed()) / 1000.0 / kHits;
    // One hit at a time on an idle database (the previous hit's last-access write done).
    qint64 isolatedUs = 0;
    constexpr int kIsolated = 50;
    for (int i = 0; i < kIsolated; ++i) {
        runTask(database->run([](SQLite::Database&) { return 0; }));
        QElapsedTimer one;
        one.start();
        // Spun by hand: runTask polls every millisecond, which would be most of a hit.
        TaskResult<Result<QString>> hit(
            repository->getFile(QStringLiteral("https://cdn.test/f%1.png").arg(i)));
        while (!hit.isDone()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        isolatedUs += one.nsecsElapsed() / 1000;
    }

    const auto [capMs, capGapUs] = drive(worker->enforceCap(), time);
    const std::int64_t afterCap = *runTask(local->totalBytes());
    const auto [staleMs, staleGapUs] = drive(worker->drainStale(), time);
    const int left = int(runTask(database->cacheEntriesDao().findAll())->size());

    std::printf("entries: %d\n", kEntries);
    std::printf("hit: %.0f us on average over %d lookups in a row (each queues a last-access "
                "write); %lld us on average alone\n",
                hitUs, kHits, static_cast<long long>(isolatedUs / kIsolated));
    std::printf("cap loop: %lld ms of work, longest hold of the UI thread %lld us, %lld bytes "
                "left (cap %lld)\n",
                static_cast<long long>(capMs), static_cast<long long>(capGapUs),
                static_cast<long long>(afterCap),
                static_cast<long long>(CacheDeletionWorker::capBytes));
    std::printf("stale drain: %lld ms of work, longest hold of the UI thread %lld us, %d rows "
                "left\n",
                static_cast<long long>(staleMs), static_cast<long long>(staleGapUs), left);
    return 0;
}
