// The task pages on the UI thread (offscreen, light theme), over repositories that answer at
// once (the network is not what is measured):
//   BM_TaskListScroll         My Tasks' list of 600 loaded tasks, 1,200 × 800, scrolled 120 px
//                             a frame top to bottom and back, each frame scrolled and the
//                             viewport painted: "frame_max_ms", "frame_p99_ms" and
//                             "layouts_rebuilt" (row layouts made after a first pass over
//                             every row). Goal: every frame under 2 ms, no layout rebuilt.
//   BM_ApplyRowChangeRepaint  applyRowChange of a task on screen (a new title, so its row is
//                             laid out again) as the list shows it, then the repaint of that
//                             row. Goal: under 1 ms.
//   BM_TaskDetailBuild        the detail page's body for a task with 50 attachments, 100
//                             history entries, 100 status changes and a thread of 200
//                             comments, built and laid out at 1,280 px. Goal: under 15 ms.
// Run with QT_QPA_PLATFORM=offscreen.
#include "features/request_ticket/domain/repositories/record_comment_repository.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/pages/task_detail_page.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/task_list_row.h"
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

using Lane = WorkRequestBoardStatus;

// Builds a task from its index alone, so each run paints the same rows. The fields repeat at
// different periods, which mixes them: task 6 has the short title, a description, a due date of 26
// December and a project, while task 7 has the long title and none of the other three.
Task pagesTask(int i) {
    Task task;
    task.id = QString::number(200000 + i);
    task.trackingCode = QStringLiteral("TSK-%1").arg(200000 + i);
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
    if (i % 2 == 0) {
        task.description =
            QStringLiteral("Call the supplier, then confirm the count and the date.");
    }
    task.boardStatus = Lane::todo;
    // Casts 0 to 3 straight to the enum, so the priority a task gets follows the enum's numbering.
    task.priority = TaskPriority(i % 4);
    task.assigneeId = QStringLiteral("u1");
    task.assigneeName = QStringLiteral("Aye Chan");
    // Gives u2 to u41, so the creator is never the assignee, u1.
    task.createdBy = QStringLiteral("u%1").arg(2 + i % 40);
    task.creatorName = i % 2 ? QStringLiteral("Daw Khin Myo") : QStringLiteral("Ko Zaw Lin");
    task.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(i * 600);
    if (i % 3 == 0) {
        task.dueAt = QDateTime(QDate(2026, 12, 20), QTime(17, 0)).addDays(i % 20);
    }
    // A task has a department or a project, never both; three in five have neither.
    if (i % 5 == 0) {
        task.departmentName = QStringLiteral("Logistics");
    } else if (i % 5 == 1) {
        task.projectName = QStringLiteral("Yangon Warehouse Expansion");
    }
    return task;
}

// Answers from memory: no method awaits anything, so no waiting enters the measurements. Arguments
// are ignored, and the list page built in the constructor is returned for every query, whatever
// its filter or page.
class PagesTaskRepository final : public TaskRepository {
public:
    explicit PagesTaskRepository(int rows) {
        for (int i = 0; i < rows; ++i) {
            page_.items.append(pagesTask(i));
        }
        // All rows sit on page 1 of 1, even when there are more of them than perPage, so the
        // metadata announces no further page to load.
        page_.meta.currentPage = 1;
        page_.meta.lastPage = 1;
        page_.meta.perPage = 30;
        page_.meta.total = rows;
    }
    // Set by the benchmark before use; until then it is a default task. The status calls return it
    // as it stands, without applying the change asked for.
    Task detailed;

    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery) override {
        co_return Success<PaginatedTasks>{page_};
    }
    QCoro::Task<Result<TaskSummary>> getSummary() override {
        co_return Success<TaskSummary>{TaskSummary{}};
    }
    QCoro::Task<Result<Task>> getTask(QString) override { co_return Success<Task>{detailed}; }
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest) override {
        co_return Success<void>{};
    }
    QCoro::Task<Result<Task>> changeStatus(QString, Lane, std::optional<QString>) override {
        co_return Success<Task>{detailed};
    }
    QCoro::Task<Result<Task>> complete(QString, std::optional<QString>) override {
        co_return Success<Task>{detailed};
    }
    QCoro::Task<Result<Task>> forceComplete(QString) override { co_return Success<Task>{detailed}; }

private:
    PaginatedTasks page_;
};

// Holds one list of comments and returns it for every thread. Posting and editing answer with an
// empty comment and leave the list as it was, so its size stays what the benchmark put in.
class PagesCommentRepository final : public RecordCommentRepository {
public:
    QList<RecordComment> comments;

    QCoro::Task<Result<QList<RecordComment>>> getComments(RecordCommentThread) override {
        co_return Success<QList<RecordComment>>{comments};
    }
    QCoro::Task<Result<RecordComment>> postComment(RecordCommentThread, QString,
                                                   std::optional<QString>, QStringList) override {
        co_return Success<RecordComment>{RecordComment{}};
    }
    QCoro::Task<Result<RecordComment>> editComment(RecordCommentThread, QString, QString) override {
        co_return Success<RecordComment>{RecordComment{}};
    }
    QCoro::Task<Result<QList<RecordCommentHistoryEntry>>> getHistory(RecordCommentThread) override {
        // The outer braces make the Success, the inner ones its empty list.
        co_return Success<QList<RecordCommentHistoryEntry>>{{}};
    }
};

