#pragma once

#include "features/organization_chart/domain/entities/department.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

// One connector: from the parent card's bottom centre to the child card's top centre.
struct OrgEdge {
    QPointF from;
    QPointF to;

    bool operator==(const OrgEdge&) const = default;
};

// Where the chart's cards go on its plane (origin top-left, y downward, margins included).
struct OrgLayout {
    static constexpr qreal nodeWidth = 300;
    static constexpr qreal levelStep = 202;
    static constexpr qreal connectorCardHeight = 138;
    static constexpr qreal siblingGap = 36;
    static constexpr qreal margin = 48;

    // Top-left corner of each placed department's card.
    QHash<QString, QPointF> positions;
    QSizeF size{0, 0};
    QList<OrgEdge> edges;
};

// A tidy top-down tree: every level a row, every parent centred over its children's band.
// A department whose parent is not in the list is left off with everything below it, and an
// id is placed at most once, so repeated ids and cycles end.
OrgLayout computeOrgLayout(const QList<Department>& departments);
