/*
 * Numbers the ids of a department list once, then answers lookups from lists indexed by those
 * numbers. The constructor fills the first-department, children and child-number lists, and sorts
 * each group of children by stamp. The const queries read them; descendantCount() also writes its
 * cache and walk buffers, so calls on one index must not overlap between threads.
 */
#include "features/organization_chart/presentation/organization_index.h"

#include <QSet>

#include <algorithm>

OrganizationIndex::OrganizationIndex(QList<Department> departments)
    : departments_(std::move(departments)) {
    numbers_.reserve(departments_.size());
    firstDepartment_.reserve(departments_.size());
    for (int i = 0; i < departments_.size(); ++i) {
        const Department& department = departments_[i];
        const int number = numberOf(department.id);
        if (firstDepartment_[number] < 0) {
            firstDepartment_[number] = i;
        }
        if (department.parentId) {
            const int parent = numberOf(*department.parentId);
            children_[parent].append(i);
            childNumbers_[parent].append(number);
        }
    }
    QList<qint64> stamps;
    stamps.reserve(departments_.size());
    for (const Department& department : departments_) {
        stamps.append(department.orderStamp.toMSecsSinceEpoch());
    }
    for (QList<int>& group : children_) {
        if (group.size() > 1) {
            // Equal stamps keep list order. childNumbers_ stays unsorted, as it serves only for
            // counting.
            std::stable_sort(group.begin(), group.end(),
                             [&stamps](int a, int b) { return stamps[a] < stamps[b]; });
        }
    }
    // Sized after the loop, when parent ids have received their numbers too; -1 means not counted
    // yet.
    descendantCounts_.fill(-1, numbers_.size());
    seenMark_.fill(0, numbers_.size());
}

int OrganizationIndex::numberOf(const QString& id) {
    const auto found = numbers_.constFind(id);
    if (found != numbers_.cend()) {
        return *found;
    }
    const int number = int(numbers_.size());
    numbers_.insert(id, number);
    firstDepartment_.append(-1);
    children_.append(QList<int>());
    childNumbers_.append(QList<int>());
    return number;
}

const Department* OrganizationIndex::find(const QString& id) const {
    const auto found = numbers_.constFind(id);
    // An id known only as a parent has a number but no department, so it is reported as not found.
    if (found == numbers_.cend() || firstDepartment_[*found] < 0) {
        return nullptr;
    }
    // The pointer refers into departments_, so it is valid only while this index lives.
    return &departments_[firstDepartment_[*found]];
}

QList<Department> OrganizationIndex::childrenOf(const QString& id) const {
    QList<Department> children;
    const auto found = numbers_.constFind(id);
    if (found == numbers_.cend()) {
        return children;
    }
    for (const int index : children_[*found]) {
        children.append(departments_[index]);
    }
    return children;
}

int OrganizationIndex::childCount(const QString& id) const {
    const auto found = numbers_.constFind(id);
    return found == numbers_.cend() ? 0 : int(children_[*found].size());
}

int OrganizationIndex::descendantCount(const QString& id) const {
    const auto found = numbers_.constFind(id);
    if (found == numbers_.cend()) {
        return 0;
    }
    const int key = *found;
    if (descendantCounts_[key] >= 0) {
        return descendantCounts_[key];
    }
    // Breadth first over numbers; a mark per walk keeps every id counted once.
    const quint32 mark = ++walk_;
    // The start is marked but not counted, so a cycle back to it adds nothing. With a over b and
    // c, and b over d, the walk counts 3.
    seenMark_[key] = mark;
    queue_.clear();
    queue_.append(key);
    int count = 0;
    for (qsizetype head = 0; head < queue_.size(); ++head) {
        for (const int child : childNumbers_[queue_[head]]) {
            if (seenMark_[child] == mark) {
                continue;
            }
            seenMark_[child] = mark;
            queue_.append(child);
            ++count;
        }
    }
    descendantCounts_[key] = count;
    return count;
}

QStringList OrganizationIndex::pathNames(const QString& id, bool includeSelf) const {
    QStringList names;
    const Department* current = find(id);
    if (!current) {
        return names;
    }
    // Seeded with the start, so a department that names itself as parent ends the walk at once.
    QSet<QString> seen{id};
    if (includeSelf) {
        names.prepend(current->name);
    }
    // Prepending turns the upward walk into top-down order: for c under b under a, the result is
    // a, b, c, or a, b without itself.
    while (current->parentId) {
        const QString& parentId = *current->parentId;
        if (seen.contains(parentId)) {
            break;
        }
        const Department* parent = find(parentId);
        if (!parent) {
            break;
        }
        seen.insert(parentId);
        names.prepend(parent->name);
        current = parent;
    }
    return names;
}