// Joins a container to the in-memory repositories. The member order matters: both repositories
// must exist before the container's overrides take them, and the container is destroyed first. The
// pointers stay reachable so that a benchmark can fill in data before anything loads it.
struct PagesBench {
    explicit PagesBench(int rows)
        : tasks(std::make_shared<PagesTaskRepository>(rows)),
          comments(std::make_shared<PagesCommentRepository>()),
          container({taskRepositoryProvider.overrideWithValue(tasks),
                     recordCommentRepositoryProvider.overrideWithValue(comments)}) {}

    std::shared_ptr<PagesTaskRepository> tasks;
    std::shared_ptr<PagesCommentRepository> comments;
    ProviderContainer container;
};

// The list as the page shows it: the quick-create row's slot first, the rows following the
// scope's list state.
struct ShownList {
    // The view is declared before the subscription because the callback writes to it, and so the
    // subscription also ends before the view is destroyed. The callback captures this, so the
    // object must stay where it was built.
    explicit ShownList(PagesBench& bench)
        : view(bench.container, TaskScope::mine, new QWidget, nullptr),
          subscription(bench.container.listen(
              taskListNotifierProvider(TaskScope::mine),
              [this](const AsyncValue<TaskListState>& value) {
                  // A loading or failed state leaves the view untouched. A load that never
                  // succeeds therefore shows as a wrong task count, which the benchmarks check
                  // before timing.
                  if (value.hasValue()) {
                      view.setListState(value.value());
                  }
              },
              true)) {
        view.quickCreateRow()->setFixedHeight(64);
        view.resize(1200, 800);
        view.show();
        // Delivers the events pending from loading and showing, then paints at once, so a
        // benchmark starts with a list already on screen.
        QApplication::processEvents();
        view.repaint();
    }
    TaskListView view;
    ProviderSubscription subscription;
};

void BM_TaskListScroll(benchmark::State& state) {
    PagesBench bench(600);
    ShownList shown(bench);
    // Scrolling an empty or partial list would give good but meaningless times, so the run is
    // reported as an error instead.
    if (shown.view.taskCount() != 600) {
        state.SkipWithError("the list did not load");
        return;
    }
    QScrollBar* bar = shown.view.verticalScrollBar();
    // Steps of 120 px are well under the 800 px height, so successive views overlap and no row
    // between them is skipped.
    for (int y = 0; y <= bar->maximum(); y += 120) {
        bar->setValue(y);
        shown.view.viewport()->repaint();
    }
    // Back at the top, drawn once: the frames measured are scroll steps, not this jump.
    bar->setValue(0);
    shown.view.viewport()->repaint();
    // Taken after the warm-up pass, so the difference at the end counts only layouts made while
    // measuring.
    const int builtBefore = shown.view.layoutsBuilt();
    std::vector<double> times;
    int direction = 1;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        // Turns round at either end. The scroll bar clamps its value: with a maximum of 1,000, a
        // step from 960 stops at 1,000, and the next frame turns back to 880.
        if (bar->value() >= bar->maximum()) {
            direction = -1;
        } else if (bar->value() <= bar->minimum()) {
            direction = 1;
        }
        bar->setValue(bar->value() + direction * 120);
        // Delivers what the scroll has posted within this frame, and the repaint then draws
        // immediately instead of waiting for the event loop. Without both, part of a frame's cost
        // would fall outside its sample.
        QApplication::sendPostedEvents();
        shown.view.viewport()->repaint();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["frame_max_ms"] = times.empty() ? 0 : times.back();
    // The times are sorted ascending, so with 600 frames this is index 594, leaving five samples
    // above it.
    state.counters["frame_p99_ms"] = times.empty() ? 0 : times[times.size() * 99 / 100];
    state.counters["layouts_rebuilt"] = shown.view.layoutsBuilt() - builtBefore;
    state.counters["tasks"] = 600;
}
// A fixed count keeps the number of samples, and so the meaning of the percentile, the same in
// every run.
BENCHMARK(BM_TaskListScroll)->Unit(benchmark::kMillisecond)->Iterations(600);

