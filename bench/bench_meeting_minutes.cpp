// Meeting minutes at scale. A list page of 30 heavy minutes (20 members' key notes, a 30 KB
// transcript and a 10 KB summary each) read into records, on its own and through getMinutes
// from a server on loopback answering from a thread of its own, with the UI thread's own CPU
// time ("ui_ms"); a month of 1,500 minutes over 50 pages through getMinutesInRange, and
// grouping it by day; 1,000 minutes upserted in one batch; a company's cursor read among
// 20,000 cached rows.

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/network/session_links.h"
#include "fake_backend.h"
#include "fake_http_server.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/meeting_minute_remote_datasource.h"
#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/data/repositories/meeting_minute_repository_impl.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>

namespace {

// Counts the processor time of the calling thread only, so time spent waiting or work done on
// other threads is left out. Only the difference of two readings taken on the same thread has a
// meaning.
double minuteBenchUiCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs a coroutine to its end from ordinary code. The task is moved in and its result is moved
// out; an empty result, meaning that it did not finish within the limit, becomes an exception, so
// callers never see a missing value.
template <class T> auto minuteBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 120000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// One row as the server's JSON would hold it, with 8,000 characters of key notes besides the
// transcript and the summary, so 30 rows exceed 1.4 MB. The summary begins with percent escapes
// (%23 is "#"), and the recordings are listed with sequence 2 before 1, so the input is neither
// plain nor in order. The creator has the id and name of member 0.
QJsonObject heavyMinute(int i) {
    QJsonArray members;
    for (int m = 0; m < 20; ++m) {
        members.append(QJsonObject{{"id", QString::number(100 + m)},
                                   {"name", QStringLiteral("Member %1 Aung").arg(m)},
                                   {"profile", "https://cdn.example.com/avatars/p.png"},
                                   {"key_note", QString(400, QLatin1Char('k'))},
                                   {"is_truncated", m % 2 == 0},
                                   {"status", m % 3 ? "draft" : "submitted"}});
    }
    return QJsonObject{
        {"id", QString::number(5000 + i)},
        {"title", QStringLiteral("Weekly planning %1").arg(i)},
        {"location", "Room 4"},
        {"meeting_at", QStringLiteral("2026-03-02T%1:00:00Z").arg(i % 24, 2, 10, QLatin1Char('0'))},
        {"updated_at", "2026-03-02T06:00:00Z"},
        {"recording_time", "1:02:03"},
        {"transcript", QString(30 * 1024, QLatin1Char('t'))},
        {"ai_summary", QStringLiteral("%23%23 Plan %26 ") + QString(10 * 1024, QLatin1Char('s'))},
        {"has_transcript", true},
        {"has_summary", true},
        {"has_recording", true},
        {"members", members},
        {"creator", QJsonObject{{"id", "100"}, {"name", "Member 0 Aung"}}},
        {"recordings", QJsonArray{QJsonObject{{"sequence", 2}, {"url", "https://x/b.wav"}},
                                  QJsonObject{{"sequence", 1}, {"url", "https://x/a.wav"}}}},
    };
}

// Both page numbers in "meta" are 1, so this is the first and last page and nothing follows it.
QByteArray heavyPageBody() {
    QJsonArray rows;
    for (int i = 0; i < 30; ++i) {
        rows.append(heavyMinute(i));
    }
    return QJsonDocument(QJsonObject{{"data", rows},
                                     {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}})
        .toJson(QJsonDocument::Compact);
}

void BM_ReadHeavyPage(benchmark::State& state) {
    // Serialised once before the loop, so only the reading is timed.
    const QByteArray body = heavyPageBody();
    for (auto _ : state) {
        benchmark::DoNotOptimize(MeetingMinuteRemoteDatasource::decodeMinutePage(body, 1));
    }
    state.counters["page_kb"] = double(body.size()) / 1024;
}
BENCHMARK(BM_ReadHeavyPage)->Unit(benchmark::kMillisecond);

// The JSON decoding alone, for comparison with the whole read.
void BM_ParseHeavyPageJsonOnly(benchmark::State& state) {
    const QByteArray body = heavyPageBody();
    for (auto _ : state) {
        benchmark::DoNotOptimize(QJsonDocument::fromJson(body));
    }
}
BENCHMARK(BM_ParseHeavyPageJsonOnly)->Unit(benchmark::kMillisecond);

// The fake backend on loopback with the API service over it.
struct MinuteBenchApi {
    MinuteBenchApi() {
        // A backend that fails to start throws here, before the service asks it for its address.
        if (!backend.start()) {
            throw std::runtime_error("the fake backend did not start");
        }
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
        config.timeSource = &RealTimeSource::instance();
        service = std::make_unique<BaseAPIService>(backend.httpBaseUrl(), config);
        remote = std::make_shared<MeetingMinuteRemoteDatasource>(*service);
        repository = std::make_unique<MeetingMinuteRepositoryImpl>(remote, nullptr, nullptr,
                                                                   RealTimeSource::instance());
    }

