#pragma once

#include "framework/navigation/modal_route.h"

#include <QVariant>

#include <QCoroFwd>

// A sheet beside the page: it slides in from the right edge over the page,
// which stays visible under a dimming layer. The sheet decides its own size
// (its size hint) and sits at the vertical centre of the right edge. A click
// on the dimmed page or Escape closes it, asking its pop guard first.
class RightSideSheetRoute : public ModalRoute {
    Q_OBJECT
public:
    // Takes ownership of `sheet`.
    explicit RightSideSheetRoute(QWidget* sheet, const QString& name = {},
                                 const QVariant& arguments = {});

    static constexpr int kTransitionMs = 250;
    // Black at 54 %.
    static constexpr QRgb kBarrierColor = 0x8A000000;

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;
};

// Pushes `sheet` in a RightSideSheetRoute on the navigator of `context` (or,
// with `replace`, puts it in place of the current route, whose result is then
// empty) and completes with the value the sheet is popped with; read it with
// sheetResult<T>(). Without a navigator the sheet is dropped and the result is
// empty at once.
QCoro::Task<QVariant> showRightSideSheet(QWidget* sheet, QWidget* context, bool replace = false);
