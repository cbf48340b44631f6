/*
 * Computes where the sheet sits for a given slide progress, capping its width to the area.
 */
#include "framework/navigation/side_sheet_route.h"

#include <QRect>

SideSheetRoute::SideSheetRoute(QWidget* content, int width, const QString& name,
                               const QVariant& arguments)
    : ModalRoute(content, name, arguments), width_(width) {
}

QRect SideSheetRoute::contentGeometry(const QRect& area, qreal progress) const {
    const int width = qMin(width_, area.width());
    // QRect::right() is left + width - 1, hence the + 1: x 0, area width 800, sheet 300, progress
    // 0.5 give 800 - 150 = 650.
    const int left = area.right() + 1 - qRound(width * progress);
    return QRect(left, area.top(), width, area.height());
}
