/*
 * Defines the providers that connect the task pages' state. The applied query flows from the
 * filters' notifier into the list and lane queries, and the loaded rows flow from the list
 * notifier into the creator choices. Each derived provider watches the one before it, so a change
 * travels down the chain without being pushed by hand.
 */
#include "features/task/presentation/providers/task_state_providers.h"

#include <QHash>

#include <algorithm>

const NotifierProviderFamily<MyTasksNotifier, TaskScope>
    myTasksNotifierProvider({.name = "myTasksNotifier", .autoDispose = true});

const ProviderFamily<TaskQuery, TaskScope> taskQueryProvider(
    [](Ref& ref, const TaskScope& scope) {
        // Narrows the whole filter state to its applied query, so watchers of this provider depend
        // on that part alone.
        return ref.watch(myTasksNotifierProvider(scope)).state().appliedQuery();
    },
    {.name = "taskQuery", .autoDispose = true});

const AsyncNotifierProvider<TaskSummaryNotifier> taskSummaryProvider({.name = "taskSummary",
                                                                      .autoDispose = true});

const AsyncNotifierProviderFamily<TaskByIdNotifier, QString>
    taskByIdProvider({.name = "taskById", .autoDispose = true});

const AsyncNotifierProviderFamily<TaskListNotifier, TaskScope>
    taskListNotifierProvider({.name = "taskListNotifier", .autoDispose = true});

const ProviderFamily<TaskRows, TaskScope> loadedTasksProvider(
    [](Ref& ref, const TaskScope& scope) {
        const AsyncValue<TaskListState>& list = ref.watch(taskListNotifierProvider(scope)).state();
        // Before the first page arrives this gives empty rows, so watchers need no loading case of
        // their own.
        return list.hasValue() ? list.value().tasks : TaskRows{};
    },
    {.name = "loadedTasks", .autoDispose = true});

namespace task_list_rules {

QList<TaskMemberChoice> creatorOptions(const TaskRows& rows) {
    QList<TaskMemberChoice> options;
    // Maps a creator id to its index in options. The indexes hold only until the sort below, after
    // which the map is no longer used.
    QHash<QString, qsizetype> placeOf;
    for (const Task& row : rows) {
        if (row.createdBy.isEmpty() || row.creatorName.isEmpty()) {
            continue;
        }
        const auto found = placeOf.constFind(row.createdBy);
        if (found != placeOf.cend()) {
            // Rows (u1, Bo), (u2, Al), (u1, Cy) give u1 the name Cy in the first place, and the
            // sort then yields Al, Cy.
            options[*found].name = row.creatorName;
        } else {
            placeOf.insert(row.createdBy, options.size());
            options.append(TaskMemberChoice{row.createdBy, row.creatorName});
        }
    }
    // Stable, so two creators with the same name keep the order in which their ids first appeared
    // in the rows.
    std::stable_sort(options.begin(), options.end(),
                     [](const TaskMemberChoice& a, const TaskMemberChoice& b) {
                         return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
                     });
    return options;
}

} // namespace task_list_rules

const ProviderFamily<QList<TaskMemberChoice>, TaskScope> taskCreatorOptionsProvider(
    [](Ref& ref, const TaskScope& scope) {
        return task_list_rules::creatorOptions(ref.watch(loadedTasksProvider(scope)));
    },
    {.name = "taskCreatorOptions", .autoDispose = true});

const ProviderFamily<TaskQuery, TaskBoardLaneKey> taskBoardLaneQueryProvider(
    [](Ref& ref, const TaskBoardLaneKey& key) {
        // Built on the scope's query, so a filter change reaches every lane of that scope through
        // this one step.
        return ref.watch(taskQueryProvider(key.scope)).forLane(key.status);
    },
    {.name = "taskBoardLaneQuery", .autoDispose = true});

const AsyncNotifierProviderFamily<TaskBoardLaneNotifier, TaskBoardLaneKey>
    taskBoardLaneProvider({.name = "taskBoardLane", .autoDispose = true});

const NotifierProvider<TaskBoardMoveNotifier> taskBoardMoveProvider({.name = "taskBoardMove",
                                                                     .autoDispose = true});

const NotifierProviderFamily<TaskDetailNotifier, QString>
    taskDetailNotifierProvider({.name = "taskDetailNotifier", .autoDispose = true});
