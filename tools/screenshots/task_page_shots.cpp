/*
 * Photographs the task list page, its filter sheet and one task's detail page in each look. The
 * pages run on their real providers: JSON answers are placed in the backend first, then the
 * repositories are renewed so that their requests reach it. Each look stacks the sheet and then
 * the detail page over the same list page, and clears them all before the next look. The list, the
 * detail answer and the opened page are tied together by the id shot-1.
 */
#include "task_page_shots.h"

#include "shot_settle.h"
#include "still_backend.h"

#include "core/session/app_keys.h"
#include "features/request_ticket/presentation/record_comment_providers.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "features/task/presentation/widgets/task_detail_page_opener.h"
#include "features/task/presentation/widgets/task_filter_side_sheet.h"
#include "features/todo/presentation/pages/todo_list_page.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QVBoxLayout>

#include <vector>

namespace {

// One seeded task as plain text for the JSON. An empty string means there is no value; a null
// pointer is not allowed, since the optional fields are tested by reading their first character.
struct PageShotTask {
    const char* id;
    const char* title;
    const char* lane;
    const char* status;
    const char* priority;
    const char* creator;
    const char* due;
    const char* description;
    const char* department;
    const char* project;
};

// Turns a seed into one row of the backend's answer, with the index filling in what the seed does
// not hold. Index 1 gives TSK-2041, creator 21, proof required and a creation time of
// 2026-12-02T09:15:00.
QJsonObject pageShotTaskJson(const PageShotTask& seed, int index) {
    QJsonObject task{
        {"id", seed.id},
        {"tracking_code", QStringLiteral("TSK-%1").arg(2040 + index)},
        {"title", seed.title},
        {"status", seed.status},
        {"board_status", seed.lane},
        {"priority", seed.priority},
        {"assignee_id", "7"},
        {"assignee_name", "Aye Chan Moe"},
        {"created_by", QStringLiteral("%1").arg(20 + index)},
        {"creator_name", seed.creator},
        {"requires_proof", index == 1},
        {"created_at",
         QStringLiteral("2026-12-0%1T0%2:15:00").arg(1 + index % 2).arg(8 + index % 2)},
        {"description", seed.description},
    };
    // An empty due date leaves the key out instead of sending an empty string that would have to
    // be read as a date. The department and project below follow the same rule, while the
    // description is sent even when empty.
    if (*seed.due) {
        task.insert("due_date", seed.due);
    }
    if (*seed.department) {
        task.insert("department_name", seed.department);
        // The position is sent only together with a department, so just the first seed gets one.
        task.insert("position_name", "Store Keeper");
    }
    if (*seed.project) {
        task.insert("project_name", seed.project);
    }
    return task;
}

// The order matters: the detail answer is built from the first entry, which must keep the id
// shot-1 used in the served paths and when the page is opened.
const PageShotTask kPageShotTasks[] = {
    {"shot-1", "Prepare the quarterly stock count", "todo", "open", "high", "Aye Aye Khaing", "",
     "Count Yard B with @[Min Thu](21) and bring the signed sheets to the office.", "Warehouse",
     ""},
    {"shot-2", "Photograph the loading bay for the audit", "todo", "open", "medium", "Min Thu",
     "2026-12-03T10:30:00", "", "", "Yangon Warehouse Expansion"},
    {"shot-3", "Renew the office internet contract", "todo", "open", "urgent", "Hnin Wai",
     "2026-11-30T17:00:00", "Compare the two offers before signing.", "", ""},
    {"shot-4", "Book the training room for Friday", "todo", "open", "low", "Kyaw Zin", "", "", "",
     ""},
};

// Wraps the rows as a single full page. The last page equals the current one, so the answer
// announces nothing further to load, and the total of 4 comes from the rows themselves.
QJsonObject pageShotList() {
    QJsonArray rows;
    int i = 0;
    for (const PageShotTask& seed : kPageShotTasks) {
        rows.append(pageShotTaskJson(seed, i++));
    }
    return QJsonObject{{"data", rows},
                       {"meta", QJsonObject{{"current_page", 1},
                                            {"last_page", 1},
                                            {"per_page", 30},
                                            {"total", int(rows.size())}}}};
}

QJsonObject pageShotDetail() {
    QJsonObject task = pageShotTaskJson(kPageShotTasks[0], 0);
    task.insert("project_name", "Yangon Warehouse Expansion");
    task.insert("due_date", "2026-12-05T16:00:00");
    task.insert("status_history", QJsonArray{QJsonObject{{"id", "sh1"},
                                                         {"actor_name", "Aye Chan Moe"},
                                                         {"from_board_status", "pending"},
                                                         {"to_board_status", "todo"},
                                                         {"created_at", "2026-12-01T10:00:00"}}});
    return QJsonObject{{"data", task}};
}

} // namespace

