/*
 * Places departments as top-down trees and returns card corners, connectors and the total size.
 * computeOrgLayout() turns ids into numbers, groups departments under their parent's number and
 * sorts siblings by stamp. It then runs layoutSubtree() for the roots from left to right. The walk
 * works in coordinates without the margin, which is added to positions and edges at the end. All
 * of this goes through one OrgLayoutRun, whose per-number lists must cover the numbers handed out
 * before the walk starts.
 */
#include "features/organization_chart/presentation/layout/org_layout.h"

#include <algorithm>

namespace {

// The running state of one computeOrgLayout call. Ids are numbered once, so the walk works
// on plain indexes; a number is placed at most once.
struct OrgLayoutRun {
    const QList<Department>& departments;
    QHash<QString, int> numbers;
    QList<int> numberOfDepartment;
    // By number: the departments whose parent has that id.
    QList<QList<int>> groups;
    QList<int> roots;
    QList<bool> placed;
    QList<QPointF> positionOf;
    QList<std::pair<QString, int>> placedOrder;
    QList<OrgEdge> edges;
    // The children each open call laid out, one stretch per call, reused to save allocations.
    QList<int> laidOut;
    qreal maxX = 0;
    qreal maxY = 0;

    // Grows groups with each new number, so it must not run during the walk, which iterates over
    // those lists.
    int numberOf(const QString& id) {
        const auto found = numbers.constFind(id);
        if (found != numbers.cend()) {
            return *found;
        }
        const int number = int(numbers.size());
        numbers.insert(id, number);
        groups.append(QList<int>());
        return number;
    }

    qreal layoutSubtree(int index, int depth, qreal left);
};

qreal OrgLayoutRun::layoutSubtree(int index, int depth, qreal left) {
    const int number = numberOfDepartment[index];
    // Marked before the children are visited, so a cycle that leads back here finds the id taken.
    placed[number] = true;
    const qreal y = depth * OrgLayout::levelStep;
    const qreal bottom = y + OrgLayout::connectorCardHeight;
    const qsizetype firstChild = laidOut.size();
    qreal cx = left;
    for (const int child : groups[number]) {
        if (placed[numberOfDepartment[child]]) {
            continue;
        }
        const qreal width = layoutSubtree(child, depth + 1, cx);
        cx += width + OrgLayout::siblingGap;
        // The child's call has already cut the list back to its own start, so this call's children
        // stay in one unbroken stretch.
        laidOut.append(child);
    }
    qreal span = OrgLayout::nodeWidth;
    qreal x = left;
    if (laidOut.size() > firstChild) {
        // Takes off the gap added after the last child. Two leaf children with left at 0 end with
        // cx at 672, so span is 636 and x is (636 - 300) / 2 = 168, midway over children at 0 and
        // 336.
        span = std::max(cx - OrgLayout::siblingGap - left, OrgLayout::nodeWidth);
        x = left + (span - OrgLayout::nodeWidth) / 2;
    }
    positionOf[number] = QPointF(x, y);
    placedOrder.append({departments[index].id, number});
    maxX = std::max(maxX, left + span);
    maxY = std::max(maxY, bottom);
    for (qsizetype i = firstChild; i < laidOut.size(); ++i) {
        const QPointF childTopLeft = positionOf[numberOfDepartment[laidOut[i]]];
        edges.append(
            OrgEdge{QPointF(x + OrgLayout::nodeWidth / 2, bottom),
                    QPointF(childTopLeft.x() + OrgLayout::nodeWidth / 2, childTopLeft.y())});
    }
    laidOut.resize(firstChild);
    return span;
}

} // namespace

OrgLayout computeOrgLayout(const QList<Department>& departments) {
    OrgLayout layout;
    if (departments.isEmpty()) {
        return layout;
    }
    OrgLayoutRun run{departments, {}, {}, {}, {}, {}, {}, {}, {}, {}, 0, 0};
    run.edges.reserve(departments.size());
    run.numbers.reserve(departments.size());
    run.numberOfDepartment.reserve(departments.size());
    for (const Department& department : departments) {
        run.numberOfDepartment.append(run.numberOf(department.id));
    }
    QList<qint64> stamps;
    stamps.reserve(departments.size());
    for (int i = 0; i < departments.size(); ++i) {
        const Department& department = departments[i];
        stamps.append(department.orderStamp.toMSecsSinceEpoch());
        if (department.parentId) {
            // A parent that is not listed gets a number no root reaches.
            run.groups[run.numberOf(*department.parentId)].append(i);
        } else {
            run.roots.append(i);
        }
    }
    const auto byStamp = [&stamps](int a, int b) { return stamps[a] < stamps[b]; };
    for (QList<int>& group : run.groups) {
        if (group.size() > 1) {
            std::stable_sort(group.begin(), group.end(), byStamp);
        }
    }
    std::stable_sort(run.roots.begin(), run.roots.end(), byStamp);
    // Sized only now, because the loop over parent ids can still hand out numbers.
    run.placed.fill(false, run.numbers.size());
    run.positionOf.fill(QPointF(), run.numbers.size());
    run.placedOrder.reserve(departments.size());
    qreal x = 0;
    // Starts from roots alone, so a cycle of parents that no root leads to gets no positions.
    for (const int root : run.roots) {
        if (run.placed[run.numberOfDepartment[root]]) {
            continue;
        }
        const qreal width = run.layoutSubtree(root, 0, x);
        x += width + OrgLayout::siblingGap;
    }
    const QPointF shift(OrgLayout::margin, OrgLayout::margin);
    layout.positions.reserve(run.placedOrder.size());
    for (const auto& [id, number] : run.placedOrder) {
        layout.positions.insert(id, run.positionOf[number] + shift);
    }
    layout.edges = std::move(run.edges);
    for (OrgEdge& edge : layout.edges) {
        edge.from += shift;
        edge.to += shift;
    }
    // A root with two leaf children gives maxX 636 and maxY 202 + 138 = 340, so the size is 732 by
    // 436.
    layout.size = QSizeF(run.maxX + 2 * OrgLayout::margin, run.maxY + 2 * OrgLayout::margin);
    return layout;
}
