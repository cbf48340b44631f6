// The chat page's list with 2,000 rows of wrapped text of mixed lengths (and a day line
// every 25 rows) in a 1280 x 800 window: opening at the newest row up to the first
// painted frame, and scrolling a screen at a time. The counters give
// the row widgets alive. Run with QT_QPA_PLATFORM=offscreen.
#include "common_widget/positioned_list/positioned_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 2000;
constexpr int kDayLineEvery = 25;

const QStringList& rowTexts() {
    static const QStringList texts = [] {
        const QString sentence = QStringLiteral(
            "The quarterly figures are in the shared folder, please look before Friday. ");
        const QString myanmar = QStringLiteral("အစည်းအဝေး မှတ်တမ်းကို သောကြာနေ့ မတိုင်မီ ပို့ပေးပါ။ ");
        QStringList result;
        for (int i = 0; i < kRows; ++i) {
            if (i % kDayLineEvery == 0) {
                result.append(QStringLiteral("Day %1").arg(i / kDayLineEvery));
                continue;
            }
            // 1 to 9 sentences: rows of one to several wrapped lines.
            const int sentences = 1 + (i * 7) % 9;
            result.append((i % 5 == 0 ? myanmar : sentence).repeated(sentences));
        }
        return result;
    }();
    return texts;
}

int rowKind(int index) {
    return index % kDayLineEvery == 0 ? 1 : 0;
}

// A window holding a reversed list of the rows, as the chat page has it.
struct ListWindow {
    QWidget window;
    PositionedList* list = nullptr;

    ListWindow() {
        window.resize(1280, 800);
        list = new PositionedList(&window);
        list->setGeometry(0, 0, 1280, 800);
        list->setReversed(true);
        list->setPadding(QMargins(10, 10, 10, 10));
        list->setInitialPosition(0, 0);
        list->setDelegate({
            [] { return kRows; },
            [](int i) { return QStringLiteral("m%1").arg(i); },
            rowKind,
            [](int i, QWidget* recycled) -> QWidget* {
                auto* label = static_cast<QLabel*>(recycled);
                if (!label) {
                    label = new QLabel;
                    label->setWordWrap(true);
                    label->setContentsMargins(12, 6, 12, 6);
                    label->setAlignment(rowKind(i) == 1 ? Qt::AlignCenter : Qt::AlignLeft);
                }
                label->setText(rowTexts()[i]);
                return label;
            },
        });
    }
};

void BM_OpenAtNewestToFirstPaintedFrame(benchmark::State& state) {
    rowTexts();
    std::unique_ptr<ListWindow> w;
    int alive = 0;
    for (auto _ : state) {
        w = std::make_unique<ListWindow>();
        w->window.show();
        const QPixmap frame = w->window.grab();
        benchmark::DoNotOptimize(frame.cacheKey());
        state.PauseTiming();
        alive = w->list->builtWidgetCount();
        const QList<ItemPosition> shown = w->list->itemPositions();
        if (shown.isEmpty() || shown.front().index != 0) {
            state.SkipWithError("the newest row is not shown");
        }
        w.reset();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["alive_widgets"] = alive;
    state.counters["rows"] = kRows;
}

// Argument 0: the scroll alone (rows moved, built and measured); 1: the whole frame, with
// the posted events the event loop delivers next: the layout request of newly shown rows
// and the window's repaint into its backing store.
void BM_ScrollAScreenAndPaint(benchmark::State& state) {
    const int stage = int(state.range(0));
    ListWindow w;
    w.window.show();
    QApplication::processEvents();
    int most = 0;
    for (auto _ : state) {
        if (w.list->itemPositions().back().index == kRows - 1) {
            state.PauseTiming();
            w.list->jumpTo(0, 0);
            QApplication::sendPostedEvents();
            state.ResumeTiming();
        }
        QKeyEvent pageUp(QEvent::KeyPress, Qt::Key_PageUp, Qt::NoModifier);
        QApplication::sendEvent(w.list, &pageUp);
        if (stage == 1) {
            QApplication::sendPostedEvents();
        }
        most = std::max(most, w.list->builtWidgetCount());
    }
    state.counters["max_alive_widgets"] = most;
    state.counters["rows"] = kRows;
}

} // namespace

BENCHMARK(BM_OpenAtNewestToFirstPaintedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollAScreenAndPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
