/*
 * Paints a gradient with the illustration and, given room, the message below it, both scaled as
 * one block around the centre. The message is kept in message_ and read again on a language
 * change, while theme colours and font are looked up at each paint.
 */
#include "common_widget/images/image_load_error_view.h"

#include "common_widget/common_svg.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace {
constexpr qreal kImageLoadErrorViewPadding = 12;
constexpr qreal kImageLoadErrorViewIllustration = 120;
constexpr qreal kImageLoadErrorViewGap = 8;
constexpr qreal kMinHeightForMessage = 150;
const QString kIllustrationPath = QStringLiteral("assets/svgs/image_load_error.svg");
} // namespace

ImageLoadErrorView::ImageLoadErrorView(bool compact, QWidget* parent)
    : QWidget(parent), compact_(compact) {
    retranslate();
}

void ImageLoadErrorView::retranslate() {
    message_ = AppLocalizations::orEnglish(this).widgetTexts().image_load_error_message();
    update();
}

void ImageLoadErrorView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange) {
        // Painting reads the theme itself, so a repaint is enough to pick up new colours.
        update();
    }
    QWidget::changeEvent(event);
}

// Only the height decides: 150 shows the message, 149 does not. A narrow widget scales the message
// down instead.
bool ImageLoadErrorView::showsMessage() const {
    return !compact_ && height() >= kMinHeightForMessage;
}

QSize ImageLoadErrorView::sizeHint() const {
    // The compact size is the illustration plus padding on both sides, 120 + 2 * 12 = 144, so it
    // is drawn unscaled.
    return compact_ ? QSize(144, 144) : QSize(260, 200);
}

void ImageLoadErrorView::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, theme.colorScheme.surface);
    gradient.setColorAt(1, appColors(theme).brandTintBg);
    painter.fillRect(rect(), gradient);

    const QRectF area =
        QRectF(rect()).adjusted(kImageLoadErrorViewPadding, kImageLoadErrorViewPadding,
                                -kImageLoadErrorViewPadding, -kImageLoadErrorViewPadding);
    // At 24 pixels or less on a side the padding leaves no room; stopping here keeps the scale
    // below from being zero or negative.
    if (area.isEmpty()) {
        return;
    }
    QFont font = AppTheme::font(theme, AppTextStyle{13, 600, 1.2});
    const QFontMetricsF metrics(font);
    const bool message = showsMessage();
    // Line breaks in the message count here, so this is the widest line by the height of all
    // lines.
    const QSizeF text = message ? metrics.size(0, message_) : QSizeF();
    const QSizeF content(std::max(kImageLoadErrorViewIllustration, text.width()),
                         kImageLoadErrorViewIllustration +
                             (message ? kImageLoadErrorViewGap + text.height() : 0));
    // Scaled down to fit, never up.
    const qreal scale =
        std::min({1.0, area.width() / content.width(), area.height() / content.height()});
    // Moving before scaling keeps the centre in place; everything after is laid out around the
    // origin. With text 32 high, the content is 120 + 8 + 32 = 160, and a widget 150 high leaves
    // 126, so the scale is at most 0.79.
    painter.translate(area.center());
    painter.scale(scale, scale);
    const QRectF picture(-kImageLoadErrorViewIllustration / 2, -content.height() / 2,
                         kImageLoadErrorViewIllustration, kImageLoadErrorViewIllustration);
    CommonSvg::paint(painter, picture, kIllustrationPath, QColor(), CommonSvgFit::contain);
    if (message) {
        painter.setFont(font);
        painter.setPen(theme.colorScheme.error);
        const QRectF textRect(-content.width() / 2, picture.bottom() + kImageLoadErrorViewGap,
                              content.width(), text.height());
        painter.drawText(textRect, Qt::AlignHCenter | Qt::AlignTop, message_);
    }
}
