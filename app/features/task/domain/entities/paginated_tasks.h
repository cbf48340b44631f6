#pragma once

#include "core/types/page_meta.h"
#include "features/task/domain/entities/task.h"

#include <QList>

// One page of tasks, in the server's order, with its paging state.
struct PaginatedTasks {
    QList<Task> items;
    PageMeta meta;
};
