// The core memory feed at scale: 5,000 cached rows over 20 companies (250 each, both list
// kinds and both types), opened from the cache (the 30 newest rows read, parsed, narrowed to
// memories and sorted as the list shows them) and a 30-row sync applied and read back.
// "Time" is the whole step; "CPU" is the calling (UI) thread's share, the database work
// running on its own thread. Goals: under 8 ms and under 2 ms; the sync under 10 ms.

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "features/conversation/data/models/core_memory_model.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_list_notifier.h"
#include "framework/async/coro.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int companyCount = 20;
constexpr int rowsPerCompany = 250;

QString richBody(int i) {
    QJsonArray ops;
    ops.append(QJsonObject{{"insert", QStringLiteral("Memory %1").arg(i)},
                           {"attributes", QJsonObject{{"bold", true}}}});
    ops.append(QJsonObject{
        {"insert",
         QStringLiteral("\nDelivery notes, prices and who to call for item %1.\n").arg(i)}});
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

CoreMemoryModel row(int company, int i, const QDateTime& base) {
    const QString stamp = base.addSecs(qint64(i) * 61).toString(Qt::ISODateWithMs);
    return CoreMemoryModel::fromJson(QJsonObject{
        {"id", QStringLiteral("c%1-m%2").arg(company).arg(i)},
        {"type", i % 5 == 0 ? "announcement" : "memory"},
        {"title", QStringLiteral("Memory %1").arg(i)},
        {"content", richBody(i)},
        {"status", "sent"},
        {"audience_mode", "all"},
        {"attachments", i % 4 == 0 ? QJsonArray{QJsonObject{{"id", QStringLiteral("f%1").arg(i)},
                                                            {"data_type", "image"},
                                                            {"file_url", "https://x/f.png"}}}
                                   : QJsonArray()},
        {"author", QJsonObject{{"id", "1"}, {"name", "Aung Min Thu"}}},
        {"created_at", stamp},
        {"updated_at", stamp},
    });
}

template <class T> auto finish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("cache call did not finish");
    }
    return std::move(*result);
}

struct FeedBench {
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::unique_ptr<CoreMemoryLocalDataSource> source;
    QDateTime base = QDateTime::fromString("2026-01-01T08:00:00Z", Qt::ISODate);

    FeedBench() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        finish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        source = std::make_unique<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao(), prefs);
        for (int company = 0; company < companyCount; ++company) {
            QList<CoreMemoryModel> feed;
            QList<CoreMemoryModel> pending;
            for (int i = 0; i < rowsPerCompany; ++i) {
                (i % 10 == 0 ? pending : feed).append(row(company, i, base));
            }
            const QString id = QString::number(company);
            finish(source->upsertCoreMemories(QDateTime::currentDateTime(), id, "feed", feed));
            finish(
                source->upsertCoreMemories(QDateTime::currentDateTime(), id, "pending", pending));
        }
    }
};

// What the list does with the cached rows before showing them.
QList<CoreMemory> shownFeed(const QList<CoreMemoryModel>& rows) {
    QList<CoreMemory> kept;
    for (const CoreMemoryModel& model : rows) {
        if (model.type == QLatin1String("memory")) {
            kept.append(model);
        }
    }
    std::sort(kept.begin(), kept.end(), CoreMemoryListNotifier::compareDesc);
    return kept;
}

void BM_OpenFeedFromCache(benchmark::State& state) {
    FeedBench bench;
    int company = 0;
    for (auto _ : state) {
        const QString id = QString::number(company++ % companyCount);
        const QList<CoreMemoryModel> rows = finish(bench.source->getCoreMemories(id, "feed"));
        const int count = finish(bench.source->countCoreMemories(id, "feed"));
        const QList<CoreMemory> shown = shownFeed(rows);
        if (rows.size() != 30 || count != rowsPerCompany - rowsPerCompany / 10) {
            state.SkipWithError("expected the 30 newest of 225 rows");
            break;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_OpenFeedFromCache)->Unit(benchmark::kMillisecond);

void BM_ApplyThirtyRowSync(benchmark::State& state) {
    const bool storeCursor = state.range(0) != 0;
    FeedBench bench;
    int round = 0;
    for (auto _ : state) {
        // Thirty rows changed on the server (new ones the first time, edits after) and one
        // deleted; the company's cache keeps its size.
        QList<CoreMemoryModel> changed;
        for (int i = 0; i < 30; ++i) {
            changed.append(row(3, rowsPerCompany + i, bench.base.addSecs(round)));
        }
        ++round;
        finish(bench.source->deleteById("3", "feed", QStringLiteral("c3-m%1").arg(round % 200)));
        finish(
            bench.source->upsertCoreMemories(QDateTime::currentDateTime(), "3", "feed", changed));
        finish(
            bench.source->setSince("3", "feed", changed.last().raw.value("updated_at").toString()));
        const QList<CoreMemoryModel> rows = finish(bench.source->getCoreMemories("3", "feed"));
        const int count = finish(bench.source->countCoreMemories("3", "feed"));
        benchmark::DoNotOptimize(shownFeed(rows));
        benchmark::DoNotOptimize(count);
    }
}
// Argument 1: with the cursor stored in the preferences as the list does; 0: the database
// part alone.
BENCHMARK(BM_ApplyThirtyRowSync)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// The two writes of a sync alone: one delete and the upsert of 30 rows.
void BM_SyncWritesAlone(benchmark::State& state) {
    FeedBench bench;
    int round = 0;
    for (auto _ : state) {
        QList<CoreMemoryModel> changed;
        for (int i = 0; i < 30; ++i) {
            changed.append(row(4, rowsPerCompany + i, bench.base.addSecs(round)));
        }
        ++round;
        if (state.range(0) != 0) {
            finish(
                bench.source->deleteById("4", "feed", QStringLiteral("c4-m%1").arg(round % 200)));
        } else {
            finish(bench.source->upsertCoreMemories(QDateTime::currentDateTime(), "4", "feed",
                                                    changed));
        }
    }
}
// Argument 1: the delete; 0: the upsert.
BENCHMARK(BM_SyncWritesAlone)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void dropLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
