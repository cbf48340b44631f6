#pragma once

#include "features/task/domain/entities/task_enums.h"
#include "features/task/presentation/providers/task_list_state.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>

#include <cstdint>
#include <optional>

// The list and table rows of one scope: page 1 of the applied query, further pages as the
// user scrolls, and rows replaced, marked as leaving and removed as tasks change. The row
// operations do nothing before the list has a value.
class TaskListNotifier : public AsyncNotifier<TaskListState> {
public:
    static constexpr char logName[] = "TaskListNotifier";

    explicit TaskListNotifier(TaskScope scope) : scope_(scope) {}

    // One fetch at a time. A page that arrives after the list was built again (another
    // query, an invalidation) is dropped; rows already listed are not added twice.
    QCoro::Task<void> loadMore();
    void clearLoadMoreError();
    void replaceRow(const Task& task);
    void removeRow(const QString& taskId);
    // replaceRow, then marks the row as leaving when it no longer matches the open tab.
    void applyRowChange(const Task& task);
    // None on success, else the failure message; the row is left as it was on failure.
    QCoro::Task<std::optional<QString>> complete(QString taskId);
    void refreshAfterCreate();

protected:
    QCoro::Task<TaskListState> build(Ref& ref) override;

private:
    void publish(TaskListState next);

    TaskScope scope_;
    // Counts builds (and their disposal), so a next page knows whether the list it was
    // asked for is still the one shown.
    std::uint64_t buildGeneration_ = 0;
};
