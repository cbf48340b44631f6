#pragma once

#include "core/types/page_meta.h"
#include "features/request_ticket/domain/entities/request_ticket_enums.h"
#include "features/task/domain/entities/task_enums.h"
#include "features/task/presentation/providers/task_rows.h"

#include <QHashFunctions>

#include <optional>

// Which lane: a scope's board column of one status.
struct TaskBoardLaneKey {
    TaskScope scope = TaskScope::mine;
    WorkRequestBoardStatus status = WorkRequestBoardStatus::pending;

    bool operator==(const TaskBoardLaneKey&) const = default;
};

inline size_t qHash(const TaskBoardLaneKey& key, size_t seed = 0) {
    return qHashMulti(seed, static_cast<int>(key.scope), static_cast<int>(key.status));
}

struct TaskBoardLaneChanges;

// One board column: its pages in server order, with the cards moves put there first.
struct TaskBoardLane {
    TaskRows rows;
    PageMeta meta;
    bool isLoadingMore = false;

    TaskBoardLane copyWith(const TaskBoardLaneChanges& changes) const;
};

struct TaskBoardLaneChanges {
    std::optional<TaskRows> rows;
    std::optional<PageMeta> meta;
    std::optional<bool> isLoadingMore;
};
