/*
 * Photographs the task widgets stacked in a bare route, then the reject sheet over them, in each
 * look. The table gets its rows directly from seeds, while the progress banner reads a summary
 * served by the backend, so that summary is the only answer prepared and the only one waited for.
 * In light mode an extra picture shows the table scrolled to its far end. The holder that carries
 * the widgets is also where the table is looked up and what the sheet is opened from.
 */
#include "task_view_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "common_widget/tables/painted_table_view.h"
#include "common_widget/tables/reusable_table.h"
#include "core/session/app_keys.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/my_tasks_progress_banner.h"
#include "features/task/presentation/widgets/task_description_text.h"
#include "features/task/presentation/widgets/task_reject_side_sheet.h"
#include "features/task/presentation/widgets/task_table.h"
#include "features/task/presentation/widgets/task_view_mode_switcher.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QScrollBar>
#include <QVBoxLayout>

#include <vector>

namespace {

// One seeded row. A missing lane gives a task with no board status, as TSK-1046 has, and an empty
// client leaves the client name unset. The client must not be null, since its first character is
// read to tell whether there is one.
struct ShotTask {
    const char* code;
    const char* title;
    const char* creator;
    std::optional<WorkRequestBoardStatus> lane;
    TaskPriority priority;
    const char* client;
    // Days from the shot's day; none for no due date.
    std::optional<int> dueInDays;
};

// Turns the seeds into table rows without any repository. The rows cover every case the table has
// to draw here: with and without a lane, a client and a due date.
TaskRows shotTasks() {
    const ShotTask seeds[] = {
        {"TSK-1042", "Prepare the quarterly stock count", "Aye Aye Khaing",
         WorkRequestBoardStatus::todo, TaskPriority::high, "", std::nullopt},
        {"TSK-1043", "Renew the office internet contract", "Min Thu",
         WorkRequestBoardStatus::ongoing, TaskPriority::medium, "Golden Land Logistics", 3},
        {"TSK-1044", "Fix the printer on the second floor", "Hnin Wai",
         WorkRequestBoardStatus::pending, TaskPriority::urgent, "", std::nullopt},
        {"TSK-1045", "Send the signed purchase order to the supplier", "Kyaw Zin",
         WorkRequestBoardStatus::completed, TaskPriority::low, "Shan Hills Tea", -2},
        {"TSK-1046", "Collect visitor badges", "Su Myat", std::nullopt, TaskPriority::low, "",
         std::nullopt},
        {"TSK-1047", "Review the new hire checklist", "Aye Aye Khaing",
         WorkRequestBoardStatus::rejected, TaskPriority::medium, "", std::nullopt},
        {"TSK-1048", "Book the training room for Friday", "Min Thu", WorkRequestBoardStatus::todo,
         TaskPriority::urgent, "Yangon Freight", 1},
    };
    // A fixed day in place of the current time, so ages and dates derived from it come out the
    // same on every run.
    const QDateTime day(QDate(2026, 12, 2), QTime(9, 30));
    QList<Task> tasks;
    int i = 0;
    for (const ShotTask& seed : seeds) {
        Task task;
        // Ids count from shot-task-1 in seed order. The reject sheet names its task by such an id,
        // so moving a seed changes which task it is about.
        task.id = QStringLiteral("shot-task-%1").arg(++i);
        task.trackingCode = QString::fromUtf8(seed.code);
        task.title = QString::fromUtf8(seed.title);
        task.creatorName = QString::fromUtf8(seed.creator);
        task.boardStatus = seed.lane;
        task.priority = seed.priority;
        // Steps back a day and an hour for each row: the first is created on 1 December at 08:30,
        // the seventh on 25 November at 02:30.
        task.createdAt = day.addDays(-i).addSecs(-3600 * i);
        if (*seed.client) {
            task.clientName = QString::fromUtf8(seed.client);
        }
        if (seed.dueInDays) {
            // Six hours after the shot's time of day, so 3 days gives 5 December at 15:30 and -2
            // gives 30 November at 15:30.
            task.dueAt = day.addDays(*seed.dueInDays).addSecs(6 * 3600);
        }
        tasks.append(task);
    }
    return TaskRows(tasks);
}

// The pieces as the desktop My Tasks page stacks them, in a route of the window.
QWidget* pushTaskViews(Navigator& navigator, ProviderContainer& container) {
    auto* holder = new QWidget;
    holder->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(24, 20, 24, 20);
    column->setSpacing(16);
    navigator.push(new PageRoute(holder, QStringLiteral("taskViewShots")));
    settleFor(50);
    auto* toolbar = new QHBoxLayout;
    toolbar->addWidget(new TaskViewModeSwitcher(container, TaskScope::mine, holder));
    // The stretch takes the spare width, so the switcher keeps its own size at the leading edge.
    toolbar->addStretch(1);
    column->addLayout(toolbar);
    column->addWidget(new MyTasksProgressBanner(container, holder));
    // As narrow as a list row's text, so the description shows its two lines and ellipsis.
    auto* description = new TaskDescriptionText(
        QStringLiteral("Count the stock with @[Aye Aye Khaing](u7) and check #[Inventory](k1) "
                       "before Friday; bring the signed sheets to the office so the totals can be "
                       "entered the same day and the report sent out."),
        holder);
    description->setFixedWidth(460);
    column->addWidget(description);
    // Only the table has a stretch factor, so it takes the height that the toolbar, banner and
    // description leave over.
    column->addWidget(new TaskTable(container, shotTasks(), holder), 1);
    return holder;
}

} // namespace

