// The collections tab and the collection list's delta (offscreen, 1280 x 800, the list panel
// 320 px wide as on the desktop page, a real database file):
// "open": the tab from a cache of 500 collections, from a new CollectionListView to the
// window painted with its rows; "ui_thread_ms" is the UI thread's own CPU time in that span
// (the cache read runs on the database worker);
// "delta": a 20-page delta of 30 rows each over the fake backend on loopback, from the check
// answer to the list re-read from the cache and painted (upserts, cursor writes, repaint).
// Run with QT_QPA_PLATFORM=offscreen.
#include "fake_backend.h"

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/check/socket_check_providers.h"
#include "core/socket/reverb_providers.h"
#include "features/auth/presentation/session_providers.h"
#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/data/datasources/collection_remote_datasource.h"
#include "features/collection/presentation/offered/collection_list_view.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/collection/presentation/widgets/collection_list_rows.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "utils/shared_pref_utils.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <ctime>

namespace {

constexpr int kBenchCollections = 500;
// The delta serves 20 x 30 = 600 rows, whose ids start at 100 and so never meet the ten rows
// cached beforehand.
constexpr int kBenchDeltaPages = 20;
constexpr int kBenchRowsPerPage = 30;

// Reads the calling thread's CPU clock, so work on the database worker is left out. Both readings
// of a span must be taken on the UI thread. One second and 500,000 ns give 1000.5.
double threadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

template <class T> T benchAwait(QCoro::Task<T> task) {
    return std::move(*runTask(std::move(task), 30000));
}
// A task without a value has nothing to move out, so it needs this overload; overload resolution
// prefers it to the template for `Task<void>`.
void benchAwait(QCoro::Task<void> task) {
    runTask(std::move(task), 30000);
}

// The same arguments give the same row in every run. The index is padded to four digits, so 9
// becomes "col-0009" and ids sort as text in number order up to 9999.
Collection benchCollection(int i, int minute) {
    Collection collection;
    collection.id = QStringLiteral("col-%1").arg(i, 4, 10, QChar('0'));
    // Indices divisible by three get a Burmese title, so painting the list also has to shape a
    // non-Latin script.
    collection.title = i % 3 == 0 ? QStringLiteral("ဖောက်သည်များ %1").arg(i)
                                  : QStringLiteral("Client folder %1").arg(i);
    collection.icon = QStringLiteral("\U0001F4CA");
    collection.colorCode = QStringLiteral("#2437E0");
    collection.conversationsCount = i % 17;
    // Minute 9 gives 2026-03-02T09:09:00Z. The raw text is made from the same instant, so the
    // parsed and the raw time of a row cannot disagree.
    collection.createdAt = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC).addSecs(60 * minute);
    collection.updatedAtRaw = collection.createdAt->toString(Qt::ISODate);
    collection.updatedAt = collection.createdAt;
    return collection;
}

// Goes through `benchCollection`, so a row from the backend has the same form as a cached one.
// Both times can use the raw update time because a row is created and updated at the same instant.
QJsonObject benchRow(int i, int minute) {
    const Collection c = benchCollection(i, minute);
    return QJsonObject{{"id", c.id},
                       {"title", c.title},
                       {"color_code", c.colorCode},
                       {"icon", c.icon},
                       {"conversations_count", *c.conversationsCount},
                       {"created_at", *c.updatedAtRaw},
                       {"updated_at", *c.updatedAtRaw}};
}

class BenchSession final : public SessionNotifier {
protected:
    // Hands back a finished session at once, so the providers that watch it find a token, a user
    // and a company without a login.
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.user = User{.id = QStringLiteral("7")};
        state.hasCompany = true;
        return state;
    }
};

