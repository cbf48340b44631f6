#pragma once

#include "framework/navigation/modal_route.h"

// A full-height sheet of a fixed width along the right edge, sliding in from
// the right.
class SideSheetRoute : public ModalRoute {
    Q_OBJECT
public:
    SideSheetRoute(QWidget* content, int width, const QString& name = {},
                   const QVariant& arguments = {});

    int sheetWidth() const { return width_; }

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;

private:
    int width_;
};