bool saveTaskPageShots(QWidget& window, MyApp& app, ProviderContainer& container,
                       StillBackend& backend,
                       const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    // The numbers have to agree with each other and with the list: 8 done and 4 remaining make 12,
    // and the list serves four open rows.
    backend.serveJson("/tasks/summary", QJsonObject{{"total", 12},
                                                    {"done", 8},
                                                    {"remaining", 4},
                                                    {"next_due_at", "2026-12-02T16:30:00"}});
    // All answers are in place before the repositories are renewed and the first page is built, so
    // no request comes too early.
    backend.serveJson("/tasks", pageShotList());
    backend.serveJson("/tasks/shot-1", pageShotDetail());
    backend.serveJson("/tasks/shot-1/comments", QJsonObject{{"data", QJsonArray{}}});
    // The repositories were built against the address the tool starts with.
    container.invalidate(taskRepositoryProvider);
    container.invalidate(recordCommentRepositoryProvider);
    bool ok = true;
    // Keeps the filter sheets' coroutines until the function returns. They are not awaited here,
    // because each would finish only after its sheet had closed, too late for the picture.
    std::vector<QCoro::Task<void>> sheets;
    for (const ShotLook& look : kShotLooks) {
        look.apply(app);
        auto* holder = new QWidget;
        holder->setAutoFillBackground(true);
        auto* column = new QVBoxLayout(holder);
        column->setContentsMargins(0, 0, 0, 0);
        navigator->push(new PageRoute(holder, QStringLiteral("taskPageShots")));
        settleFor(50);
        column->addWidget(new TodoListPage(container, holder));
        const bool loaded = settleUntil(
            [&container] {
                const auto& list =
                    container.read(taskListNotifierProvider(TaskScope::mine)).state();
                // An answer without rows does not count as loaded, so an empty list runs into the
                // time limit and is not saved.
                return list.hasValue() && !list.value().tasks.isEmpty();
            },
            3000);
        settleFor(400);
        ok = loaded && save(window, QStringLiteral("todo_hub_my_tasks") + look.suffix()) && ok;

        sheets.push_back(showTaskFilterSideSheet(holder, container, TaskScope::mine));
        settleFor(600);
        ok = save(window, QStringLiteral("task_filter_sheet") + look.suffix()) && ok;
        // Takes away only the sheet. The list page stays, because its holder is still needed to
        // open the detail page.
        navigator->pop();
        settleFor(300);

        openTaskDetailPage(holder, container, QStringLiteral("shot-1"));
        // The detail comes through its own provider, so the list having loaded says nothing about
        // it.
        settleUntil(
            [&container] {
                return container.read(taskByIdProvider(QStringLiteral("shot-1")))
                    .state()
                    .hasValue();
            },
            3000);
        settleFor(500);
        ok = save(window, QStringLiteral("task_detail_page") + look.suffix()) && ok;
        // Removes the detail page and the list page together, leaving the next look an empty stack
        // above the first route.
        navigator->popUntilFirst();
        settleFor(150);
    }
    kShotLooks[0].apply(app);
    return ok;
}