    // The order of these members matters. Each later one is built on an earlier one, and
    // destruction runs in reverse, so the repository and the data source go before the service and
    // the backend goes last.
    FakeBackend backend;
    std::unique_ptr<BaseAPIService> service;
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote;
    std::unique_ptr<MeetingMinuteRepositoryImpl> repository;
};

// The page served from a thread of its own, as a real server would, so "ui_ms" holds only
// the app's own work: the reply's hand-over, the decoding's hand-offs and the result.
struct MinuteBenchThreadedServer {
    // Starts the thread, moves the context object there, and then creates the server through that
    // object, so the server and its sockets belong to the server thread. The client side is built
    // afterwards on the calling thread.
    explicit MinuteBenchThreadedServer(const QByteArray& body) {
        thread.start();
        // Must come before the blocking call below: with the context still on the calling thread,
        // that call would wait for itself and deadlock.
        context.moveToThread(&thread);
        bool listening = false;
        // The call returns only when the lambda has run on the server thread. That is why it may
        // capture local variables by reference, and why "listening" and "http" can be read right
        // after it.
        QMetaObject::invokeMethod(
            &context,
            [&] {
                http = new FakeHttpServer(&context);
                listening = http->listen(QHostAddress::LocalHost);
                // The body is captured by value because the handler outlives this constructor's
                // argument.
                http->on("GET", QStringLiteral("/meeting-minutes"), [body](const FakeHttpRequest&) {
                    return FakeHttpReply::bytes(200, body, "application/json");
                });
            },
            Qt::BlockingQueuedConnection);
        if (!listening) {
            throw std::runtime_error("the fake server did not start");
        }
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
        config.timeSource = &RealTimeSource::instance();
        // The port is asked for only now, once the server listens, because listen was given an
        // address and no port.
        service = std::make_unique<BaseAPIService>(
            QStringLiteral("http://127.0.0.1:%1").arg(http->port()), config);
        remote = std::make_shared<MeetingMinuteRemoteDatasource>(*service);
        repository = std::make_unique<MeetingMinuteRepositoryImpl>(remote, nullptr, nullptr,
                                                                   RealTimeSource::instance());
    }
    // The client objects go first, so nothing can still send a request. The server is then deleted
    // on the thread it lives in, which needs that thread's event loop, so quit comes only after
    // it. The wait is required because a QThread must not be destroyed while it runs.
    ~MinuteBenchThreadedServer() {
        repository.reset();
        remote.reset();
        service.reset();
        QMetaObject::invokeMethod(
            &context, [this] { delete http; }, Qt::BlockingQueuedConnection);
        thread.quit();
        thread.wait();
    }

