#pragma once

#include "framework/navigation/modal_route.h"

#include <QRect>
#include <QSize>

#include <functional>

// A modal route whose content a function places: it gets the navigator's area and the
// content's preferred size and answers the content's rectangle in that area.
class PlacedPopupRoute : public ModalRoute {
    Q_OBJECT
public:
    using Placement = std::function<QRect(const QRect& area, QSize preferred)>;

    PlacedPopupRoute(QWidget* content, Placement placement, const QString& name = {});

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;

private:
    Placement placement_;
};
