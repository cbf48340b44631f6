// The company roster at scale, on a real database file. Cached roster to published state:
// 10,000 members (rows of about 600 bytes) read, decoded on pool threads and published by
// the roster notifier, wall-clock and the UI thread's own CPU time ("ui_ms"); the same for a
// roster of 2,000 (one frame). Writes: replacing the 10,000, and a 200-row delta upsert with
// the read-back of all 10,000. "cpu_ms" is the CPU time of all the process's threads.

#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/data/db/cached_company_members_dao.h"
#include "features/member/data/repositories/member_repository_impl.h"
#include "features/member/presentation/member_providers.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// The index alone decides the id, so calling this again with the same index and another name gives
// a changed version of the same member, not a new one. The delta benchmark relies on that.
QJsonObject rosterBenchRow(int i, const QString& name = {}) {
    const QString id = QString::number(10'000 + i);
    return QJsonObject{
        {"id", id},
        {"name", name.isEmpty() ? QStringLiteral("Member Number %1 Aung").arg(i) : name},
        {"email", QStringLiteral("member.number.%1@shwepyitrading.com.mm").arg(i)},
        {"phone", QStringLiteral("+95 9 %1").arg(400'000'000 + i)},
        {"role", QJsonObject{{"id", "pos-7"}, {"name", "Sales Executive"}, {"slug", "sales"}}},
        {"active", true},
        {"status", "active"},
        {"created_at", "2025-03-14T08:15:30.000000Z"},
        {"profile", "https://cdn.example.com/avatars/2025/03/" + id + "-96x96-profile.png"},
        {"last_login", QJsonObject{{"device", "Velmora Desktop 3.4 (Linux)"},
                                   {"ip_address", "192.0.2.44"},
                                   {"logged_at", "2026-12-01T09:00:00.000000Z"},
                                   {"device_id", "dev-7f3a9c1e-" + id}}},
        {"gem", QJsonValue::Null},
        {"is_bot", false},
        {"company", "Shwe Pyi Trading Co., Ltd."},
        {"company_id", "c1"},
        {"updated_at", "2026-12-01T09:00:00.000000Z"},
    };
}

QList<QJsonObject> rosterBenchRows(int count) {
    QList<QJsonObject> rows;
    rows.reserve(count);
    for (int i = 0; i < count; ++i) {
        rows.append(rosterBenchRow(i));
    }
    return rows;
}

// Blocks until the task ends, for at most 120 seconds, and hands its value over by move. A task
// that does not finish throws, and nothing here catches it, so a benchmark never goes on with a
// missing result.
template <class T> auto rosterBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// CPU time of the calling thread, which stands still while the thread sleeps in its event loop.
// Only the difference of two readings taken on the same thread means anything: 2 s and 500,000,000
// ns read as 2500 ms.
double uiThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Every thread of the process: the work a load of other programs cannot inflate the way it
// inflates wall-clock time.
double processCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// A roster database in its own temporary directory, filled before any timing starts. With 0
// members the write is skipped and the company starts without rows. Each step needs the one before
// it: the preferences are loaded first, then the database is opened, then the data source is built
// over both.
struct RosterBenchStore {
    explicit RosterBenchStore(int members) {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        rosterBenchFinish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        local = std::make_shared<MemberLocalDataSource>(db->cachedCompanyMembersDao(), prefs);
        if (members > 0 && !rosterBenchFinish(local->replaceMembers(
                               QDateTime::currentDateTime(), "c1", rosterBenchRows(members)))) {
            throw std::runtime_error("the roster was not written");
        }
    }

    // Members are destroyed in reverse order, so the data source and the database go before the
    // directory that holds their files. Keep the directory declared first.
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<MemberLocalDataSource> local;
};

// From the first watch of the roster to its published cached list.
void rosterCacheToPublished(benchmark::State& state, int members) {
    // One store serves all iterations, while each iteration makes a new container. The provider
    // state therefore starts fresh and the list has to be loaded from the file again. The member
    // count must be above zero, because 0 in "shown" means that nothing has been published yet.
    RosterBenchStore store(members);
    double uiMs = 0;
    double allMs = 0;
    for (auto _ : state) {
        ProviderContainer container({
            socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
            memberRepositoryProvider.overrideWith(
                [&store](Ref&) -> std::shared_ptr<MemberRepository> {
                    return std::make_shared<MemberRepositoryImpl>(nullptr, nullptr, store.local,
                                                                  RealTimeSource::instance());
                }),
        });
        // The loop and the count are captured by reference in the callback below, so they are
        // declared before the subscription and outlive it, also when the iteration ends early.
        QEventLoop loop;
        qsizetype shown = 0;
        const double cpuBefore = uiThreadCpuMs();
        const double allBefore = processCpuMs();
        QElapsedTimer wall;
        wall.start();
        const ProviderSubscription watching = container.listen(
            companySelectMembersProvider,
            [&](const AsyncValue<QList<CompanyMember>>& value) {
                // A value that is still marked as loading does not count as published, so the
                // clock runs on until the settled list arrives.
                if (value.hasValue() && !value.isLoading()) {
                    shown = value.value().size();
                    loop.quit();
                }
            },
            true);
        // The list may already have arrived inside the listen call. The quit then had no running
        // loop to stop, and entering the loop now could wait for ever, so it is entered only while
        // nothing has been shown.
        if (shown == 0) {
            loop.exec();
        }
        // The benchmark uses manual time, which is given in seconds. It is taken straight after
        // the wait, so the CPU readings, the size check and the disposal stay out of it.
        state.SetIterationTime(double(wall.nsecsElapsed()) / 1e9);
        uiMs += uiThreadCpuMs() - cpuBefore;
        allMs += processCpuMs() - allBefore;
        if (shown != members) {
            state.SkipWithError("the roster was not published whole");
            break;
        }
        container.dispose();
    }
    // The sums cover all iterations; this flag makes the library divide them by the iteration
    // count, so the report shows milliseconds per load.
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
    state.counters["cpu_ms"] = benchmark::Counter(allMs, benchmark::Counter::kAvgIterations);
}

void BM_CachedRosterPublished10000(benchmark::State& state) {
    rosterCacheToPublished(state, 10'000);
}
BENCHMARK(BM_CachedRosterPublished10000)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_CachedRosterPublished2000(benchmark::State& state) {
    rosterCacheToPublished(state, 2'000);
}
BENCHMARK(BM_CachedRosterPublished2000)->Unit(benchmark::kMillisecond)->UseManualTime();

// The parts of the cached path: the rows read on the database thread, and the whole read with
// the decode on pool threads.
void BM_ReadCachedRows10000(benchmark::State& state) {
    // Writing the 10,000 rows happens before the loop and is not timed. The loop measures the DAO
    // query alone, without the decode into members.
    RosterBenchStore store(10'000);
    for (auto _ : state) {
        const auto rows =
            rosterBenchFinish(store.db->cachedCompanyMembersDao().membersForCompany("c1"));
        benchmark::DoNotOptimize(rows);
    }
}
BENCHMARK(BM_ReadCachedRows10000)->Unit(benchmark::kMillisecond);

void BM_GetMembers10000(benchmark::State& state) {
    RosterBenchStore store(10'000);
    double uiMs = 0;
    for (auto _ : state) {
        // Waits in the event loop, so the UI thread's CPU time is its own work only.
        TaskResult<QList<CompanyMember>> reading(store.local->getMembers("c1"));
        // Read after getMembers has been called, so work done within that call itself is not part
        // of "ui_ms", though it is part of the benchmark's own time.
        const double cpuBefore = uiThreadCpuMs();
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (reading.isDone()) {
                loop.quit();
            }
        });
        // The task is checked once a millisecond, so the measured time can run slightly past the
        // real end, and these wake-ups are counted in "ui_ms".
        poll.start(1);
        if (!reading.isDone()) {
            loop.exec();
        }
        uiMs += uiThreadCpuMs() - cpuBefore;
        if (reading.get().size() != 10'000) {
            state.SkipWithError("the read is not whole");
            break;
        }
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_GetMembers10000)->Unit(benchmark::kMillisecond);

void BM_ReplaceMembers10000(benchmark::State& state) {
    RosterBenchStore store(0);
    const QList<QJsonObject> rows = rosterBenchRows(10'000);
    // The size of the first row as compact JSON in UTF-8 bytes, reported so that write times can
    // be read against the amount of data.
    state.counters["row_bytes"] = double(compactJsonText(rows.first()).toUtf8().size());
    // The first iteration writes into an empty roster; the later ones replace the 10,000 rows that
    // the iteration before left.
    for (auto _ : state) {
        if (!rosterBenchFinish(
                store.local->replaceMembers(QDateTime::currentDateTime(), "c1", rows))) {
            state.SkipWithError("the roster was not written");
            break;
        }
    }
}
BENCHMARK(BM_ReplaceMembers10000)->Unit(benchmark::kMillisecond);

void BM_Upsert200AndReadBack10000(benchmark::State& state) {
    RosterBenchStore store(10'000);
    QList<QJsonObject> delta;
    for (int i = 0; i < 200; ++i) {
        // Every 50th member is renamed: indexes 0, 50 and so on up to 9950. All of them are
        // already in the roster, so the upsert must change rows and leave the total at 10,000.
        delta.append(rosterBenchRow(i * 50, QStringLiteral("Renamed Member %1").arg(i)));
    }
    double allMs = 0;
    for (auto _ : state) {
        const double allBefore = processCpuMs();
        if (!rosterBenchFinish(
                store.local->upsertMembers(QDateTime::currentDateTime(), "c1", delta))) {
            state.SkipWithError("the delta was not written");
            break;
        }
        const QList<CompanyMember> all = rosterBenchFinish(store.local->getMembers("c1"));
        // A count other than 10,000 means that rows were lost or that the delta was added beside
        // the old rows, so the timing would be for a different amount of work.
        if (all.size() != 10'000) {
            state.SkipWithError("the read-back is not whole");
            break;
        }
        allMs += processCpuMs() - allBefore;
        benchmark::DoNotOptimize(all);
    }
    state.counters["cpu_ms"] = benchmark::Counter(allMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Upsert200AndReadBack10000)->Unit(benchmark::kMillisecond);

// Discards Qt's log messages, so that they neither mix with the benchmark report nor add the cost
// of printing to the measured times.
void dropRosterBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // As the program does at start: local times without a file check per conversion.
    if (qEnvironmentVariableIsEmpty("TZ")) {
        qputenv("TZ", ":/etc/localtime");
    }
    QCoreApplication app(argc, argv);
    // Installed once the application object exists, and before any benchmark runs, so the store
    // set-up is silent too.
    qInstallMessageHandler(dropRosterBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
