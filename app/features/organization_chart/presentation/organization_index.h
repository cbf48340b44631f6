#pragma once

#include "features/organization_chart/domain/entities/department.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

// Lookups over one department list, built once per list. Every walk over parent links
// visits an id at most once, so a cycle or a repeated id in the server's data ends it.
class OrganizationIndex {
public:
    explicit OrganizationIndex(QList<Department> departments);

    const QList<Department>& departments() const { return departments_; }
    // The first department with the id, if any.
    const Department* find(const QString& id) const;
    // Those whose parent id is `id`, in server order.
    QList<Department> childrenOf(const QString& id) const;
    int childCount(const QString& id) const;
    // Departments below `id` at any depth, each id counted once.
    int descendantCount(const QString& id) const;
    // Names from the top-level department down to `id` (itself included when
    // `includeSelf`); stops at a parent not in the list or before an id seen already.
    QStringList pathNames(const QString& id, bool includeSelf) const;

private:
    int numberOf(const QString& id);

    QList<Department> departments_;
    // Every id seen (as a department or a parent) gets a number; lookups and walks use it.
    QHash<QString, int> numbers_;
    // By number: the first department with that id (-1: only a parent id), the departments
    // under it in server order, and their numbers.
    QList<int> firstDepartment_;
    QList<QList<int>> children_;
    QList<QList<int>> childNumbers_;
    // Filled as counts are asked for, so a list's count of one department is walked once.
    mutable QList<int> descendantCounts_;
    mutable QList<quint32> seenMark_;
    mutable quint32 walk_ = 0;
    mutable QList<int> queue_;
};
