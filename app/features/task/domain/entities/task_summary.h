#pragma once

#include <QDateTime>

#include <optional>

// Counts of the current user's tasks, shown by the task pages.
struct TaskSummary {
    int total = 0;
    int done = 0;
    int remaining = 0;
    // Local time.
    std::optional<QDateTime> nextDueAt;

    bool operator==(const TaskSummary&) const = default;
};
