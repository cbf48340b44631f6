#include "features/organization_chart/presentation/layout/org_layout.h"

#include <QSet>

#include <algorithm>

namespace {

// The running state of one computeOrgLayout call.
struct OrgLayoutRun {
    const QList<Department>& departments;
    QHash<QString, QList<int>> groups;
    QList<int> roots;
    QSet<QString> placed;
    OrgLayout layout;
    qreal maxX = 0;
    qreal maxY = 0;

    qreal layoutSubtree(int index, int depth, qreal left);
};

qreal OrgLayoutRun::layoutSubtree(int index, int depth, qreal left) {
    const Department& department = departments[index];
    placed.insert(department.id);
    const qreal y = depth * OrgLayout::levelStep;
    const qreal bottom = y + OrgLayout::connectorCardHeight;
    QList<int> laidOut;
    qreal cx = left;
    const auto group = groups.constFind(department.id);
    if (group != groups.cend()) {
        for (const int child : *group) {
            if (placed.contains(departments[child].id)) {
                continue;
            }
            const qreal width = layoutSubtree(child, depth + 1, cx);
            cx += width + OrgLayout::siblingGap;
            laidOut.append(child);
        }
    }
    if (laidOut.isEmpty()) {
        layout.positions.insert(department.id, QPointF(left, y));
        maxX = std::max(maxX, left + OrgLayout::nodeWidth);
        maxY = std::max(maxY, bottom);
        return OrgLayout::nodeWidth;
    }
    const qreal span = std::max(cx - OrgLayout::siblingGap - left, OrgLayout::nodeWidth);
    const qreal x = left + (span - OrgLayout::nodeWidth) / 2;
    layout.positions.insert(department.id, QPointF(x, y));
    maxX = std::max(maxX, left + span);
    maxY = std::max(maxY, bottom);
    for (const int child : laidOut) {
        const QPointF childTopLeft = layout.positions.value(departments[child].id);
        layout.edges.append(
            OrgEdge{QPointF(x + OrgLayout::nodeWidth / 2, bottom),
                    QPointF(childTopLeft.x() + OrgLayout::nodeWidth / 2, childTopLeft.y())});
    }
    return span;
}

} // namespace

OrgLayout computeOrgLayout(const QList<Department>& departments) {
    OrgLayoutRun run{departments, {}, {}, {}, {}, 0, 0};
    if (departments.isEmpty()) {
        return run.layout;
    }
    run.groups.reserve(departments.size());
    for (int i = 0; i < departments.size(); ++i) {
        const Department& department = departments[i];
        if (department.parentId) {
            run.groups[*department.parentId].append(i);
        } else {
            run.roots.append(i);
        }
    }
    const auto byStamp = [&departments](int a, int b) {
        return departments[a].orderStamp < departments[b].orderStamp;
    };
    for (QList<int>& group : run.groups) {
        std::stable_sort(group.begin(), group.end(), byStamp);
    }
    std::stable_sort(run.roots.begin(), run.roots.end(), byStamp);
    run.placed.reserve(departments.size());
    run.layout.positions.reserve(departments.size());
    qreal x = 0;
    for (const int root : run.roots) {
        if (run.placed.contains(departments[root].id)) {
            continue;
        }
        const qreal width = run.layoutSubtree(root, 0, x);
        x += width + OrgLayout::siblingGap;
    }
    const QPointF shift(OrgLayout::margin, OrgLayout::margin);
    for (QPointF& position : run.layout.positions) {
        position += shift;
    }
    for (OrgEdge& edge : run.layout.edges) {
        edge.from += shift;
        edge.to += shift;
    }
    run.layout.size = QSizeF(run.maxX + 2 * OrgLayout::margin, run.maxY + 2 * OrgLayout::margin);
    return run.layout;
}