void BM_ApplyRowChangeRepaint(benchmark::State& state) {
    PagesBench bench(600);
    ShownList shown(bench);
    if (shown.view.taskCount() != 600) {
        state.SkipWithError("the list did not load");
        return;
    }
    // The same notifier that ShownList listens to, so a change made here reaches the view through
    // that subscription, as on the page.
    TaskListNotifier& list = bench.container.read(taskListNotifierProvider(TaskScope::mine));
    Task changed = shown.view.taskAt(2);
    // Task index and model row are different numbers, as the quick-create slot comes before the
    // tasks, so the row is looked up rather than assumed to be 2.
    const int row = shown.view.rowOfTask(2);
    std::vector<double> times;
    int step = 0;
    QElapsedTimer clock;
    for (auto _ : state) {
        // A new number each time makes the title differ from the last, so the row's old layout
        // cannot serve. The string is built before the clock starts and stays out of the reported
        // times.
        changed.title = QStringLiteral("Check the stock count, round %1").arg(++step);
        clock.start();
        list.applyRowChange(changed);
        // The rectangle is asked for after the change, so it fits the row as it now is, and
        // painting is limited to that row.
        shown.view.viewport()->repaint(shown.view.visualRect(shown.view.model()->index(row, 0)));
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    // With 300 samples this is index 150, the upper of the two middle values.
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
}
BENCHMARK(BM_ApplyRowChangeRepaint)->Unit(benchmark::kMicrosecond)->Iterations(300);

// Starts from task 1 for its long title. That task has an odd index and so no description, which
// is why one is set here.
Task detailedTask() {
    Task task = pagesTask(1);
    // The comment thread in BM_TaskDetailBuild is keyed by the same id; change the two together.
    task.id = QStringLiteral("900001");
    task.description = QStringLiteral("Count the pallets in Yard B and compare them with the "
                                      "delivery notes of this week.");
    task.projectName = QStringLiteral("Yangon Warehouse Expansion");
    for (int i = 0; i < 50; ++i) {
        TaskAttachment file;
        file.id = QStringLiteral("f%1").arg(i);
        file.fileName = QStringLiteral("delivery_note_%1.pdf").arg(i);
        file.sizeLabel = QStringLiteral("%1 KB").arg(20 + i);
        task.attachments.append(file);
    }
    // Each pass adds an edit and a status change with the same time, one minute after the pair
    // before, so the two histories interleave from 9:00 to 10:39.
    for (int i = 0; i < 100; ++i) {
        RecordHistoryEntry entry;
        entry.id = QStringLiteral("h%1").arg(i);
        entry.action = RecordHistoryAction::edited;
        entry.actorName = QStringLiteral("Ko Zaw Lin");
        entry.changedKeys = {QStringLiteral("title")};
        entry.from = QStringLiteral("Old title %1").arg(i);
        entry.to = QStringLiteral("New title %1").arg(i);
        entry.createdAt = QDateTime(QDate(2026, 12, 1), QTime(9, 0)).addSecs(i * 60);
        task.history.append(entry);
        RecordStatusChange change;
        change.id = QStringLiteral("s%1").arg(i);
        change.actorName = QStringLiteral("Aye Chan");
        change.fromBoardStatus = i % 2 ? Lane::todo : Lane::ongoing;
        change.toBoardStatus = i % 2 ? Lane::ongoing : Lane::todo;
        change.createdAt = entry.createdAt;
        task.statusHistory.append(change);
    }
    return task;
}

void BM_TaskDetailBuild(benchmark::State& state) {
    PagesBench bench(1);
    // The task and the comments are put in place before the thread is listened to, because the
    // repository hands out its list as it is when asked.
    bench.tasks->detailed = detailedTask();
    for (int i = 0; i < 200; ++i) {
        RecordComment comment;
        comment.id = QStringLiteral("c%1").arg(i);
        comment.content = QStringLiteral("Comment %1 on the count.").arg(i);
        comment.authorName = QStringLiteral("Daw Khin Myo");
        comment.createdAt = QDateTime(QDate(2026, 12, 2), QTime(9, 0)).addSecs(i * 60);
        bench.comments->comments.append(comment);
    }
    QWidget window;
    window.resize(1280, 800);
    window.show();
    // The thread is loaded once, as an open page keeps it.
    ProviderSubscription thread =
        bench.container.listen(recordCommentsProvider(RecordCommentThread{
                                   RecordCommentKind::task, QStringLiteral("900001")}),
                               [](const auto&) {});
    // Lets the thread finish loading before the first sample, so that no sample includes it.
    QApplication::processEvents();
    std::vector<double> times;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        auto* body = new TaskDetailBody(bench.container, bench.tasks->detailed, &window);
        // The window has no layout to size its child, so the body gets its size by hand.
        body->resize(1232, 800);
        body->show();
        // Lays the body out now. Otherwise the work would wait for a posted event and be missing
        // from the sample.
        body->layout()->activate();
        times.push_back(double(clock.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        // Deleting the body also removes it from its parent window, so bodies do not add up over
        // the iterations. The events this leaves are handled while timing is paused, before the
        // next build.
        delete body;
        QApplication::processEvents();
        state.ResumeTiming();
    }
    std::sort(times.begin(), times.end());
    state.counters["max_ms"] = times.empty() ? 0 : times.back();
    state.counters["median_ms"] = times.empty() ? 0 : times[times.size() / 2];
}
BENCHMARK(BM_TaskDetailBuild)->Unit(benchmark::kMillisecond)->Iterations(30);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before QApplication, which picks its platform while it is constructed. A value
        // already set in the environment is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Set before any widget exists, so everything is built and painted in one theme.
    ThemeController::instance().setThemeMode(AppThemeMode::light);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
