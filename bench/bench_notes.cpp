// The note cache at scale: opening the list from a database of 20,000 notes over 40 companies
// (2 KB bodies), the 30 newest read and decoded into notes, with the query plans checked to
// use the table's two indexes; and applying a sync of 500 changed and 100 deleted notes the
// way the list does (deletes one by one, one upsert batch, the cursor, the re-read of the
// first 30), on its own ("ui_ms": the UI thread's own CPU time) and through NoteListNotifier
// from a server on loopback.

#include "base_repositories/api/base_api_service.h"
#include "base_repositories/local_persistence/app_database.h"
#include "core/network/session_links.h"
#include "core/socket/check/socket_check_providers.h"
#include "fake_backend.h"
#include "features/auth/presentation/session_providers.h"
#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/data/datasources/note_remote_datasource.h"
#include "features/notes/data/db/cached_notes_dao.h"
#include "features/notes/data/models/note_model.h"
#include "features/notes/data/repositories/note_repository_impl.h"
#include "features/notes/presentation/providers/note_list_notifier.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <benchmark/benchmark.h>

#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

// Times reading a page from the note cache, applying a sync to it, and a sync run through the list
// notifier, on databases built in a temporary directory. Each benchmark fills a NoteBenchStore,
// works on company "c7" and drives coroutines to their end with noteBenchFinish(). The first two
// time the work inside a coroutine and report it as manual time; all three also add up this
// thread's CPU time around the call. Generated rows follow from their ids and one base time, so
// stored, changed and deleted notes can be matched by number.
double noteBenchUiCpuMs() {
    timespec now{};
    // This clock counts the CPU time of the calling thread, so waiting and work on other threads
    // are left out. One second and 500,000 ns come out as 1000.5 ms.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs a coroutine from ordinary code and turns an empty result into an exception, so a call that
// hangs cannot pass as a measurement. The plain auto return type makes the moved value a new
// object, not a reference into the local result.
template <class T> auto noteBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 600000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

// A rich-text body of about 2 KB.
QString noteBenchBody(int i) {
    QJsonArray ops;
    // The array is serialized again each turn to measure it in bytes. With a one-digit id a turn
    // adds 116 bytes, so 17 turns give 1,973 and the loop stops after 18, at 2,089. The body
    // therefore passes 2,000 by less than one pair of ops.
    while (QJsonDocument(ops).toJson(QJsonDocument::Compact).size() < 2000) {
        ops.append(QJsonObject{{"insert", QStringLiteral("Item %1 of the supplier list ").arg(i)},
                               {"attributes", QJsonObject{{"bold", true}}}});
        ops.append(QJsonObject{{"insert", "\n"}, {"attributes", QJsonObject{{"list", "bullet"}}}});
    }
    return QString::fromUtf8(QJsonDocument(ops).toJson(QJsonDocument::Compact));
}

// Times are written in UTC to the whole second, so two versions of a note differ in updated_at
// only if their seconds differ. Ids divisible by 11 are pinned.
QJsonObject noteBenchRow(int id, qint64 createdSecs, qint64 updatedSecs) {
    return QJsonObject{
        {"id", QString::number(id)},
        {"title", QStringLiteral("Note %1").arg(id)},
        {"context", noteBenchBody(id)},
        {"is_pinned", id % 11 == 0},
        {"is_locked", false},
        {"tags", QJsonArray{QJsonObject{{"id", 1}, {"name", "Suppliers"}}}},
        {"created_at", QDateTime::fromSecsSinceEpoch(createdSecs, Qt::UTC).toString(Qt::ISODate)},
        {"updated_at", QDateTime::fromSecsSinceEpoch(updatedSecs, Qt::UTC).toString(Qt::ISODate)},
    };
}

// In seconds since the epoch. A fixed base, not the current time, gives the rows the same times in
// each run.
constexpr qint64 kNoteBenchBase = 1'770'000'000;

// Built in the order the parts depend on each other: preferences, database, then the data source
// over the database's DAO. Google Benchmark may call a benchmark function several times to settle
// the iteration count, and each call builds its store anew.
struct NoteBenchStore {
    explicit NoteBenchStore(int companies, int perCompany) {
        prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
        noteBenchFinish(prefs->init());
        db = std::make_unique<AppDatabase>(
            openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
        local = std::make_shared<NoteLocalDataSource>(db->cachedNotesDao(), prefs);
        for (int company = 0; company < companies; ++company) {
            QList<Note> notes;
            for (int i = 0; i < perCompany; ++i) {
                // Ids run on across companies: with 500 each, company 7 holds 3500 to 3999. The
                // benchmarks below count on this where they write 7 * 500.
                const int id = company * perCompany + i;
                // Notes are created a minute apart and updated five seconds later, so within a
                // company a higher id is newer by both times.
                notes.append(NoteModel::fromJson(
                    noteBenchRow(id, kNoteBenchBase + id * 60, kNoteBenchBase + id * 60 + 5)));
            }
            noteBenchFinish(local->upsertNotes(QDateTime::currentDateTime(),
                                               QStringLiteral("c%1").arg(company), notes));
        }
    }

    // Throws unless the statement's plan searches the table through `index` without sorting
    // the company's rows (sorting the ties of one time, the note id, is fine).
    void requirePlan(const std::string& sql, const char* index) {
        // The lambda takes its own copy of the statement text and returns a plain string, so
        // nothing of the SQLite statement is used after it ends. The text needs exactly one
        // placeholder, as only parameter 1 is bound.
        const QString plan = noteBenchFinish(db->run([sql](SQLite::Database& raw) {
            SQLite::Statement explain(raw, "EXPLAIN QUERY PLAN " + sql);
            explain.bind(1, "c7");
            QString text;
            while (explain.executeStep()) {
                // Column 3 of EXPLAIN QUERY PLAN is the readable detail. The rows are joined so
                // that the check below searches the whole plan at once.
                text += QString::fromStdString(explain.getColumn(3).getString()) + "; ";
            }
            return text;
        }));
        // A full sort reads "USE TEMP B-TREE FOR ORDER BY". A sort of the trailing terms has more
        // words between FOR and ORDER BY, so it does not match and passes.
        if (!plan.contains(QLatin1String(index)) ||
            plan.contains(QLatin1String("TEMP B-TREE FOR ORDER BY"))) {
            throw std::runtime_error("query plan without " + std::string(index) + ": " +
                                     plan.toStdString());
        }
    }

    // Declared first and so destroyed last: the data source and the database are gone before the
    // directory with their files is removed.
    QTemporaryDir dir;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::unique_ptr<AppDatabase> db;
    std::shared_ptr<NoteLocalDataSource> local;
};

// Reads in a row inside one coroutine, so the harness's polling of a finished task does not
// count.
QCoro::Task<qint64> cachedListReadsNs(std::shared_ptr<NoteLocalDataSource> local, int count) {
    QElapsedTimer wall;
    wall.start();
    for (int i = 0; i < count; ++i) {
        // The coroutine holds its own shared pointer to the data source, which keeps it alive
        // while a read is suspended.
        QCoro::Task<QList<Note>> reading = local->getNotes(QStringLiteral("c7"));
        const QList<Note> notes = co_await std::move(reading);
        // Company 7 has 500 notes, so a full page is certain. Any other size means the time would
        // be for different work.
        if (notes.size() != 30) {
            throw std::runtime_error("not 30 notes");
        }
    }
    co_return wall.nsecsElapsed();
}

void BM_OpenFromCacheAmongTwentyThousand(benchmark::State& state) {
    NoteBenchStore store(40, 500);
    // Both plans are checked before the loop, so a missing index stops the run and does not just
    // show up as a slower figure.
    store.requirePlan("SELECT note_id FROM cached_notes WHERE company_id = ? "
                      "ORDER BY created_at DESC LIMIT 30",
                      "idx_cached_notes_company_created");
    store.requirePlan("SELECT note_id FROM cached_notes WHERE company_id = ? "
                      "ORDER BY updated_at DESC, note_id DESC LIMIT 1",
                      "idx_cached_notes_company_updated");
    constexpr int reads = 20;
    double uiMs = 0;
    for (auto _ : state) {
        const double before = noteBenchUiCpuMs();
        const qint64 ns = noteBenchFinish(cachedListReadsNs(store.local, reads));
        // Divided by the reads here, and by the iterations through kAvgIterations below, so the
        // counter is CPU time per read.
        uiMs += (noteBenchUiCpuMs() - before) / reads;
        // Nanoseconds to seconds for one read: 40,000,000 ns over 20 reads is reported as 0.002 s.
        state.SetIterationTime(double(ns) / 1e9 / reads);
    }
    state.counters["rows"] = 20000;
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenFromCacheAmongTwentyThousand)->Unit(benchmark::kMillisecond)->UseManualTime();

// Gives ids 3600 to 4099 with the creation times the store's formula gives them, and a new update
// time for each round.
QList<Note> noteBenchChanged(int round) {
    QList<Note> notes;
    for (int i = 0; i < 500; ++i) {
        const int id = 7 * 500 + 100 + i;
        // The newest stored update is 1,199,945 s after the base, so 10,000,000 s is later than
        // all of them. Adding the round makes each round one second newer than the one before.
        notes.append(NoteModel::fromJson(
            noteBenchRow(id, kNoteBenchBase + id * 60, kNoteBenchBase + 10'000'000 + round)));
    }
    return notes;
}

// What the list does with a sync reply, in its order; the time of each step.
struct SyncSteps {
    // The steps are in nanoseconds and do not overlap, so total() is the time from the first call
    // to the built list state.
    qint64 writeNs = 0;
    qint64 cursorNs = 0;
    qint64 readNs = 0;
    qint64 total() const { return writeNs + cursorNs + readNs; }
};

// One clock runs through all three steps, and each step is the reading less the steps before it.
// Readings of 30, 31 and 36 ms give 30 for the write, 1 for the cursor and 5 for the read. The
// lists are taken by value, so the coroutine frame owns them across suspensions.
QCoro::Task<SyncSteps> applySyncNs(std::shared_ptr<NoteRepository> repository, QList<Note> changed,
                                   QStringList deleted) {
    SyncSteps steps;
    QElapsedTimer wall;
    wall.start();
    QCoro::Task<void> caching =
        repository->applySyncToCache(QStringLiteral("c7"), deleted, changed);
    co_await std::move(caching);
    steps.writeNs = wall.nsecsElapsed();
    // Starts only after the write has been awaited, so a write that throws leaves the earlier
    // cursor in place.
    QCoro::Task<void> storing =
        repository->persistNoteSince(QStringLiteral("c7"), QStringLiteral("2026-03-02T10:00:00Z"));
    co_await std::move(storing);
    steps.cursorNs = wall.nsecsElapsed() - steps.writeNs;
    QCoro::Task<QList<Note>> reading = repository->getCachedNotes(QStringLiteral("c7"));
    const QList<Note> shown = co_await std::move(reading);
    // Building the next list state counts as part of the read step.
    NoteListState next = NoteListState{}.copyWith({.notes = shown, .currentPage = 1});
    benchmark::DoNotOptimize(next);
    steps.readNs = wall.nsecsElapsed() - steps.writeNs - steps.cursorNs;
    co_return steps;
}

void BM_ApplySyncOf500ChangedAnd100Deleted(benchmark::State& state) {
    NoteBenchStore store(40, 500);
    // The remote data source is null, so the three repository calls in applySyncNs() have to work
    // from the local store alone.
    auto repository = std::make_shared<NoteRepositoryImpl>(nullptr, store.local, nullptr,
                                                           RealTimeSource::instance());
    int round = 0;
    double uiMs = 0;
    double writeMs = 0;
    double cursorMs = 0;
    double readMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Building 500 notes with 2 KB bodies costs time of its own, so it is done before the CPU
        // reading is taken. The first round is 1, as the counter is raised before use.
        const QList<Note> changed = noteBenchChanged(++round);
        QStringList deleted;
        for (int i = 0; i < 100; ++i) {
            // The range alternates: round 1 gives ids 3600 to 3699, which are also among the
            // changed notes, and round 2 gives 3500 to 3599, which are not.
            deleted << QString::number(7 * 500 + i + 100 * (round % 2));
        }
        state.ResumeTiming();
        const double before = noteBenchUiCpuMs();
        const SyncSteps steps = noteBenchFinish(applySyncNs(repository, changed, deleted));
        // This spans the whole noteBenchFinish() call, so driving the task counts here, while the
        // step times are taken inside the coroutine.
        uiMs += noteBenchUiCpuMs() - before;
        writeMs += double(steps.writeNs) / 1e6;
        cursorMs += double(steps.cursorNs) / 1e6;
        readMs += double(steps.readNs) / 1e6;
        // Manual time is in seconds and covers the steps alone.
        state.SetIterationTime(double(steps.total()) / 1e9);
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
    state.counters["write_ms"] = benchmark::Counter(writeMs, benchmark::Counter::kAvgIterations);
    state.counters["cursor_ms"] = benchmark::Counter(cursorMs, benchmark::Counter::kAvgIterations);
    state.counters["read_ms"] = benchmark::Counter(readMs, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ApplySyncOf500ChangedAnd100Deleted)->Unit(benchmark::kMillisecond)->UseManualTime();

// A fixed session with a token and a company, so the providers that read it need no stored login.
class NoteBenchSession final : public SessionNotifier {
protected:
    SessionState build(Ref&) override {
        SessionState state;
        state.token = QStringLiteral("t");
        state.hasCompany = true;
        return state;
    }
};

// The whole path: the socket result, the sync reply fetched from loopback and read, and the
// list's writes and re-read.
void BM_SyncThroughTheList(benchmark::State& state) {
    NoteBenchStore store(40, 500);
    FakeBackend backend;
    if (!backend.start()) {
        throw std::runtime_error("the fake backend did not start");
    }
    QJsonArray rows;
    for (const Note& note : noteBenchChanged(1)) {
        // Takes the JSON that each note keeps from fromJson(), so the server sends the same rows
        // the store would be given. The dereference needs sourceJson to be set.
        rows.append(*note.sourceJson);
    }
    for (int i = 0; i < 100; ++i) {
        // Deletions arrive as rows with is_deleted set. Ids 3500 to 3599 lie just below the
        // changed ones, so no id comes twice in the reply.
        rows.append(QJsonObject{{"id", QString::number(7 * 500 + i)},
                                {"is_deleted", true},
                                {"updated_at", "2026-03-02T10:00:00Z"}});
    }
    backend.onJson("GET", "/notes/sync", 200, QJsonObject{{"data", rows}});
    // The plain list route answers with no notes, so the rows of this benchmark come from the
    // cache and the sync reply.
    backend.onJson("GET", "/notes", 200, QJsonObject{{"data", QJsonArray()}});
    BaseAPIService::Config config;
    config.apiKey = QStringLiteral("bench");
    config.links = std::make_shared<SessionLinks>(SessionLinks::standIns());
    config.timeSource = &RealTimeSource::instance();
    BaseAPIService service(backend.httpBaseUrl(), config);
    auto repository =
        std::make_shared<NoteRepositoryImpl>(std::make_shared<NoteRemoteDatasource>(service),
                                             store.local, nullptr, RealTimeSource::instance());
    ProviderContainer container(
        {sessionProvider.overrideWith([] { return std::make_unique<NoteBenchSession>(); }),
         socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("c7")),
         noteCompanyIdProvider.overrideWithValue(QStringLiteral("c7")),
         noteRepositoryProvider.overrideWithValue(std::shared_ptr<NoteRepository>(repository))});
    // Held through the whole loop so that the list provider has a listener while it is read.
    ProviderSubscription keep = container.listen(noteListProvider, [] {});
    // The first load runs to its end here, so the loop times the sync alone.
    while (container.read(noteListProvider).state().isLoading) {
        QCoreApplication::processEvents();
    }
    double uiMs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Puts the stored cursor back, untimed, so each iteration starts its sync from the same
        // point. The reply is fixed and does not depend on the cursor.
        noteBenchFinish(store.local->setSince(QStringLiteral("c7"), "2026-03-01T00:00:00Z"));
        state.ResumeTiming();
        const double before = noteBenchUiCpuMs();
        noteBenchFinish(container.read(noteListProvider)
                            .applySocketCheckResult(NoteCheckResult{.needToSync = true}));
        uiMs += noteBenchUiCpuMs() - before;
    }
    state.counters["ui_ms"] = benchmark::Counter(uiMs, benchmark::Counter::kAvgIterations);
    // Ends the subscription before the container is disposed. Left to the closing brace, it would
    // end after dispose().
    keep = {};
    container.dispose();
}
BENCHMARK(BM_SyncThroughTheList)->Unit(benchmark::kMillisecond);

// Takes Qt's log messages and prints nothing, so logging from the timed code adds no output cost.
void dropNoteBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    // No widgets are used here, so a QCoreApplication is enough to give the coroutines and the
    // loopback server an event loop.
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropNoteBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
