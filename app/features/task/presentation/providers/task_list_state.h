#pragma once

#include "core/types/page_meta.h"
#include "features/task/presentation/providers/task_rows.h"

#include <QSet>
#include <QString>

#include <optional>

struct TaskListStateChanges;

// The rows of one scope's list: pages in server order, and the rows playing their leave
// animation after they left the open tab.
struct TaskListState {
    TaskRows tasks;
    PageMeta meta;
    bool isLoadingMore = false;
    std::optional<QString> loadMoreError;
    QSet<QString> leavingIds;

    // Not given keeps the field; clearLoadMoreError empties the message whatever is given.
    TaskListState copyWith(const TaskListStateChanges& changes) const;
};

struct TaskListStateChanges {
    std::optional<TaskRows> tasks;
    std::optional<PageMeta> meta;
    std::optional<bool> isLoadingMore;
    std::optional<QString> loadMoreError;
    std::optional<QSet<QString>> leavingIds;
    bool clearLoadMoreError = false;
};
