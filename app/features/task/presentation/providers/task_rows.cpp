/*
 * Edits a list of shared, immutable tasks by swapping, dropping or adding pointers. Lookups
 * compare ids, and the edits look before they write, because the first write to a QList shared
 * with another state copies its pointers.
 */
#include "features/task/presentation/providers/task_rows.h"

#include <QSet>

#include <algorithm>

TaskRows::TaskRows(const QList<Task>& tasks) {
    items_.reserve(tasks.size());
    for (const Task& task : tasks) {
        items_.append(std::make_shared<const Task>(task));
    }
}

bool TaskRows::containsId(const QString& id) const {
    return std::any_of(items_.cbegin(), items_.cend(),
                       [&id](const Item& item) { return item->id == id; });
}

bool TaskRows::replace(const Task& task) {
    // Found before any write, so rows without the task are not copied.
    const auto first = std::find_if(items_.cbegin(), items_.cend(),
                                    [&task](const Item& item) { return item->id == task.id; });
    if (first == items_.cend()) {
        return false;
    }
    // One new item serves every row with this id.
    const Item replacement = std::make_shared<const Task>(task);
    for (qsizetype i = first - items_.cbegin(); i < items_.size(); ++i) {
        if (items_.at(i)->id == task.id) {
            items_[i] = replacement;
        }
    }
    return true;
}

qsizetype TaskRows::removeId(const QString& id) {
    // Checked first, so an unknown id leaves the shared list undetached.
    if (!containsId(id)) {
        return 0;
    }
    return items_.removeIf([&id](const Item& item) { return item->id == id; });
}

void TaskRows::appendNew(const QList<Task>& tasks) {
    QSet<QString> listed;
    listed.reserve(items_.size() + tasks.size());
    for (const Item& item : items_) {
        listed.insert(item->id);
    }
    for (const Task& task : tasks) {
        if (!listed.contains(task.id)) {
            // Recorded at once, so repeats within the page are caught too: with a and b listed, a
            // page of b, c, c adds one c.
            listed.insert(task.id);
            append(task);
        }
    }
}

QList<Task> TaskRows::toList() const {
    QList<Task> tasks;
    tasks.reserve(items_.size());
    for (const Item& item : items_) {
        tasks.append(*item);
    }
    return tasks;
}
