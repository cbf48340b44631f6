/*
 * Paints a dialog's rounded card and reports a size whose width is fixed and whose height comes
 * from the layout. Closing goes through the route that holds the card, or through a signal when no
 * active route is found. The surface colour is looked up at each paint, so a theme change needs
 * only a repaint.
 */
#include "common_widget/dialogs/dialog_frame.h"

#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"

#include <QLayout>
#include <QPainter>
#include <QPainterPath>

DialogFrame::DialogFrame(int width, QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedWidth(width);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void DialogFrame::closeWith(const QVariant& result) {
    Route* route = Route::of(this);
    if (route && route->navigator() && route->isActive()) {
        route->navigator()->removeRoute(route, result);
        return;
    }
    emit closeRequested(result);
}

QSize DialogFrame::sizeHint() const {
    QLayout* box = layout();
    if (!box) {
        return QWidget::sizeHint();
    }
    // Wrapped text needs more height in a narrow card, so the height is asked for at the actual
    // width.
    const int height = box->hasHeightForWidth() ? box->totalHeightForWidth(width())
                                                : box->totalSizeHint().height();
    return {width(), height};
}

void DialogFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kRadius, kRadius);
    painter.fillPath(path, ThemeController::themeOf(this).colorScheme.surface);
}
