/*
 * Photographs the task board in each look, once for the user's own tasks and once for those
 * created for others. Fixed seed cards become Task objects, a read-only repository filters them by
 * scope and lane, and a container private to these pictures hands that repository to the board.
 * Each round pushes a fresh route, waits until every lane has something to show, saves the picture
 * and pops back to the first route. A failed picture turns the result false, but the remaining
 * ones are still tried.
 */
#include "task_board_shots.h"

#include "shot_settle.h"

#include "core/session/app_keys.h"
#include "features/task/domain/repositories/task_repository.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/board/task_board.h"
#include "features/task/presentation/widgets/board/task_board_lane_view.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QDateTime>
#include <QVBoxLayout>

#include <memory>

namespace {

// One seeded card. The flag at the end decides both ids: a card marked mine is assigned to user 1
// and created by 7, while the others are created by 1 and assigned to 9. The names are display
// text only and play no part in the filtering.
struct ShotCard {
    const char* code;
    const char* title;
    const char* creator;
    const char* assignee;
    WorkRequestBoardStatus lane;
    TaskPriority priority;
    // Days from the shot's day; none for no due date.
    std::optional<int> dueInDays;
    bool mine;
};

// Builds the whole list anew on each call from constants, so repeated reads by different lanes get
// the same ids, dates and order.
QList<Task> shotBoardTasks() {
    using Lane = WorkRequestBoardStatus;
    const ShotCard seeds[] = {
        {"TSK-2101", "Call the courier about the late parcel", "Min Thu", "Aung Min Thu",
         Lane::pending, TaskPriority::low, std::nullopt, true},
        {"TSK-2102", "Prepare the quarterly stock count for the Mandalay warehouse and send it",
         "Aye Aye Khaing", "Aung Min Thu", Lane::todo, TaskPriority::high, std::nullopt, true},
        {"TSK-2103", "Book the training room for Friday", "Hnin Wai", "Aung Min Thu", Lane::todo,
         TaskPriority::urgent, 1, true},
        {"TSK-2104", "Renew the office internet contract", "Kyaw Zin", "Aung Min Thu",
         Lane::ongoing, TaskPriority::medium, -1, true},
        {"TSK-2105", "Review the supplier's price list", "Su Myat", "Aung Min Thu", Lane::ongoing,
         TaskPriority::medium, std::nullopt, true},
        {"TSK-2106", "Send the signed purchase order", "Min Thu", "Aung Min Thu", Lane::completed,
         TaskPriority::low, -2, true},
        {"TSK-2201", "Check the delivery van's papers", "Aung Min Thu", "Zaw Lin", Lane::pending,
         TaskPriority::medium, std::nullopt, false},
        {"TSK-2202", "Translate the safety notice into Myanmar", "Aung Min Thu", "Thiri Aung",
         Lane::ongoing, TaskPriority::high, 2, false},
        {"TSK-2203", "Count the returned pallets", "Aung Min Thu", "Ko Ko Naing", Lane::rejected,
         TaskPriority::low, std::nullopt, false},
    };
    const QDateTime day(QDate(2026, 12, 2), QTime(9, 30));
    QList<Task> tasks;
    int i = 0;
    for (const ShotCard& seed : seeds) {
        Task task;
        // The counter goes up here, before its other uses, so ids start at shot-board-1 and the
        // creation time below uses the same number.
        task.id = QStringLiteral("shot-board-%1").arg(++i);
        task.trackingCode = QString::fromUtf8(seed.code);
        task.title = QString::fromUtf8(seed.title);
        task.creatorName = QString::fromUtf8(seed.creator);
        task.createdBy = seed.mine ? QStringLiteral("7") : QStringLiteral("1");
        task.assigneeName = QString::fromUtf8(seed.assignee);
        // getTasks tells the two boards apart by this id alone, so it must stay "1" for the user's
        // own cards and differ for the rest.
        task.assigneeId = seed.mine ? QStringLiteral("1") : QStringLiteral("9");
        task.boardStatus = seed.lane;
        // Only the completed lane closes a task; a rejected card keeps the open status.
        task.status = seed.lane == Lane::completed ? TaskStatus::completed : TaskStatus::open;
        task.priority = seed.priority;
        // Each card is a day and an hour older than the one before: the first is created on 1
        // December at 08:30, the second on 30 November at 07:30.
        task.createdAt = day.addDays(-i).addSecs(-3600 * i);
        if (seed.dueInDays) {
            // Fixed times, so the pictures stay alike: past ones are overdue, later ones years
            // ahead are not.
            task.dueAt = *seed.dueInDays < 0
                             ? day.addDays(*seed.dueInDays).addSecs(8 * 3600)
                             : QDateTime(QDate(2030, 1, 7), QTime(16, 30)).addDays(*seed.dueInDays);
        }
        tasks.append(task);
    }
    return tasks;
}

// The seeded tasks, answered at once; the board only reads.
class ShotTaskRepository final : public TaskRepository {
public:
    QCoro::Task<Result<PaginatedTasks>> getTasks(TaskQuery query) override {
        PaginatedTasks page;
        for (const Task& task : shotBoardTasks()) {
            const bool mine = task.assigneeId == QLatin1String("1");
            if ((query.scope == TaskScope::mine) == mine &&
                (!query.boardStatus || task.boardStatus == query.boardStatus)) {
                page.items.append(task);
            }
        }
        // Counted after filtering, so the total belongs to the lane that was asked for and not to
        // all nine seeds.
        page.meta.total = page.items.size();
        page.meta.perPage = TaskQuery::pageSize;
        co_return Success<PaginatedTasks>{page};
    }
    QCoro::Task<Result<TaskSummary>> getSummary() override { co_return Success<TaskSummary>{}; }
    QCoro::Task<Result<Task>> getTask(QString) override { co_return Failure{"task_not_found"}; }
    // This and the other changing calls answer with a failure, so the seeds stay the same
    // throughout the run.
    QCoro::Task<Result<void>> createQuickTask(CreateQuickTaskRequest) override {
        co_return Failure{"unexpected_error"};
    }
    QCoro::Task<Result<Task>> changeStatus(QString, WorkRequestBoardStatus,
                                           std::optional<QString>) override {
        co_return Failure{"unexpected_error"};
    }
    QCoro::Task<Result<Task>> complete(QString, std::optional<QString>) override {
        co_return Failure{"unexpected_error"};
    }
    QCoro::Task<Result<Task>> forceComplete(QString) override {
        co_return Failure{"unexpected_error"};
    }
};

// A lane is ready once it has either its cards or its empty marker; a lane with neither is still
// waiting for its answer.
bool lanesShown(const TaskBoard& board) {
    for (TaskBoardLaneView* lane : board.lanes()) {
        if (!lane->cards() && !lane->emptyLane()) {
            return false;
        }
    }
    // Without this check a board that has not built its lanes yet would pass, because the loop
    // would find nothing to object to.
    return !board.lanes().isEmpty();
}

} // namespace

