// The call history column's list with 10,000 loaded rows in a 1920 × 1080 window (offscreen):
// painting the rows on screen while scrolling (goal: under 4 ms a frame, for 60 fps), appending
// a page of 30 rows (goal: under 1 ms, inserted rows, never a model reset), and a hover moving
// from one row to the next (it repaints those rows only; the counter says how many rows the
// next paint drew).

#include "common_widget/tables/paginated_list_view.h"
#include "features/call/presentation/call_log_list_state.h"
#include "features/call/presentation/widgets/call_history_column.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/call_log_tile.h"

#include <QApplication>
#include <QListView>
#include <QPixmap>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

// Ids, names and numbers come from the absolute index i, so a page built with first = 10,000
// carries on where rows 0 to 9,999 stopped and repeats no id.
QList<CallLogEntry> benchHistoryEntries(int first, int count) {
    QList<CallLogEntry> entries;
    entries.reserve(count);
    const QDateTime start = QDateTime::currentDateTime();
    for (int i = first; i < first + count; ++i) {
        CallLogEntry entry;
        entry.id = QString::number(i);
        // Every fifth row has no peer id. The others use 300 to 339, the keys of the status map in
        // BenchHistory: row 46 gets "306", which is busy there because 6 % 3 is 0.
        entry.peerId = i % 5 == 0 ? QString() : QString::number(300 + i % 40);
        entry.name = QStringLiteral("Colleague Number %1").arg(i % 40);
        entry.peerNumber = QStringLiteral("09%1").arg(420'000'000 + i);
        entry.direction = CallDirection(i % 3);
        entry.duration = std::chrono::seconds(i % 4000);
        // Rows lie ten minutes apart with the newest first, so row 9,999 starts about 69 days
        // before now.
        entry.startedAt = start.addSecs(-600LL * i);
        entries << entry;
    }
    return entries;
}

// The window owns the list through Qt's parent link, so the raw pointer is valid as long as this
// struct lives and must not be deleted by hand.
struct BenchHistory {
    BenchHistory() {
        window.resize(1920, 1080);
        list = new CallHistoryList(&window);
        list->setGeometry(0, 64, 432, 1080 - 64);
        CallLogTile::Context context;
        for (int i = 0; i < 40; ++i) {
            context.statuses.insert(QString::number(300 + i),
                                    i % 3 == 0 ? CallPeerStatus::busy : CallPeerStatus::available);
        }
        context.canDial = true;
        list->tile()->setContext(context);
        CallLogListState state;
        state.entries = benchHistoryEntries(0, 10'000);
        state.hasMore = true;
        list->showState(state, QString());
        window.show();
        // Handles the events posted by show() here, so that they don't fall into the first timed
        // iteration.
        QApplication::processEvents();
    }

    QWidget window;
    CallHistoryList* list = nullptr;
};

// Moves the scroll bar 97 units a frame and wraps before the end, so frames start at varied places
// in the list. The modulo needs a maximum above zero, which 10,000 rows in a view about 1,000
// pixels high provide.
void BM_CallHistoryPaintVisibleRows(benchmark::State& state) {
    BenchHistory bench;
    QListView* view = bench.list->view();
    QPixmap target(view->viewport()->size());
    int offset = 0;
    const int range = view->verticalScrollBar()->maximum();
    for (auto _ : state) {
        view->verticalScrollBar()->setValue(offset);
        offset = (offset + 97) % range;
        // Set to zero for each frame, so the counter reported after the loop is the last frame's
        // rows and not a sum.
        bench.list->tile()->paintedRows = 0;
        // Draws the viewport at once into the pixmap, so the frame doesn't wait for a paint event
        // from the loop.
        view->viewport()->render(&target);
        benchmark::DoNotOptimize(bench.list->tile()->paintedRows);
    }
    state.counters["rowsPainted"] = bench.list->tile()->paintedRows;
}
BENCHMARK(BM_CallHistoryPaintVisibleRows)->Unit(benchmark::kMicrosecond);

void BM_CallHistoryAppendPage(benchmark::State& state) {
    BenchHistory bench;
    CallLogListModel* model = bench.list->model();
    int resets = 0;
    // Connected after BenchHistory has filled the list, so only resets caused by the appends are
    // counted.
    QObject::connect(model, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    CallLogListState next;
    next.entries = model->entries();
    for (auto _ : state) {
        state.PauseTiming();
        // The current size is the next free index. The list handed to showState holds the old rows
        // plus 30 new ones, and building it stays outside the measured time.
        next.entries += benchHistoryEntries(int(next.entries.size()), 30);
        state.ResumeTiming();
        bench.list->showState(next, QString());
    }
    state.counters["rows"] = model->rowCount();
    state.counters["resets"] = resets;
}
// The list grows with every iteration, so the count is fixed: 200 pages of 30 add 6,000 rows, and
// runs stay comparable.
BENCHMARK(BM_CallHistoryAppendPage)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_CallHistoryHoverMove(benchmark::State& state) {
    BenchHistory bench;
    int row = 0;
    for (auto _ : state) {
        bench.list->tile()->paintedRows = 0;
        // Only rows 0 to 9 are hovered, in a list that is never scrolled here. After row 9 the
        // hover jumps back to row 0.
        bench.list->setHover(row, int(CallLogTile::Part::row));
        row = (row + 1) % 10;
        // The repaint the hover asked for: only the rows whose look changed.
        QApplication::processEvents();
        benchmark::DoNotOptimize(bench.list->tile()->paintedRows);
    }
    state.counters["rowsRepainted"] = bench.list->tile()->paintedRows;
}
BENCHMARK(BM_CallHistoryHoverMove)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    // The platform is chosen when QApplication is constructed, so this must come first. A value
    // already set in the environment wins, which lets the bench run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
