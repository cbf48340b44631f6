/*
 * Tests the file cache from URL keys up to whole lookups, with a real SQLite database and real
 * folders in a test directory but a fake HTTP backend and a hand-driven clock. A lookup goes
 * through the repository to the local rows and files and, on a miss, to the remote source; the
 * deletion worker later removes what is stale or above the size cap. Timers stand still until a
 * test advances the clock, so a test first spins until a timer is pending or the work is done and
 * then advances it. Rebuilding the objects over the same database and folders acts as a restart.
 */
#include "base_repositories/api/http_client.h"
#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_values.h"
#include "features/cache/data/datasources/cache_local_data_source.h"
#include "features/cache/data/datasources/file_cache_remote_data_source.h"
#include "features/cache/data/db/cache_entries_dao.h"
#include "features/cache/data/repositories/file_cache_repository_impl.h"
#include "features/cache/data/services/cache_deletion_worker.h"
#include "features/cache/domain/canonical_cache_url.h"
#include "result_data.h"

#include "api_harness.h"
#include "dev_log_capture.h"
#include "fake_http_responder.h"
#include "test_dirs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>

#include <gtest/gtest.h>

namespace {

// The default content is 6 bytes long, the size that many of the rows below record.
void writeCacheFile(const QString& path, const QByteArray& bytes = "cached") {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

TEST(CacheUrls, KeysDropWhatDoesNotNameTheFile) {
    struct Case {
        QString url;
        QString key;
        QString extension;
    };
    // The key loses the query, the fragment, the user details and a port that is the scheme's
    // default, but keeps the path's case, its escapes and any other port. The extension is the
    // lower-cased part after the last dot of the last segment: f.tar.gz gives .gz, while a
    // trailing dot or a dot in a folder name gives nothing.
    const Case cases[] = {
        {"https://cdn.test/a/B.JPG?sig=1#x", "https://cdn.test/a/B.JPG", ".jpg"},
        {"https://user:pw@cdn.test/a/b.png", "https://cdn.test/a/b.png", ".png"},
        {"https://cdn.test:443/f", "https://cdn.test/f", ""},
        {"http://cdn.test:80/f.", "http://cdn.test/f.", ""},
        {"https://cdn.test:8443/f.tar.gz", "https://cdn.test:8443/f.tar.gz", ".gz"},
        {"http://127.0.0.1:5000/dev-files/1/a%20b.pdf",
         "http://127.0.0.1:5000/dev-files/1/a%20b.pdf", ".pdf"},
        {"https://cdn.test/dir.v2/file", "https://cdn.test/dir.v2/file", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        EXPECT_EQ(canonicalCacheUrl(c.url), c.key);
        EXPECT_EQ(extensionFromUrl(c.url), c.extension);
    }
    // The bracket of the IPv6 host is not closed, so there is no valid URL to make a key from.
    EXPECT_THROW(canonicalCacheUrl(QStringLiteral("http://[::1")), CacheUrlFormatError);
    EXPECT_EQ(CacheLocalDataSource::hashUrl(QStringLiteral("x")).size(), 32);
}

class FileCache : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dirs.isValid());
        // The legacy cleanup runs once per process and tests share a process, so without this
        // reset an earlier test could have used it up.
        CacheLocalDataSource::resetLegacyCleanupForTests();
        // Opened once per test and kept through rebuild(), which is what lets rows survive a
        // restart.
        database = std::make_shared<AppDatabase>(
            openAppDatabaseConnectionAt(dirs.filePath(QStringLiteral("app.sqlite"))));
        dataDir = dirs.filePath(QStringLiteral("appdata"));
        legacyDir = dirs.filePath(QStringLiteral("documents"));
        rebuild();
    }
    // A fresh cache over the same database and folders (a restart).
    void rebuild() {
        // The order matters: the worker takes the new local source, and the repository takes all
        // three. Leaving one out would mix objects from before and after the restart.
        HttpClient::Settings settings;
        // Both limits run far beyond the 7500 ms that the four retry waits add up to.
        settings.connectTimeoutMs = 60000;
        settings.receiveTimeoutMs = 60000;
        client = std::make_shared<HttpClient>(settings, api.time);
        local = std::make_shared<CacheLocalDataSource>(database->cacheEntriesDao(), api.time,
                                                       dataDir, legacyDir);
        // The callback returns its bound unchanged, so the retry waits are fixed and the retry
        // test can name them.
        remote = std::make_shared<FileCacheRemoteDataSource>(client,
                                                             [](std::int64_t max) { return max; });
        worker = std::make_shared<CacheDeletionWorker>(local, api.time);
        repository = std::make_shared<FileCacheRepositoryImpl>(local, remote, worker, api.time);
    }
    // Returns a running lookup without waiting for it, so a test can have several under way at
    // once.
    std::unique_ptr<TaskResult<Result<QString>>> lookup(const QString& url) {
        return std::make_unique<TaskResult<Result<QString>>>(repository->getFile(url));
    }
    Result<QString> lookupNow(const QString& url) {
        auto result = lookup(url);
        // An ASSERT cannot be used in a function that returns a value, so a lookup that does not
        // finish is recorded as a failure here.
        EXPECT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
        return result->get();
    }
    // Built from dataDir on each call, so it follows a test that points the cache elsewhere.
    QString cacheDir() const { return dataDir + QStringLiteral("/file_cache"); }
    // Adds a row without creating its file and uses the one time for both timestamps. Tests use
    // this to set up rows that disagree with the disk.
    std::int64_t insert(const QString& key, const QString& path, std::int64_t size,
                        const QDateTime& lastAccessed) {
        return *runTask(
            database->cacheEntriesDao().insertRow(key, path, size, lastAccessed, lastAccessed));
    }
    int rowCount() { return int(runTask(database->cacheEntriesDao().findAll())->size()); }

