#include "framework/navigation/bottom_sheet_route.h"

#include <QRect>
#include <QSize>

namespace {

// Barrier left visible above a sheet that would fill the navigator.
constexpr int kTopGap = 48;

} // namespace

BottomSheetRoute::BottomSheetRoute(QWidget* content, const QString& name, const QVariant& arguments)
    : ModalRoute(content, name, arguments) {
}

QRect BottomSheetRoute::contentGeometry(const QRect& area, qreal progress) const {
    const int height = qMax(0, qMin(preferredContentSize().height(), area.height() - kTopGap));
    const int top = area.bottom() + 1 - qRound(height * progress);
    return QRect(area.left(), top, area.width(), height);
}