    QThread thread;
    // Has no parent, which moveToThread requires. It serves as the target for running code on the
    // server thread.
    QObject context;
    FakeHttpServer* http = nullptr;
    std::unique_ptr<BaseAPIService> service;
    std::shared_ptr<MeetingMinuteRemoteDatasource> remote;
    std::unique_ptr<MeetingMinuteRepositoryImpl> repository;
};

void BM_HeavyPageThroughGetMinutes(benchmark::State& state) {
    const QByteArray body = heavyPageBody();
    MinuteBenchThreadedServer api(body);
    double uiMs = 0;
    for (auto _ : state) {
        // The two readings enclose the call alone, so the check of the page below is not part of
        // "ui_ms".
        const double before = minuteBenchUiCpuMs();
        const auto page = minuteBenchFinish(api.repository->getMinutes(1, {}));
        uiMs += minuteBenchUiCpuMs() - before;
        // A failed or short page ends the benchmark with an error, so that its time is not
        // reported as a quick read.
        if (!page.isSuccess() || page.data()->minutes.size() != 30) {
            state.SkipWithError("the page did not read");
            break;
        }
    }
    // The sum is divided by the number of iterations: 40 ms over 10 passes is shown as 4.
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HeavyPageThroughGetMinutes)->Unit(benchmark::kMillisecond);

// Numbers the rows without gaps over the pages, from 0 to 1,499, and spreads them over all 31 days
// and ten start hours. Page 2, row 5 gives n = 35, which is day 5 (1 + 35 % 31) at 13:00 (8 + 35 %
// 10). Neighbouring rows therefore fall on different days, and a page is not one block of the
// month.
QJsonObject monthPage(int page) {
    QJsonArray rows;
    for (int i = 0; i < 30; ++i) {
        const int n = (page - 1) * 30 + i;
        rows.append(QJsonObject{
            {"id", QString::number(n)},
            {"title", QStringLiteral("Minute %1").arg(n)},
            {"meeting_at", QDateTime(QDate(2026, 3, 1 + n % 31), QTime(8 + n % 10, 0), Qt::UTC)
                               .toString(Qt::ISODate)},
            {"updated_at", "2026-03-02T06:00:00Z"},
            {"members", QJsonArray{QJsonObject{{"id", "1"}, {"name", "Aye"}}}}});
    }
    return {{"data", rows}, {"meta", QJsonObject{{"current_page", page}, {"last_page", 50}}}};
}

void BM_MonthOverFiftyPages(benchmark::State& state) {
    MinuteBenchApi api;
    QList<QByteArray> pages;
    // All 50 bodies are made before the loop, so the timed part does not include generating JSON
    // on the server side.
    for (int page = 1; page <= 50; ++page) {
        pages.append(QJsonDocument(monthPage(page)).toJson(QJsonDocument::Compact));
    }
    api.backend.on("GET", "/meeting-minutes", [pages](const FakeHttpRequest& request) {
        // Pages count from 1 and the list from 0. A missing or unreadable number becomes 0, and
        // value(-1) then gives an empty body instead of reading outside the list.
        const int page = request.query.queryItemValue("page").toInt();
        return FakeHttpReply::bytes(200, pages.value(page - 1), "application/json");
    });
    for (auto _ : state) {
        const auto month = minuteBenchFinish(
            api.repository->getMinutesInRange(QDate(2026, 3, 1), QDate(2026, 3, 31)));
        // 50 pages of 30 rows; any other total means that a page was lost or read twice.
        if (!month.isSuccess() || month.data()->size() != 1500) {
            state.SkipWithError("the month did not read");
            break;
        }
    }
}
BENCHMARK(BM_MonthOverFiftyPages)->Unit(benchmark::kMillisecond);

// The same 1,500 rows as in the paged benchmark, but decoded directly without a server, so that
// grouping can be timed alone.
QList<MeetingMinute> monthMinutes() {
    QList<MeetingMinute> minutes;
    for (int page = 1; page <= 50; ++page) {
        for (const QJsonValue& row : monthPage(page).value("data").toArray()) {
            minutes.append(MeetingMinuteModel::fromJson(row.toObject()));
        }
    }
    // The rows are generated with their days interleaved, so they need sorting to be in time
    // order. Start times repeat every 310 rows (n = 0 and n = 310 have the same day and hour), and
    // the stable sort keeps such rows in the order of their numbers.
    std::stable_sort(minutes.begin(), minutes.end(),
                     [](const auto& a, const auto& b) { return a.meetingAt < b.meetingAt; });
    return minutes;
}

void BM_GroupMonthByDay(benchmark::State& state) {
    const QList<MeetingMinute> minutes = monthMinutes();
    for (auto _ : state) {
        benchmark::DoNotOptimize(groupMinutesByDay(minutes));
    }
}
BENCHMARK(BM_GroupMonthByDay)->Unit(benchmark::kMillisecond);

// A new database and preferences file in a temporary directory, so each benchmark begins with an
// empty cache.
struct MinuteBenchStore {
    MinuteBenchStore() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        // Waits for the initialisation to end before the data source below is given the
        // preferences.
        minuteBenchFinish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        local =
            std::make_shared<MeetingMinuteLocalDataSource>(db->cachedMeetingMinutesDao(), prefs);
    }
    // Declared first so that it is destroyed last: the directory is removed after the database and
    // the data source that use its files are gone.
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<MeetingMinuteLocalDataSource> local;
};

