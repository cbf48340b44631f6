/*
 * Paints the viewer's pill shape and centres a spinner in it; the fill is looked up from the theme
 * at each paint, while the spinner's tint is taken once, when the pill is built.
 */
#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"
#include "features/conversation/presentation/widgets/image_viewer/viewer_colors.h"

#include "common_widget/app_loading_indicator.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QPainter>

QColor viewerChromeFill(const QWidget* context) {
    return appColors(context).panelBg;
}

GalleryPill::GalleryPill(QWidget* parent)
    : QWidget(parent), spinner_(new AppLoadingIndicator(16, 2, viewerChromeTint(this), this)) {
    setObjectName(QStringLiteral("galleryPill"));
    // Clicks and drags pass through to whatever lies beneath.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize GalleryPill::sizeHint() const {
    return {48, 28};
}

void paintViewerPill(QWidget* widget) {
    QPainter painter(widget);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(viewerChromeFill(widget));
    // Half the height makes the ends half circles: at the hinted 48 × 28 the radius is 14, with a
    // straight run of 20 between them.
    const qreal radius = widget->height() / 2.0;
    painter.drawRoundedRect(QRectF(widget->rect()), radius, radius);
}

void GalleryPill::paintEvent(QPaintEvent*) {
    paintViewerPill(this);
}

void GalleryPill::resizeEvent(QResizeEvent*) {
    const QSize s = spinner_->sizeHint();
    spinner_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                          s.height());
}