bool saveTaskViewShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // Matches the seven seeded rows, with 3 done and 4 remaining adding up to 7, though the banner
    // and the table do not share their data.
    backend.serveJson("/tasks/summary", QJsonObject{{"total", 7},
                                                    {"done", 3},
                                                    {"remaining", 4},
                                                    {"next_due_at", "2026-12-02T16:30:00"}});
    // The repository was built against the address the tool starts with.
    container.invalidate(taskRepositoryProvider);
    bool ok = true;
    // Each sheet's task waits for its route until the pictures are done.
    std::vector<QCoro::Task<void>> sheets;
    // The second seed, TSK-1043, which is in the ongoing lane.
    const QString rejected = QStringLiteral("shot-task-2");
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        QWidget* holder = pushTaskViews(*navigator, container);
        // Only the summary can be late, as the table was built with its rows already in hand.
        const bool loaded = settleUntil(
            [&container] { return container.read(taskSummaryProvider).state().hasValue(); }, 3000);
        settleFor(300);
        ok = loaded && save(window, QStringLiteral("task_views") + look.suffix()) && ok;
        // Tests the mode alone, so light looks in either language get this picture and dark ones
        // do not.
        if (look.mode == AppThemeMode::light) {
            // The far end of the table: the due dates and the "View Detail" discs.
            if (auto* table = holder->findChild<TaskTable*>()) {
                QScrollBar* sideways = table->table()->view()->horizontalScrollBar();
                // The maximum is read after the settling above, because a scroll bar has no useful
                // range until its view has been laid out.
                sideways->setValue(sideways->maximum());
                settleFor(200);
                ok = save(window, QStringLiteral("task_table_end") + look.suffix()) && ok;
            }
        }

        // The remark goes into the task's shared state before the sheet opens, so the sheet can
        // show it from the start, in the language of the look.
        container.read(taskDetailNotifierProvider(rejected))
            .setRejectRemark(look.myanmar ? QStringLiteral("ဤလုပ်ငန်းသည် ကျွန်ုပ်၏ တာဝန် မဟုတ်ပါ။")
                                          : QStringLiteral("This is not part of my role; please "
                                                           "assign it to the facilities team."));
        // Started but not awaited, so the code goes on to take the picture while the sheet is
        // open.
        sheets.push_back(showTaskRejectSideSheet(holder, container, rejected));
        settleFor(600);
        ok = save(window, QStringLiteral("task_reject_sheet") + look.suffix()) && ok;
        // Closes the sheet and the page under it in one go; the holder is not used after this.
        navigator->popUntilFirst();
        settleFor(150);
    }
    kShotLooks[0].apply(app);
    return ok;
}
