/*
 * Lays out a small icon beside a line of text that can be elided, and paints a rounded fill behind
 * them when boxed. The icon holds a colour of its own, so restyle() sets it at construction and
 * again on each theme change, while the fill is worked out afresh at every paint.
 */
#include "features/request_ticket/presentation/widgets/cards/request_ticket_meta_chip.h"

#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QPainter>

namespace {

constexpr QRgb kLightFill = 0xFFF4F6FF;

} // namespace

RequestTicketMetaChip::RequestTicketMetaChip(const QString& iconAsset, const QString& text,
                                             bool boxed, QWidget* parent)
    : QWidget(parent), iconAsset_(iconAsset), boxed_(boxed),
      icon_(new CommonSvg(iconAsset, kIconSize, kIconSize, QColor(), this)),
      label_(new ElidedLabel(text, this)) {
    auto* row = new QHBoxLayout(this);
    // With a text 50 wide, the chip asks for 16 + 6 + 50 = 72, or 88 when boxed.
    row->setContentsMargins(boxed_ ? QMargins(8, 4, 8, 4) : QMargins());
    row->setSpacing(6);
    icon_->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    row->addWidget(icon_, 0, Qt::AlignVCenter);
    applyTextStyle(label_, AppTextStyle{13, 400});
    applyTextColor(label_, AppTextColorRole::onSurfaceVariant);
    label_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    row->addWidget(label_, 1, Qt::AlignVCenter);
    // Maximum makes the size hint the upper limit: a layout may squeeze the chip, but spare width
    // does not stretch it.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(text);
    restyle();
    // Having `this` as context ends the connection when the chip is destroyed.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            [this] { restyle(); });
}

QString RequestTicketMetaChip::text() const {
    // The whole text, even while the label shows it cut.
    return label_->fullText();
}

void RequestTicketMetaChip::setText(const QString& text) {
    label_->setFullText(text);
    // The accessible name is a separate copy, so it has to be changed along with the label.
    setAccessibleName(text);
}

QColor RequestTicketMetaChip::fillColor() const {
    if (!boxed_) {
        return QColor();
    }
    const AppThemeData& theme = ThemeController::themeOf(this);
    return theme.colorScheme.isDark() ? theme.colorScheme.surfaceContainerHigh()
                                      : QColor::fromRgba(kLightFill);
}

void RequestTicketMetaChip::restyle() {
    icon_->setColor(textColor(ThemeController::themeOf(this), AppTextColorRole::onSurfaceVariant));
    // Repaints the chip itself, whose fill depends on the theme too.
    update();
}

void RequestTicketMetaChip::paintEvent(QPaintEvent*) {
    if (!boxed_) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fillColor());
    painter.drawRoundedRect(QRectF(rect()), kRadius, kRadius);
}
