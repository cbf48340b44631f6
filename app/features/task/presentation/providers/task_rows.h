#pragma once

#include "features/task/domain/entities/task.h"
#include "framework/state/shared_rows_iterator.h"

#include <QList>
#include <QString>

#include <iterator>
#include <memory>

// The tasks of a list or a lane as their states hold them. Every state is a copy of the one
// before with a small edit, so the tasks are shared and immutable: copying or editing the
// rows copies pointers, never a task (a list of 3,000 rows changes one row in microseconds).
class TaskRows {
public:
    using Item = std::shared_ptr<const Task>;

    // Walks the rows, not the pointers.
    using const_iterator = SharedRowsIterator<Task>;

    TaskRows() = default;
    explicit TaskRows(const QList<Task>& tasks);

    qsizetype size() const { return items_.size(); }
    bool isEmpty() const { return items_.isEmpty(); }
    const Task& at(qsizetype index) const { return *items_.at(index); }
    const_iterator begin() const { return const_iterator(items_.cbegin()); }
    const_iterator end() const { return const_iterator(items_.cend()); }

    bool containsId(const QString& id) const;
    // Puts `task` in place of every row with its id; false when no row has it.
    bool replace(const Task& task);
    // Drops the rows with that id; how many went.
    qsizetype removeId(const QString& id);
    void append(const Task& task) { items_.append(std::make_shared<const Task>(task)); }
    void prepend(const Task& task) { items_.prepend(std::make_shared<const Task>(task)); }
    // Appends the tasks whose id no row has yet (a page that repeats rows adds them once).
    void appendNew(const QList<Task>& tasks);

    QList<Task> toList() const;

private:
    QList<Item> items_;
};
