#include "features/organization_chart/presentation/organization_index.h"

#include <QSet>

#include <algorithm>

OrganizationIndex::OrganizationIndex(QList<Department> departments)
    : departments_(std::move(departments)) {
    byId_.reserve(departments_.size());
    for (int i = 0; i < departments_.size(); ++i) {
        const Department& department = departments_[i];
        if (department.parentId) {
            children_[*department.parentId].append(i);
        }
    }
    // Backwards, so a repeated id finds its first department.
    for (int i = int(departments_.size()) - 1; i >= 0; --i) {
        byId_.insert(departments_[i].id, i);
    }
    for (QList<int>& group : children_) {
        std::stable_sort(group.begin(), group.end(), [this](int a, int b) {
            return departments_[a].orderStamp < departments_[b].orderStamp;
        });
    }
}

const Department* OrganizationIndex::find(const QString& id) const {
    const auto found = byId_.constFind(id);
    return found == byId_.cend() ? nullptr : &departments_[*found];
}

QList<Department> OrganizationIndex::childrenOf(const QString& id) const {
    QList<Department> children;
    for (const int index : children_.value(id)) {
        children.append(departments_[index]);
    }
    return children;
}

int OrganizationIndex::childCount(const QString& id) const {
    const auto group = children_.constFind(id);
    return group == children_.cend() ? 0 : int(group->size());
}

int OrganizationIndex::descendantCount(const QString& id) const {
    QSet<QString> seen{id};
    QList<QString> queue{id};
    int count = 0;
    for (qsizetype head = 0; head < queue.size(); ++head) {
        const auto group = children_.constFind(queue[head]);
        if (group == children_.cend()) {
            continue;
        }
        for (const int child : *group) {
            const QString& childId = departments_[child].id;
            if (seen.contains(childId)) {
                continue;
            }
            seen.insert(childId);
            queue.append(childId);
            ++count;
        }
    }
    return count;
}

QStringList OrganizationIndex::pathNames(const QString& id, bool includeSelf) const {
    QStringList names;
    const Department* current = find(id);
    if (!current) {
        return names;
    }
    QSet<QString> seen{id};
    if (includeSelf) {
        names.prepend(current->name);
    }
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
