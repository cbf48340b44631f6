// The narrow window's history search over 5,000 loaded sessions. Per keystroke: the filter
// over the lower-cased titles (goal: under 2 ms) and the whole keystroke, filter plus the
// list's new rows and one paint of a 430 × 700 list (only the visible rows are painted).
// Scrolling: one step of the list and its paint (goal: a frame well under 16 ms, 60 fps).

#include "features/ask/presentation/pages/ask_mobile_history_page.h"
#include "shared/theme/app_fonts.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <benchmark/benchmark.h>

namespace {

constexpr int kHistoryBenchSessions = 5000;

QStringList historyBenchTitles() {
    const QStringList words{"Weekly", "plan",   "budget", "review", "Bagan",   "retreat",
                            "offer",  "letter", "sales",  "report", "Myanmar", "notes"};
    QStringList titles;
    titles.reserve(kHistoryBenchSessions);
    for (int i = 0; i < kHistoryBenchSessions; ++i) {
        titles << QStringLiteral("%1 %2 %3 #%4")
                      .arg(words[i % words.size()], words[(i * 7 + 3) % words.size()],
                           words[(i * 5 + 1) % words.size()])
                      .arg(i);
    }
    return titles;
}

// What a user types, one keystroke at a time, then erases.
const QStringList kHistoryBenchKeystrokes{"p",    "pl",  "pla", "plan", "plan ",
                                          "plan", "pla", "pl",  "p",    ""};

void BM_HistoryFilterPerKeystroke(benchmark::State& state) {
    ask::HistorySessionFilter filter;
    filter.setTitles(historyBenchTitles());
    qsizetype at = 0;
    qsizetype shown = 0;
    for (auto _ : state) {
        const QList<int> hits = filter.filter(kHistoryBenchKeystrokes[at]);
        shown += hits.size();
        benchmark::DoNotOptimize(hits.data());
        at = (at + 1) % kHistoryBenchKeystrokes.size();
    }
    state.counters["sessions"] = kHistoryBenchSessions;
    state.counters["shown_per_keystroke"] =
        benchmark::Counter(double(shown), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HistoryFilterPerKeystroke)->Unit(benchmark::kMicrosecond);

struct HistoryBenchList {
    HistoryBenchList() : titles(historyBenchTitles()) {
        for (int i = 0; i < titles.size(); ++i) {
            ids << QStringLiteral("s%1").arg(i);
        }
        filter.setTitles(titles);
        view.resize(430, 700);
        view.show();
        QCoreApplication::processEvents();
        frame = QImage(view.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    }
    void show(const QString& query) {
        QStringList shownIds;
        QStringList shownTitles;
        for (int at : filter.filter(query)) {
            shownIds << ids[at];
            shownTitles << titles[at];
        }
        view.setRows(std::move(shownIds), std::move(shownTitles));
    }
    void paint() { view.viewport()->render(&frame); }

    QStringList titles;
    QStringList ids;
    ask::HistorySessionFilter filter;
    ask::HistorySessionListView view;
    QImage frame;
};

void BM_HistoryKeystrokeWithPaint(benchmark::State& state) {
    HistoryBenchList list;
    qsizetype at = 0;
    for (auto _ : state) {
        list.show(kHistoryBenchKeystrokes[at]);
        list.paint();
        at = (at + 1) % kHistoryBenchKeystrokes.size();
    }
    state.counters["painted_rows"] = list.view.lastPaintedRows();
}
BENCHMARK(BM_HistoryKeystrokeWithPaint)->Unit(benchmark::kMicrosecond);

void BM_HistoryScrollFrame(benchmark::State& state) {
    HistoryBenchList list;
    list.show(QString());
    QScrollBar* bar = list.view.verticalScrollBar();
    int step = 0;
    for (auto _ : state) {
        // One wheel step down, back to the top at the end.
        step = (step + 1) % 400;
        bar->setValue(step * 49 * 3);
        list.paint();
    }
    state.counters["painted_rows"] = list.view.lastPaintedRows();
}
BENCHMARK(BM_HistoryScrollFrame)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::registerBundled();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