    // Members are destroyed in reverse order, so the repository, the sources and the database go
    // before the folders their files are in.
    TestDirs dirs;
    ApiHarness api;
    std::shared_ptr<AppDatabase> database;
    QString dataDir;
    QString legacyDir;
    std::shared_ptr<HttpClient> client;
    std::shared_ptr<CacheLocalDataSource> local;
    std::shared_ptr<FileCacheRemoteDataSource> remote;
    std::shared_ptr<CacheDeletionWorker> worker;
    std::shared_ptr<FileCacheRepositoryImpl> repository;
};

TEST_F(FileCache, AddressesDifferingInQueryShareOneDownloadAndARestartNeedsNone) {
    int requests = 0;
    api.backend.onDeferred("GET", QStringLiteral("/img/photo.JPG"),
                           [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                               ++requests;
                               // Downloads go out without the API's credentials.
                               EXPECT_TRUE(request.header("Authorization").isEmpty());
                               EXPECT_TRUE(request.header("X-API-KEY").isEmpty());
                               responder->send(FakeHttpReply::bytes(200, "jpeg-bytes"));
                           });
    // Both start before either is answered. Their keys are equal once the query is dropped, so the
    // second joins the download of the first.
    auto first = lookup(api.url(QStringLiteral("/img/photo.JPG?sig=a")));
    auto second = lookup(api.url(QStringLiteral("/img/photo.JPG?sig=b")));
    ASSERT_TRUE(spinUntil([&] { return first->isDone() && second->isDone(); }));
    ASSERT_TRUE(first->get().isSuccess());
    EXPECT_EQ(dataCopy(first->get()), dataCopy(second->get()));
    EXPECT_EQ(requests, 1);
    const QString path = *first->get().data();
    EXPECT_TRUE(path.endsWith(QStringLiteral(".jpg")));
    EXPECT_EQ(QFileInfo(path).absolutePath(), cacheDir());
    // The temporary name must be gone once the file is complete.
    EXPECT_FALSE(QFile::exists(path + QStringLiteral(".part")));

    // Moves the clock so that the last use recorded by the next lookup differs from the time of
    // the download.
    api.time.advance(60'000);
    rebuild();
    const Result<QString> again = lookupNow(api.url(QStringLiteral("/img/photo.JPG?sig=c")));
    EXPECT_EQ(dataCopy(again), std::optional<QString>(path));
    EXPECT_EQ(requests, 1);
    auto row = runTask(database->cacheEntriesDao().findByKey(
        canonicalCacheUrl(api.url(QStringLiteral("/img/photo.JPG")))));
    // The outer value says that the query finished, the inner one that a row was found.
    ASSERT_TRUE(row && *row);
    // The expected time goes through the same conversion as the stored one, so that any precision
    // lost in the database is lost on both sides.
    EXPECT_EQ((*row)->lastAccessed, db_values::toDateTime(db_values::fromDateTime(api.time.now())));
}

TEST_F(FileCache, TransientFaultsAreRetriedFourTimesAndOthersNotAtAll) {
    struct Case {
        const char* name;
        QList<int> statuses; // the replies in order; the last repeats
        bool succeeds;
        int requests;
    };
    // Five requests are the first attempt and four retries. A 404 is final after one.
    const Case cases[] = {
        {"503 four times then 200", {503, 503, 503, 503, 200}, true, 5},
        {"503 five times", {503}, false, 5},
        {"404", {404}, false, 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new path for each case, so that no result of an earlier case can answer it.
        const QString path = QStringLiteral("/flaky%1.bin").arg(++n);
        int calls = 0;
        api.backend.on("GET", path, [&](const FakeHttpRequest&) {
            // Past the end of the list the last status repeats, so a single 503 stands for a
            // server that does not recover.
            const int status = c.statuses.value(calls, c.statuses.last());
            ++calls;
            return status == 200 ? FakeHttpReply::bytes(200, "ok")
                                 : FakeHttpReply::json(status, QJsonObject{});
        });
        auto result = lookup(api.url(path));
        const std::int64_t waits[] = {500, 1000, 2000, 4000};
        for (std::int64_t wait : waits) {
            // Advances the clock once a timer is due in exactly the expected wait, which checks
            // the doubling from 500 to 4000 as well. A lookup that has already finished, such as
            // the 404, leaves the loop.
            if (!spinUntil([&] { return result->isDone() || api.time.nextDueInMs() == wait; },
                           10000) ||
                result->isDone()) {
                break;
            }
            api.time.advance(wait);
        }
        // After the last wait one more request is still under way and has to be answered.
        ASSERT_TRUE(spinUntil([&] { return result->isDone(); }, 10000));
        EXPECT_EQ(result->get().isSuccess(), c.succeeds);
        EXPECT_EQ(calls, c.requests);
    }
}

TEST_F(FileCache, ASeventhTransferWaitsForAPermit) {
    // QPointer turns null when its responder is destroyed, so the list cannot be left with
    // dangling pointers.
    QList<QPointer<FakeHttpResponder>> held;
    QStringList asked;
    api.backend.onDeferred("GET", QStringLiteral("/held/{name}"),
                           [&](const FakeHttpRequest& request, FakeHttpResponder* responder) {
                               // Keeping the responder without answering leaves the transfer open,
                               // and with it the permit it holds.
                               held.append(responder);
                               asked.append(request.param("name"));
                           });
    std::vector<std::unique_ptr<TaskResult<Result<QString>>>> lookups;
    for (int i = 1; i <= 7; ++i) {
        lookups.push_back(lookup(api.url(QStringLiteral("/held/f%1.bin").arg(i))));
    }
    // With six transfers open, the seventh request has not reached the server and waits at the
    // gate.
    ASSERT_TRUE(spinUntil([&] { return held.size() == 6; }));
    EXPECT_EQ(remote->gate().waiting(), 1);
    EXPECT_FALSE(asked.contains(QStringLiteral("f7.bin")));

    // One finished transfer gives its permit to the waiting lookup, whose request then arrives as
    // the seventh.
    held.first()->send(FakeHttpReply::bytes(200, "one"));
    ASSERT_TRUE(spinUntil([&] { return held.size() == 7; }));
    EXPECT_EQ(asked.last(), QStringLiteral("f7.bin"));
    // Starts at 1 because the first one has been answered already.
    for (int i = 1; i < held.size(); ++i) {
        held[i]->send(FakeHttpReply::bytes(200, "rest"));
    }
    ASSERT_TRUE(spinUntil([&] {
        return std::all_of(lookups.begin(), lookups.end(),
                           [](const auto& l) { return l->isDone(); });
    }));
    // Every permit has come back, so no finished transfer keeps one.
    EXPECT_EQ(remote->gate().freePermits(), 6);
}

TEST_F(FileCache, AnEntryIdleNinetyDaysIsFetchedAgain) {
    int requests = 0;
    api.backend.on("GET", QStringLiteral("/old.png"), [&](const FakeHttpRequest&) {
        ++requests;
        return FakeHttpReply::bytes(200, "png");
    });
    ASSERT_TRUE(lookupNow(api.url(QStringLiteral("/old.png"))).isSuccess());
    // One second short of the lifetime, so the cached file is still used.
    api.time.advance(CacheDeletionWorker::idleLifetimeSeconds * 1000 - 1000);
    ASSERT_TRUE(lookupNow(api.url(QStringLiteral("/old.png"))).isSuccess());
    EXPECT_EQ(requests, 1);
    // A hit renews the time of last use, so the age counts from the second lookup. It has now
    // reached the full lifetime, which is enough for a new download.
    api.time.advance(CacheDeletionWorker::idleLifetimeSeconds * 1000);
    ASSERT_TRUE(lookupNow(api.url(QStringLiteral("/old.png"))).isSuccess());
    EXPECT_EQ(requests, 2);
    // The new download takes the place of the old row and does not add a second one.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(FileCache, RowsWithoutTheirFileHealAwayAndAMissingFolderFails) {
    local->ensureCacheDir();
    // Its folder is also called file_cache, but it is not the folder of this cache, so a check by
    // folder name would be fooled.
    const QString outside = dirs.filePath(QStringLiteral("elsewhere/file_cache/a.png"));
    writeCacheFile(outside);
    insert(QStringLiteral("https://x.test/outside.png"), outside, 6, api.time.now());
    insert(QStringLiteral("https://x.test/gone.png"), cacheDir() + QStringLiteral("/gone.png"), 6,
           api.time.now());
    // A sibling folder whose name starts like the cache folder is not inside it.
    const QString sibling = dataDir + QStringLiteral("/file_cache2/s.png");
    writeCacheFile(sibling);
    insert(QStringLiteral("https://x.test/sibling.png"), sibling, 6, api.time.now());

    for (const char* key :
         {"https://x.test/outside.png", "https://x.test/gone.png", "https://x.test/sibling.png"}) {
        SCOPED_TRACE(key);
        auto found = runTask(local->findOrHeal(QString::fromLatin1(key)));
        // The outer value means that the call finished; the empty inner one means a miss, which
        // sends a lookup to the server.
        ASSERT_TRUE(found.has_value());
        EXPECT_FALSE(found->has_value());
    }
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(QFile::exists(outside));
    EXPECT_FALSE(QFile::exists(sibling));

    // A data folder that is a file: no cache folder can be made.
    writeCacheFile(dirs.filePath(QStringLiteral("blocked")));
    dataDir = dirs.filePath(QStringLiteral("blocked"));
    rebuild();
    api.backend.on("GET", QStringLiteral("/any.png"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, "x"); });
    EXPECT_TRUE(lookupNow(api.url(QStringLiteral("/any.png"))).isFailure());
    // Asked again to show that the first failure leaves nothing behind that would answer or block
    // the next lookup.
    EXPECT_TRUE(lookupNow(api.url(QStringLiteral("/any.png"))).isFailure());
}

TEST_F(FileCache, TheCapDeletesLeastRecentlyUsedOnlyAboveFiveHundredMebibytes) {
    // One day old, so the rows are well within their lifetime and the size is the sole reason to
    // delete one.
    const QDateTime base = api.time.now().addDays(-1);
    local->ensureCacheDir();
    struct Case {
        const char* name;
        std::int64_t extra;
        int rowsLeft;
    };
    // Exactly at the cap nothing goes. One byte more removes the oldest row, and as that frees
    // over half the cap, the other two stay.
    const Case cases[] = {{"exactly the cap", 0, 3}, {"one byte more", 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTask(database->cacheEntriesDao().deleteAll());
        // This is a quarter of the cap. The oldest row gets two quarters plus the extra and the
        // others one each, so the sum is the cap plus the extra.
        const std::int64_t third = CacheDeletionWorker::capBytes / 4;
        const QString oldest = cacheDir() + QStringLiteral("/oldest.bin");
        writeCacheFile(oldest);
        // The size that counts is the one in the row: the file on disk has 6 bytes, and the other
        // two rows have no file.
        insert(QStringLiteral("k-oldest"), oldest, third * 2 + c.extra, base);
        insert(QStringLiteral("k-mid"), cacheDir() + QStringLiteral("/mid.bin"), third,
               base.addSecs(10));
        insert(QStringLiteral("k-new"), cacheDir() + QStringLiteral("/new.bin"), third,
               base.addSecs(20));
        auto run = std::make_unique<TaskResult<Result<>>>(repository->enforceSizeCap());
        // Depending on the case the run either finishes at once or stops in a pause between
        // batches, so both are waited for. Advancing the clock afterwards does no harm if it has
        // finished.
        ASSERT_TRUE(spinUntil([&] { return run->isDone() || api.time.pendingTimers() > 0; }));
        api.time.advance(CacheDeletionWorker::batchPauseMs);
        ASSERT_TRUE(spinUntil([&] { return run->isDone(); }));
        EXPECT_TRUE(run->get().isSuccess());
        EXPECT_EQ(rowCount(), c.rowsLeft);
        EXPECT_EQ(QFile::exists(oldest), c.rowsLeft == 3);
    }
}

TEST_F(FileCache, ALoopWhoseWorkerWentMeanwhileDeletesNothing) {
    local->ensureCacheDir();
    // Ten seconds past the lifetime, and the rows below add at most two, so the stale drain would
    // take all three.
    const QDateTime stale = api.time.now().addSecs(-CacheDeletionWorker::idleLifetimeSeconds - 10);
    // Three rows of half the cap each come to one and a half times the cap, so the cap loop would
    // have work as well.
    const std::int64_t half = CacheDeletionWorker::capBytes / 2;
    struct Case {
        const char* name;
        std::function<QCoro::Task<void>(CacheDeletionWorker&)> run;
    };
    const Case cases[] = {
        {"the cap", [](CacheDeletionWorker& w) { return w.enforceCap(); }},
        {"the stale drain", [](CacheDeletionWorker& w) { return w.drainStale(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        runTask(database->cacheEntriesDao().deleteAll());
        for (int i = 0; i < 3; ++i) {
            const QString path = cacheDir() + QStringLiteral("/w%1").arg(i);
            writeCacheFile(path);
            insert(QStringLiteral("w%1").arg(i), path, half, stale.addSecs(i));
        }
        // The pass before gave up its worker and repository, so each case needs new ones.
        rebuild();
        // The loop's first read is queued; the container takes the worker before it answers.
        auto run = std::make_unique<TaskResult<void>>(c.run(*worker));
        // The repository shares ownership of the worker, so both pointers have to be dropped
        // before the worker is destroyed.
        repository.reset();
        worker.reset();
        ASSERT_TRUE(spinUntil([&] { return run->isDone(); }));
        // The loop has to notice that its worker is gone when the read answers, and stop before
        // the first delete.
        EXPECT_EQ(rowCount(), 3);
        EXPECT_EQ(QDir(cacheDir()).entryList({QStringLiteral("w*")}, QDir::Files).size(), 3);
    }
}

TEST_F(FileCache, AnEntryUsedAfterThePruneReadItIsNotDeleted) {
    local->ensureCacheDir();
    const QDateTime base = api.time.now().addDays(-1);
    for (int i = 0; i < 3; ++i) {
        insert(QStringLiteral("k%1").arg(i), cacheDir() + QStringLiteral("/f%1").arg(i), 1,
               base.addSecs(i));
    }
    // A snapshot with the oldest first, holding the last use that each row had at this moment.
    auto records = runTask(local->findOldest());
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 3);
    // A lookup uses k0 between the read and the delete.
    api.time.advance(5000);
    // Renews k0 alone, so its row no longer matches the snapshot.
    runTask(local->touch(QStringLiteral("k0")));
    QList<int> deleted;
    for (const CacheEntryRecord& record : *records) {
        // The delete carries the last use as it was read and applies to a row that still has it.
        // It returns the number of rows removed, 0 for k0 and 1 for each of the others.
        deleted.append(*runTask(local->deleteIfNotTouchedSince(record.id, record.lastAccessed)));
    }
    EXPECT_EQ(deleted, QList<int>({0, 1, 1}));
    const QDateTime cutOff = api.time.now();
    auto kept = runTask(database->cacheEntriesDao().findByKey(QStringLiteral("k0")));
    ASSERT_TRUE(kept && *kept);
    // The cut-off lies one second before the last use of k0, so the entry no longer counts as
    // stale and stays.
    EXPECT_EQ(*runTask(local->deleteIfStillStale((*kept)->id, cutOff.addSecs(-1))), 0);
}

TEST_F(FileCache, FortyFiveStaleEntriesDrainInTwentyTwentyAndFive) {
    local->ensureCacheDir();
    const QDateTime old = api.time.now().addSecs(-CacheDeletionWorker::idleLifetimeSeconds - 10);
    for (int i = 0; i < 45; ++i) {
        const QString path = cacheDir() + QStringLiteral("/s%1").arg(i);
        writeCacheFile(path);
        // The times repeat every five rows, so nine entries share each one and a batch may end
        // among equal times. The newest is still six seconds past the lifetime.
        insert(QStringLiteral("s%1").arg(i), path, 6, old.addSecs(i % 5));
    }
    // Exactly 90 days idle is not drained.
    insert(QStringLiteral("edge"), cacheDir() + QStringLiteral("/edge"), 6,
           api.time.now().addSecs(-CacheDeletionWorker::idleLifetimeSeconds));
    auto run = std::make_unique<TaskResult<Result<>>>(repository->sweepStale());
    QList<int> rowsAfterBatch;
    // Each pause between batches shows up as a pending timer. The rows are counted while the
    // worker waits, and then the clock is moved on.
    while (!run->isDone()) {
        ASSERT_TRUE(spinUntil([&] { return run->isDone() || api.time.pendingTimers() > 0; }));
        if (run->isDone()) {
            break;
        }
        rowsAfterBatch.append(rowCount());
        api.time.advance(CacheDeletionWorker::batchPauseMs);
    }
    // 45 stale rows and the edge row make 46, so the batches leave 26, 6 and 1. A pause follows
    // the last batch of five too.
    EXPECT_EQ(rowsAfterBatch, QList<int>({26, 6, 1}));
    EXPECT_EQ(rowCount(), 1);
    EXPECT_TRUE(QDir(cacheDir()).entryList({QStringLiteral("s*")}, QDir::Files).isEmpty());
}

TEST_F(FileCache, OrphanPartFilesOlderThanAnHourGo) {
    local->ensureCacheDir();
    const QDateTime now = api.time.now();
    struct Case {
        const char* name;
        std::int64_t ageSeconds;
        bool kept;
    };
    // An age of exactly one hour is enough to go, and 59 minutes is not. The old .jpg stays
    // because the sweep is for names ending in .part.
    const Case cases[] = {{"a.part", 3600, false},
                          {"b.part", 59 * 60, true},
                          {"c.part", 86400, false},
                          {"d.jpg", 86400, true}};
    for (const Case& c : cases) {
        const QString path = cacheDir() + QLatin1Char('/') + QLatin1String(c.name);
        writeCacheFile(path);
        QFile file(path);
        // Qt can set a file time just on an open file, and ReadWrite opens it without cutting its
        // content.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(now.addSecs(-c.ageSeconds), QFileDevice::FileModificationTime));
    }
    // Ages are counted from the test clock, the same one the file times above were set from.
    runTask(local->sweepOrphanPartFiles());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(QFile::exists(cacheDir() + QLatin1Char('/') + QLatin1String(c.name)), c.kept);
    }
}

TEST_F(FileCache, TheLegacyFolderLosesOnlyCacheFilesAndOnlyOncePerProcess) {
    const QString legacy = legacyDir + QStringLiteral("/file_cache");
    // Cache files are told from others by their hashed name, with or without an extension or .part
    // after it.
    const QString hashed = legacy + QLatin1Char('/') + CacheLocalDataSource::hashUrl("a");
    writeCacheFile(hashed + QStringLiteral(".png"));
    writeCacheFile(hashed + QStringLiteral(".png.part"));
    writeCacheFile(legacy + QStringLiteral("/notes.txt"));
    // Creating the cache folder also sets off the cleanup of the legacy one.
    local->ensureCacheDir();
    EXPECT_FALSE(QFile::exists(hashed + QStringLiteral(".png")));
    EXPECT_FALSE(QFile::exists(hashed + QStringLiteral(".png.part")));
    EXPECT_TRUE(QFile::exists(legacy + QStringLiteral("/notes.txt")));

    // Leaves a hashed file as the sole content, so that the direct call below can empty the
    // folder.
    QFile::remove(legacy + QStringLiteral("/notes.txt"));
    writeCacheFile(hashed + QStringLiteral(".jpg"));
    rebuild();
    // The data source is new, but the mark that the cleanup has run belongs to the class, so the
    // file stays.
    local->ensureCacheDir();
    EXPECT_TRUE(QFile::exists(hashed + QStringLiteral(".jpg"))) << "once per process";

    // Called directly, the cleanup does not ask whether it has already run.
    CacheLocalDataSource::deleteLegacyCacheDir(legacyDir, cacheDir());
    EXPECT_FALSE(QFileInfo::exists(legacy)) << "an emptied legacy folder goes";
    // The current folder is never taken for the legacy one, and a missing one is fine.
    writeCacheFile(cacheDir() + QLatin1Char('/') + CacheLocalDataSource::hashUrl("b"));
    // With dataDir as the legacy base, both arguments lead to the same folder, which has to be
    // noticed before anything is deleted.
    CacheLocalDataSource::deleteLegacyCacheDir(dataDir, cacheDir());
    EXPECT_TRUE(QFile::exists(cacheDir() + QLatin1Char('/') + CacheLocalDataSource::hashUrl("b")));
    // Nothing to compare afterwards: the call just has to return without an error.
    CacheLocalDataSource::deleteLegacyCacheDir(dirs.filePath("missing"), cacheDir());
}

TEST_F(FileCache, ClearingDeletesEveryNamedFileAndRow) {
    api.backend.on("GET", QStringLiteral("/c.png"),
                   [](const FakeHttpRequest&) { return FakeHttpReply::bytes(200, "c"); });
    const Result<QString> cached = lookupNow(api.url(QStringLiteral("/c.png")));
    ASSERT_TRUE(cached.isSuccess());
    // Started after the lookup, so the captured lines come from the clearing.
    DevLogCapture log;
    auto cleared = runTask(repository->clearAll());
    ASSERT_TRUE(cleared && cleared->isSuccess());
    // Both halves of an entry go, the file and its row; either one alone would leave something to
    // heal or an orphan on disk.
    EXPECT_FALSE(QFile::exists(*cached.data()));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_TRUE(log.lines.contains(QStringLiteral("Cache: cleared 1 cached entries")));
}

} // namespace
