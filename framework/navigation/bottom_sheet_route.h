#pragma once

#include "framework/navigation/modal_route.h"

// A full-width sheet along the bottom edge at the content's preferred height,
// sliding up from the bottom. A strip of barrier always stays visible above it.
class BottomSheetRoute : public ModalRoute {
    Q_OBJECT
public:
    explicit BottomSheetRoute(QWidget* content, const QString& name = {},
                              const QVariant& arguments = {});

protected:
    QRect contentGeometry(const QRect& area, qreal progress) const override;
};
