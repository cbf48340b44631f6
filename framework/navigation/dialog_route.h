#pragma once

#include "framework/navigation/modal_route.h"

// A dialog centred over the barrier, at its preferred size within the
// navigator (less a margin).
class DialogRoute : public ModalRoute {
    Q_OBJECT
public:
    explicit DialogRoute(QWidget* content, const QString& name = {},
                         const QVariant& arguments = {});

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;
};
