// The task board's painted lanes (offscreen, light theme). "scroll": one lane of 300 cards,
// 307 px wide and 800 px high, scrolled 120 px a frame from the top to the bottom and back,
// each frame scrolled, laid out and the lane's viewport painted, with "frame_max_ms",
// "frame_p99_ms" and "layouts_rebuilt" (card layouts made after the first pass over every
// card: none, the layouts are kept per width). "resize": five lanes of 60 cards side by
// side, the board going from 1,000 to 1,600 px wide (lanes from 260 to 307 px) and back,
// each step every lane resized, laid out anew and painted. Titles mix short, two-line and
// Myanmar texts; due dates, priorities and names vary.
// Run with QT_QPA_PLATFORM=offscreen.
#include "features/task/presentation/widgets/board/task_board.h"
#include "features/task/presentation/widgets/board/task_board_lane_cards.h"
#include "framework/state/provider_container.h"
#include "shared/theme/theme_controller.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

TaskBoardLane benchLane(int cards, WorkRequestBoardStatus status) {
    QList<Task> tasks;
    const TaskPriority priorities[] = {TaskPriority::low, TaskPriority::medium, TaskPriority::high,
                                       TaskPriority::urgent};
    for (int i = 0; i < cards; ++i) {
        Task task;
        task.id = QStringLiteral("t-%1").arg(i);
        task.trackingCode = QStringLiteral("TSK-%1").arg(10000 + i);
        switch (i % 3) {
        case 0:
            task.title = QStringLiteral("Check the stock count %1").arg(i);
            break;
        case 1:
            task.title = QStringLiteral("Prepare the quarterly delivery report for the Mandalay "
                                        "warehouse and send it to finance %1")
                             .arg(i);
            break;
        default:
            task.title = QStringLiteral("ဈေးနှုန်းစာရင်း ပြန်စစ်ရန် %1").arg(i);
            break;
        }
        task.status = TaskStatus::open;
        task.boardStatus = status;
        task.priority = priorities[i % 4];
        task.creatorName = i % 2 ? QStringLiteral("Daw Khin Myo") : QStringLiteral("Ko Zaw Lin");
        task.assigneeName = QStringLiteral("Aung Min Thu");
        task.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(i * 600);
        if (i % 2 == 0) {
            task.dueAt = QDateTime(QDate(2026, 12, 20), QTime(17, 0)).addDays(i % 20);
        }
        tasks.append(task);
    }
    TaskBoardLane lane;
    lane.rows = TaskRows(tasks);
    lane.meta.currentPage = 1;
    lane.meta.lastPage = 1;
    lane.meta.total = cards;
    return lane;
}

void BM_TaskBoardLaneScroll(benchmark::State& state) {
    ProviderContainer container;
    TaskBoardLaneCards lane(container, {TaskScope::mine, WorkRequestBoardStatus::todo}, nullptr);
    lane.resize(307, 800);
    lane.show();
    lane.setLane(benchLane(300, WorkRequestBoardStatus::todo));
    QApplication::processEvents();
    lane.repaint();
    QScrollBar* bar = lane.verticalScrollBar();
    // One pass over every card first: each is laid out once at this width.
    for (int y = 0; y <= bar->maximum(); y += 120) {
        bar->setValue(y);
        lane.viewport()->repaint();
    }
    bar->setValue(0);
    const int builtBefore = lane.cardsDelegate()->layoutsBuilt();
    std::vector<double> times;
    int direction = 1;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        if (bar->value() >= bar->maximum()) {
            direction = -1;
        } else if (bar->value() <= bar->minimum()) {
            direction = 1;
        }
        bar->setValue(bar->value() + direction * 120);
        QApplication::sendPostedEvents();
        lane.viewport()->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = times.empty() ? 0 : times.back();
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["layouts_rebuilt"] = lane.cardsDelegate()->layoutsBuilt() - builtBefore;
    state.counters["cards"] = 300;
}
BENCHMARK(BM_TaskBoardLaneScroll)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_TaskBoardResize(benchmark::State& state) {
    ProviderContainer container;
    QWidget board;
    const WorkRequestBoardStatus statuses[] = {
        WorkRequestBoardStatus::pending, WorkRequestBoardStatus::todo,
        WorkRequestBoardStatus::ongoing, WorkRequestBoardStatus::completed,
        WorkRequestBoardStatus::rejected};
    std::vector<TaskBoardLaneCards*> lanes;
    for (WorkRequestBoardStatus status : statuses) {
        auto* lane = new TaskBoardLaneCards(container, {TaskScope::mine, status}, nullptr, &board);
        lane->setLane(benchLane(60, status));
        lanes.push_back(lane);
    }
    const auto place = [&](int boardWidth) {
        const int width = TaskBoard::laneWidthFor(5, boardWidth);
        board.resize(5 * width + 4 * TaskBoard::kLaneGap, 800);
        int x = 0;
        for (TaskBoardLaneCards* lane : lanes) {
            lane->setGeometry(x, 0, width, 800);
            x += width + TaskBoard::kLaneGap;
        }
        for (TaskBoardLaneCards* lane : lanes) {
            // What the next paint does first: every row placed at the new width.
            lane->doItemsLayout();
        }
        board.repaint();
    };
    board.show();
    place(1000);
    QApplication::processEvents();
    std::vector<double> times;
    bool wide = false;
    QElapsedTimer clock;
    for (auto _ : state) {
        wide = !wide;
        clock.start();
        place(wide ? 1600 : 1000);
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["step_max_ms"] = times.empty() ? 0 : times.back();
    state.counters["step_median_ms"] = times.empty() ? 0 : times[times.size() / 2];
    state.counters["cards"] = 300;
}
BENCHMARK(BM_TaskBoardResize)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char** argv) {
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