bool saveTaskBoardShots(QWidget& window, MyApp& app,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The board's own state over the seeded tasks, apart from the app's.
    ProviderContainer container(
        {taskRepositoryProvider.overrideWithValue(std::make_shared<ShotTaskRepository>())});
    bool ok = true;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        for (const TaskScope scope : {TaskScope::mine, TaskScope::createdByMe}) {
            auto* holder = new QWidget;
            holder->setAutoFillBackground(true);
            auto* column = new QVBoxLayout(holder);
            column->setContentsMargins(24, 20, 24, 20);
            navigator->push(new PageRoute(holder, QStringLiteral("taskBoardShots")));
            settleFor(50);
            auto* board = new TaskBoard(container, scope, holder);
            column->addWidget(board);
            const bool loaded = settleUntil([board] { return lanesShown(*board); }, 3000);
            settleFor(300);
            const QString name = scope == TaskScope::mine ? QStringLiteral("task_board")
                                                          : QStringLiteral("task_board_created");
            // A board that did not load in time is not saved at all. The save stands before ok in
            // the expression, so an earlier failure does not skip this picture.
            ok = loaded && save(window, name + look.suffix()) && ok;
            // Going back to the first route gives the next board the same starting point.
            navigator->popUntilFirst();
            settleFor(150);
        }
    }
    // Puts the app back in the first look, so whatever runs next does not inherit the last one.
    kShotLooks[0].apply(app);
    return ok;
}
