#pragma once

#include "features/task/domain/entities/task_query.h"
#include "features/task/presentation/providers/my_tasks_notifier.h"
#include "features/task/presentation/providers/task_board_lane_notifier.h"
#include "features/task/presentation/providers/task_board_move_notifier.h"
#include "features/task/presentation/providers/task_by_id_notifier.h"
#include "features/task/presentation/providers/task_detail_notifier.h"
#include "features/task/presentation/providers/task_list_notifier.h"
#include "features/task/presentation/providers/task_repository_provider.h"
#include "features/task/presentation/providers/task_summary_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QList>
#include <QString>

// The task pages' state. Every provider here is auto-disposed: view modes, tabs, filters,
// rows and typed notes live only while a page watches them.

// The view mode, tab and filters of a scope.
extern const NotifierProviderFamily<MyTasksNotifier, TaskScope> myTasksNotifierProvider;
// The applied query of a scope; dependants rebuild only when it changes (TaskQuery equality).
extern const ProviderFamily<TaskQuery, TaskScope> taskQueryProvider;
extern const AsyncNotifierProvider<TaskSummaryNotifier> taskSummaryProvider;
extern const AsyncNotifierProviderFamily<TaskByIdNotifier, QString> taskByIdProvider;

extern const AsyncNotifierProviderFamily<TaskListNotifier, TaskScope> taskListNotifierProvider;
// The rows of the scope's latest list value, kept while it reloads or after a failed reload.
extern const ProviderFamily<TaskRows, TaskScope> loadedTasksProvider;
// The creators of the loaded rows, sorted by name (ordinal: upper case first).
extern const ProviderFamily<QList<TaskMemberChoice>, TaskScope> taskCreatorOptionsProvider;

// A lane's query: the applied query narrowed to the lane. Switching the tab in the board
// view leaves it equal, so the lane does not reload.
extern const ProviderFamily<TaskQuery, TaskBoardLaneKey> taskBoardLaneQueryProvider;
extern const AsyncNotifierProviderFamily<TaskBoardLaneNotifier, TaskBoardLaneKey>
    taskBoardLaneProvider;
extern const NotifierProvider<TaskBoardMoveNotifier> taskBoardMoveProvider;

extern const NotifierProviderFamily<TaskDetailNotifier, QString> taskDetailNotifierProvider;

namespace task_list_rules {
// Creator id to name over `rows` (a later row names the id, the first row places it), sorted
// by name.
QList<TaskMemberChoice> creatorOptions(const TaskRows& rows);
} // namespace task_list_rules
