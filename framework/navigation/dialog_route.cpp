#include "framework/navigation/dialog_route.h"

#include <QRect>
#include <QSize>

namespace {

constexpr int kMargin = 24;
// How far the dialog rises while it appears.
constexpr int kRise = 16;

} // namespace

DialogRoute::DialogRoute(QWidget* content, const QString& name, const QVariant& arguments)
    : ModalRoute(content, name, arguments) {
    setTransitionDuration(150);
}

QRect DialogRoute::contentGeometry(const QRect& area, qreal progress) const {
    const QRect room = area.adjusted(kMargin, kMargin, -kMargin, -kMargin);
    QRect geometry(QPoint(0, 0), preferredContentSize().boundedTo(room.size()));
    geometry.moveCenter(area.center());
    geometry.translate(0, qRound(kRise * (1 - progress)));
    return geometry;
}
