#include "features/conversation/presentation/widgets/image_viewer/gallery_pill.h"

#include "common_widget/app_loading_indicator.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QPainter>

QColor viewerChromeFill(const QWidget* context) {
    return appColors(context).panelBg;
}

QColor viewerChromeTintOf(const QWidget* context) {
    return ThemeController::themeOf(context).colorScheme.onSurface;
}

GalleryPill::GalleryPill(QWidget* parent)
    : QWidget(parent), spinner_(new AppLoadingIndicator(16, 2, viewerChromeTintOf(this), this)) {
    setObjectName(QStringLiteral("galleryPill"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QSize GalleryPill::sizeHint() const {
    return {48, 28};
}

void GalleryPill::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(viewerChromeFill(this));
    painter.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
}

void GalleryPill::resizeEvent(QResizeEvent*) {
    const QSize s = spinner_->sizeHint();
    spinner_->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                          s.height());
}