// Makes ids from "from" up to "from + count - 1", so callers can ask for ranges that do not
// overlap. The update times rise by one second per id, which makes the highest id the newest row,
// while the meeting time is the same for all.
QList<MeetingMinute> cacheBenchMinutes(int count, int from) {
    QList<MeetingMinute> minutes;
    for (int i = 0; i < count; ++i) {
        minutes.append(MeetingMinuteModel::fromJson(QJsonObject{
            {"id", QString::number(from + i)},
            {"title", QStringLiteral("Minute %1").arg(from + i)},
            {"meeting_at", "2026-03-02T09:00:00Z"},
            {"updated_at", QDateTime::fromSecsSinceEpoch(1'770'000'000 + from + i, Qt::UTC)
                               .toString(Qt::ISODate)},
            {"transcript", QString(500, QLatin1Char('t'))}}));
    }
    return minutes;
}

void BM_UpsertThousandInOneBatch(benchmark::State& state) {
    MinuteBenchStore store;
    // Every pass writes these same rows, so only the first one meets an empty table; later passes
    // find the ids already stored.
    const QList<MeetingMinute> minutes = cacheBenchMinutes(1000, 0);
    for (auto _ : state) {
        minuteBenchFinish(store.local->upsertMinutes(QDateTime::currentDateTime(), "c1", minutes));
    }
}
BENCHMARK(BM_UpsertThousandInOneBatch)->Unit(benchmark::kMillisecond);

// Reads in a row inside one coroutine, so the harness's polling of a finished task does not
// count.
QCoro::Task<qint64> cursorReadsNs(std::shared_ptr<MeetingMinuteLocalDataSource> local, int count) {
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        QCoro::Task<std::optional<QString>> reading = local->getSince(QStringLiteral("c7"));
        const std::optional<QString> since = co_await std::move(reading);
        // Company "c7" is filled before the reads start, so an absent cursor is an error and must
        // not be timed as a fast read.
        if (!since) {
            throw std::runtime_error("no cursor");
        }
    }
    co_return wall.nsecsElapsed();
}

void BM_CursorAmongTwentyThousand(benchmark::State& state) {
    MinuteBenchStore store;
    // Ten companies with 2,000 rows each and separate id ranges, so none replaces another's rows.
    // The one read below, "c7", holds ids 14000 to 15999, with rows of other companies before and
    // after it.
    for (int company = 0; company < 10; ++company) {
        minuteBenchFinish(store.local->upsertMinutes(QDateTime::currentDateTime(),
                                                     QStringLiteral("c%1").arg(company),
                                                     cacheBenchMinutes(2000, company * 2000)));
    }
    constexpr int reads = 50;
    for (auto _ : state) {
        const qint64 ns = minuteBenchFinish(cursorReadsNs(store.local, reads));
        // Reports seconds for a single read: 5,000,000 ns for 50 reads gives 0.0001 s, shown as
        // 100 µs. Filling the store and waiting for the task are not counted.
        state.SetIterationTime(double(ns) / 1e9 / reads);
    }
}
// UseManualTime makes the library use the value passed to SetIterationTime instead of its own
// clock.
BENCHMARK(BM_CursorAmongTwentyThousand)->Unit(benchmark::kMicrosecond)->UseManualTime();

// Discards every Qt message, warnings included, so writing log lines does not add to the measured
// times. A failure therefore has to show through an exception or SkipWithError.
void dropMinuteBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // No window is needed here, but the network code and the queued calls between threads need an
    // application object.
    QCoreApplication app(argc, argv);
    // Installed before the benchmarks run, so that it covers the messages of their setup too.
    qInstallMessageHandler(dropMinuteBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
