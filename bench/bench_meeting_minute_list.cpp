// The meeting-minute list panel with 1,000 loaded cards (1280 x 800 window, the panel 360 px
// wide as on the desktop page, offscreen): "open": from the list state handed to a new panel
// to the window painted; "scroll": 120 px a frame from the top to the bottom and back, each
// frame scrolled, laid out and the whole viewport painted, with "frame_max_ms", "frame_p99_ms",
// "frames_over_16ms" and "max_cards_painted" (the cards one frame paints: only the visible
// rows). Titles mix short, two-line and Myanmar texts; chips and recordings vary.
// Run with QT_QPA_PLATFORM=offscreen.
#include "features/meeting_minute/presentation/providers/meeting_minute_list_notifier.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_model.h"
#include "features/meeting_minute/presentation/widgets/meeting_minute_list_panel.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

constexpr int kBenchListMinutes = 1000;

// The moduli differ, so the cards combine their parts in many ways. Card 15, for instance, has a
// short title, no location (15 % 5 is 0), no transcript, a summary, and no recording (15 % 4 is
// 3).
QList<MeetingMinute> benchListMinutes() {
    QList<MeetingMinute> minutes;
    for (int i = 0; i < kBenchListMinutes; ++i) {
        MeetingMinute minute;
        minute.id = QStringLiteral("mm-%1").arg(i);
        switch (i % 3) {
        case 0:
            minute.title = QStringLiteral("Weekly planning %1").arg(i);
            break;
        case 1:
            minute.title = QStringLiteral("Quarterly budget review with finance, procurement and "
                                          "the regional leads about the delayed parts %1")
                               .arg(i);
            break;
        default:
            minute.title = QStringLiteral("ဈေးနှုန်းအသစ် ဆွေးနွေးပွဲ %1").arg(i);
            break;
        }
        minute.location = i % 5 == 0 ? QString() : QStringLiteral("Room %1").arg(i % 12);
        // Start times rise by one minute per card, so no two are equal and the last is 16 h 39 min
        // after the first.
        minute.meetingAt = QDateTime(QDate(2026, 12, 14), QTime(8, 0)).addSecs(i * 60);
        minute.hasTranscript = i % 2 == 0;
        minute.hasSummary = i % 3 == 0;
        minute.hasRecording = i % 4 != 3;
        // Set on all cards, also those with hasRecording false; the values go from 10:00 to 26:39.
        minute.recordingDuration = std::chrono::seconds{600 + i};
        minutes.append(minute);
    }
    return minutes;
}

// The list as loaded; nothing is asked of a server (no further page).
class BenchListNotifier final : public MeetingMinuteListNotifier {
public:
    explicit BenchListNotifier(MeetingMinuteListState loaded) : loaded_(std::move(loaded)) {}

protected:
    // Returns a copy, so the stored state is unchanged and a second build gives the same list.
    MeetingMinuteListState build(Ref&) override { return loaded_; }

private:
    MeetingMinuteListState loaded_;
};

MeetingMinuteListState benchLoadedState() {
    MeetingMinuteListState state;
    state.minutes = benchListMinutes();
    state.isLoading = false;
    return state;
}

// A window whose left column is empty until openPanel is called, so that setting up the window and
// opening the panel can be timed apart.
struct ListWindow {
    // The override captures the state by value: the factory may run after the constructor has
    // returned, when the caller's reference could be gone.
    explicit ListWindow(const MeetingMinuteListState& state)
        : container({meetingMinuteListNotifierProvider.overrideWith(
              [state] { return std::make_unique<BenchListNotifier>(state); })}) {
        window.resize(1280, 800);
        auto* row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        window.show();
        // Handles the events of showing the empty window now, so they do not fall into the time of
        // opening the panel.
        QApplication::processEvents();
    }
    // Inserting the panel into the layout makes the window its parent and owner. Index 0 puts it
    // before the stretch, which takes the remaining width.
    void openPanel() {
        panel = new MeetingMinuteListPanel(container);
        panel->setFixedWidth(360);
        static_cast<QHBoxLayout*>(window.layout())->insertWidget(0, panel);
    }
    // Null before openPanel, and also when the panel holds no loaded list, so callers have to
    // check it.
    MeetingMinuteLoadedList* list() const {
        return panel ? panel->findChild<MeetingMinuteLoadedList*>() : nullptr;
    }

    // Declared before the window so that it is destroyed after it: the window deletes the panel,
    // and the panel was built with this container.
    ProviderContainer container;
    QWidget window;
    MeetingMinuteListPanel* panel = nullptr;
};

void BM_MeetingMinuteListOpen(benchmark::State& state) {
    const MeetingMinuteListState loaded = benchLoadedState();
    int painted = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<ListWindow>(loaded);
        state.ResumeTiming();
        w->openPanel();
        // Runs the posted show and layout events of the new panel; without them the repaint below
        // could come before the panel is visible and has its size.
        QApplication::sendPostedEvents();
        w->window.repaint();
        state.PauseTiming();
        // -1 means that no list was found, which keeps it apart from a list that painted 0 cards.
        painted = w->list() ? w->list()->delegate()->paintedCards() : -1;
        // Destroyed while the clock is paused, so tearing down the window does not count as
        // opening time.
        w.reset();
        state.ResumeTiming();
    }
    state.counters["cards"] = kBenchListMinutes;
    state.counters["cards_painted"] = painted;
}
BENCHMARK(BM_MeetingMinuteListOpen)->Unit(benchmark::kMillisecond)->Iterations(10);

void BM_MeetingMinuteListScroll(benchmark::State& state) {
    ListWindow w(benchLoadedState());
    w.openPanel();
    QApplication::sendPostedEvents();
    w.window.repaint();
    MeetingMinuteLoadedList* list = w.list();
    if (!list) {
        state.SkipWithError("the list is not shown");
        return;
    }
    QScrollBar* bar = list->verticalScrollBar();
    std::vector<double> times;
    int direction = 1;
    int mostPainted = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        // The direction turns only at an end of the range. The scroll bar clamps its value, so
        // with a maximum of 1,000 a step from 960 stops at 1,000 and the next frame goes back up.
        if (bar->value() >= bar->maximum()) {
            direction = -1;
        } else if (bar->value() <= bar->minimum()) {
            direction = 1;
        }
        // Reset for each frame, so the count read after the repaint is that of one frame and not a
        // running total.
        list->delegate()->resetPaintedCards();
        bar->setValue(bar->value() + direction * 120);
        QApplication::sendPostedEvents();
        // What a scroll repaints: the list's viewport (the rest of the window stays).
        list->viewport()->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        mostPainted = std::max(mostPainted, list->delegate()->paintedCards());
    }
    // The maximum and the percentile below rely on this ascending order.
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = times.empty() ? 0 : times.back();
    // For 1,200 frames the index is 1,188, which leaves 11 slower frames above it. For a non-empty
    // list the index is always below the size.
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["frames_over_16ms"] =
        double(std::count_if(times.begin(), times.end(), [](double ms) { return ms > 16; }));
    state.counters["max_cards_painted"] = mostPainted;
}
// The fixed count gives every run the same number of samples, and up to 144,000 px of travel.
BENCHMARK(BM_MeetingMinuteListScroll)->Unit(benchmark::kMillisecond)->Iterations(1200);

} // namespace

int main(int argc, char** argv) {
    // Only a default: a platform chosen in the environment is kept. It must come before the
    // application object.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