// Member order matters, since members die in reverse: the window first, then the container, the
// API service, the data source and the database, and the temporary directory last, after the
// database file in it is closed.
struct CollectionWorld {
    CollectionWorld() {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        benchAwait(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        local = std::make_shared<CollectionLocalDataSource>(db->cachedCollectionsDao(), prefs);
        backend.start();
        BaseAPIService::Config config;
        config.apiKey = QStringLiteral("bench");
        api = std::make_unique<BaseAPIService>(backend.httpBaseUrl(), config);
        // The company id "c1" must be the one that `cache` and the delta's cursor write under, or
        // the list would look for another company's rows. The remote source is built on first use
        // through `this`, so a world must stay at one address.
        container = std::make_unique<ProviderContainer>(std::vector<ProviderOverride>{
            sessionProvider.overrideWith([] { return std::make_unique<BenchSession>(); }),
            socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
            collectionCompanyIdProvider.overrideWithValue(QStringLiteral("c1")),
            collectionLocalDatasourceProvider.overrideWithValue(local),
            // No socket: the freshness whisper is not sent.
            reverbServiceProvider.overrideWithValue(std::shared_ptr<ReverbService>()),
            collectionRemoteDatasourceProvider.overrideWith(
                [this](Ref&) { return std::make_shared<CollectionRemoteDatasource>(*api); }),
        });
        window.resize(1280, 800);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        // The stretch takes the width the list leaves free, which keeps the 320 px view at the
        // left edge once `open` inserts it before the stretch.
        row->addStretch(1);
        // Showing the window and handling its first events here keeps that cost out of the
        // measured opening.
        window.show();
        QApplication::processEvents();
    }
    ~CollectionWorld() {
        // The view holds a reference to the container, so it goes before the container is
        // disposed. Left to the window, its parent, it would be deleted only afterwards. Deleting
        // null is harmless when `open` was never called.
        delete view;
        container->dispose();
    }
    // Row i is stamped i minutes after 09:00, so the last row is the newest. The write is awaited,
    // so the rows are in the database before a view is opened.
    void cache(int count) {
        QList<Collection> rows;
        for (int i = 0; i < count; ++i) {
            rows.append(benchCollection(i, i));
        }
        benchAwait(local->reconcileCollections(QDateTime::currentDateTime(), rows, "c1"));
    }
    void open() {
        view = new CollectionListView(*container, {});
        view->setFixedWidth(320);
        static_cast<QHBoxLayout*>(window.layout())->insertWidget(0, view);
    }
    // Tells which face the view has chosen, not that pixels were drawn; callers repaint the window
    // themselves afterwards.
    bool painted() const { return view && view->face() == CollectionListView::Face::rows; }
    // Waits (without spinning) until the view settles; false when it did not show rows.
    bool waitPainted() {
        QElapsedTimer clock;
        clock.start();
        // The loop ends as soon as the view leaves its loading face, so a view that settles on
        // something other than rows gives false at once instead of after ten seconds.
        while (view && view->face() == CollectionListView::Face::loading &&
               clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return painted();
    }

    QTemporaryDir dir;
    FakeBackend backend;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<CollectionLocalDataSource> local;
    std::unique_ptr<BaseAPIService> api;
    std::unique_ptr<ProviderContainer> container;
    QWidget window;
    CollectionListView* view = nullptr;
};

void BM_CollectionsTabOpen(benchmark::State& state) {
    double uiMs = 0;
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration gets its own directory, database and container, so no opening profits
        // from state an earlier one left in memory.
        auto world = std::make_unique<CollectionWorld>();
        world->cache(kBenchCollections);
        state.ResumeTiming();
        const double cpuBefore = threadCpuMs();
        world->open();
        // Waits (without spinning) for the cache read on the database worker.
        if (!world->waitPainted()) {
            state.SkipWithError(("the list did not show its rows: " +
                                 world->container->read(collectionListNotifierProvider)
                                     .state()
                                     .error()
                                     .message.toStdString())
                                    .c_str());
            break;
        }
        // Delivers pending layout requests first, so the paint uses the final geometry. `repaint`
        // paints before it returns and so falls inside the span, where `update` would only
        // schedule the work.
        QApplication::sendPostedEvents();
        world->window.repaint();
        // Overwritten in each iteration: the counter reports the last opening, not a mean.
        uiMs = threadCpuMs() - cpuBefore;
        state.PauseTiming();
        rows = world->view->model() ? world->view->model()->rowCount() : 0;
        world.reset();
        // The library stops a running timer when the loop ends, so the pause around the teardown
        // has to be undone here.
        state.ResumeTiming();
    }
    state.counters["collections"] = rows;
    state.counters["ui_thread_ms"] = uiMs;
}
BENCHMARK(BM_CollectionsTabOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_CollectionDelta20Pages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<CollectionWorld>();
        world->cache(10);
        world->backend.onJson("GET", "/collections/check", 200,
                              QJsonObject{{"need_to_sync", true}});
        auto page = std::make_shared<int>(0);
        world->backend.on("GET", "/collections/sync", [page](const FakeHttpRequest&) {
            // Pages follow the order of the requests; the cursor a request carries is not looked
            // at. Page 0 holds rows 100 to 129 and page 19 rows 670 to 699.
            const int index = (*page)++;
            QJsonArray rows;
            for (int r = 0; r < kBenchRowsPerPage; ++r) {
                const int i = 100 + index * kBenchRowsPerPage + r;
                // Row 100 is stamped 160 minutes after 09:00, at 11:40, later than the cached rows
                // and the stored cursor at 09:09.
                rows.append(benchRow(i, 60 + i));
            }
            QJsonObject reply{{"data", rows}, {"has_next", index + 1 < kBenchDeltaPages}};
            // Pages 0 to 18 name their last row as the next cursor: page 0 gives "col-0129" and
            // 12:09. Page 19 has no successor, so it carries no cursor and ends the delta.
            if (index + 1 < kBenchDeltaPages) {
                const int last = 100 + index * kBenchRowsPerPage + kBenchRowsPerPage - 1;
                reply.insert("next_since", benchRow(last, 60 + last).value("updated_at"));
                reply.insert("next_since_id", benchRow(last, 60 + last).value("id"));
            }
            return FakeHttpReply::json(200, reply);
        });
        world->open();
        if (!world->waitPainted()) {
            state.ResumeTiming();
            state.SkipWithError(("the list did not show its rows: " +
                                 world->container->read(collectionListNotifierProvider)
                                     .state()
                                     .error()
                                     .message.toStdString())
                                    .c_str());
            break;
        }
        QApplication::processEvents();
        // Stored only now: the opening's own check found no cursor and asked nothing.
        benchAwait(
            world->local->setCursor("c1", CollectionCursor{QStringLiteral("2026-03-02T09:09:00Z"),
                                                           QStringLiteral("col-0009")}));
        CollectionListNotifier& list = world->container->read(collectionListNotifierProvider);
        state.ResumeTiming();
        // Awaiting the whole task puts the requests, the loopback replies and the cache writes
        // inside the timed span.
        benchAwait(list.syncFromSocket());
        QApplication::sendPostedEvents();
        world->window.repaint();
        state.PauseTiming();
        // 610 when every page landed.
        state.counters["rows_shown"] = world->view->model()->rowCount();
        state.counters["pages"] = *page;
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CollectionDelta20Pages)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    // The conversation cache's repository is built with its client, which asks for the address.
    qputenv("DEFAULT_URL", "https://bench.invalid");
    qputenv("X_API_KEY", "bench");
    QApplication app(argc, argv);
    // Runs after QApplication has taken Qt's own options out of the arguments, and takes out the
    // benchmark flags in turn.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
