/*
 * Fills the widget with the panel colour and draws a doodle, scaled to the full width, along the
 * bottom edge behind the child. The doodle is rendered from SVG into a pixmap that is kept until
 * the asset, the width or the pixel ratio changes. A theme or palette change only asks for a
 * repaint; the paint then chooses the asset again and renders if the key differs.
 */
#include "common_widget/decor/doodle_panel_background.h"

#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

#include <cmath>

DoodlePanelBackground::DoodlePanelBackground(QWidget* child, QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    setChild(child);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

void DoodlePanelBackground::setChild(QWidget* child) {
    // Without this return, setting the current child again would schedule it for deletion and then
    // put it back in the layout.
    if (child_ == child) {
        return;
    }
    if (child_) {
        layout()->removeWidget(child_);
        // The panel destroys the child it replaces, once control is back in the event loop.
        // Passing null leaves the panel empty.
        child_->deleteLater();
    }
    child_ = child;
    if (child_) {
        layout()->addWidget(child_);
    }
}

QString DoodlePanelBackground::doodleAsset() const {
    return ThemeController::themeOf(this).isDark()
               ? QStringLiteral("assets/svgs/contact_panel_bg_dark.svg")
               : QStringLiteral("assets/svgs/contact_panel_bg.svg");
}

void DoodlePanelBackground::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

void DoodlePanelBackground::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor panel = appColors(this).panelBg;
    painter.fillRect(rect(), panel);

    const QString asset = doodleAsset();
    const qreal ratio = devicePixelRatioF();
    // At width 320 and ratio 2 the key ends in "@320x2". The height is left out because it only
    // moves the doodle and doesn't change its pixels.
    const QString key = asset + QLatin1Char('@') + QString::number(width()) + QLatin1Char('x') +
                        QString::number(ratio);
    if (key != doodleKey_) {
        // The key is stored before rendering, so an asset that can't be rendered leaves a null
        // pixmap and isn't tried again on every paint, only when the key changes.
        doodleKey_ = key;
        doodle_ = QPixmap();
        QSvgRenderer renderer(AssetResolver::resolve(asset));
        const QSizeF natural = renderer.defaultSize();
        if (renderer.isValid() && natural.width() > 0 && width() > 0) {
            // Keeps the proportions: a drawing of 400 by 200 at width 300 becomes 150 high, and at
            // ratio 2 the pixmap holds 600 by 300 device pixels.
            const qreal height = natural.height() * width() / natural.width();
            QPixmap pixmap(QSize(std::ceil(width() * ratio), std::ceil(height * ratio)));
            pixmap.fill(Qt::transparent);
            {
                QPainter p(&pixmap);
                p.setRenderHint(QPainter::Antialiasing);
                renderer.render(&p, QRectF(QPointF(0, 0), QSizeF(pixmap.size())));
            }
            // Set only after rendering, since the target rectangle above is in device pixels; with
            // the ratio already set, the painter would scale it a second time.
            pixmap.setDevicePixelRatio(ratio);
            doodle_ = pixmap;
        }
    }
    if (doodle_.isNull()) {
        return;
    }
    const QSizeF size = doodle_.deviceIndependentSize();
    // A doodle taller than the widget gets a negative top, so its upper part is cut off and its
    // bottom stays in view.
    const QRectF box(0, height() - size.height(), size.width(), size.height());
    painter.drawPixmap(box.topLeft(), doodle_);
    if (ThemeController::themeOf(this).isDark()) {
        // In the dark the doodle shows only towards the bottom, and softly.
        QLinearGradient veil(box.topLeft(), box.bottomLeft());
        QColor faded = panel;
        faded.setAlphaF(0.43);
        // The panel colour stays unchanged over the top 40 % of the doodle, then its alpha moves
        // evenly to 0.43 at the bottom edge.
        veil.setColorAt(0, panel);
        veil.setColorAt(0.4, panel);
        veil.setColorAt(1, faded);
        painter.fillRect(box, veil);
    }
}
