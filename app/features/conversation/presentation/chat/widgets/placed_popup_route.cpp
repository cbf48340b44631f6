/*
 * A modal route that lets a callback place its content, given the available area and the content's
 * preferred size.
 */
#include "features/conversation/presentation/chat/widgets/placed_popup_route.h"

PlacedPopupRoute::PlacedPopupRoute(QWidget* content, Placement placement, const QString& name)
    : ModalRoute(content, name), placement_(std::move(placement)) {
}

QRect PlacedPopupRoute::contentGeometry(const QRect& area, qreal) const {
    return placement_(area, preferredContentSize());
}
