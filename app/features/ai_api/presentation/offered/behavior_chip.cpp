#include "features/ai_api/presentation/offered/behavior_chip.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr QRgb kChipSelectedBg = 0xFFEBEDFF;
constexpr QRgb kChipSelectedText = 0xFF1D2AA6;
constexpr int kChipGap = 6;
constexpr int kChipCheckCircle = 14;
constexpr int kChipBadge = 18;

} // namespace

BehaviorChipStyle BehaviorChipStyle::selector() {
    return {};
}

BehaviorChipStyle BehaviorChipStyle::form() {
    BehaviorChipStyle style;
    style.paddingH = 12;
    style.paddingV = 8;
    style.radius = 5;
    style.fixedWidth = 160;
    style.borderWidth = 1.0;
    style.selectedBorderWidth = 1.0;
    style.dimEmojiWhenUnselected = false;
    style.emojiSize = 16;
    style.labelSize = 12;
    style.trailing = BehaviorChipTrailing::alwaysShow;
    style.ellipsizeLabel = true;
    style.borderColor = QColor(0xFFEEEEEE);
    style.selectedBorderColor = QColor(0xFF1D2AA6);
    style.labelColor.reset();
    style.labelWeight = 400;
    style.background.reset();
    style.inkFeedback = false;
    return style;
}

BehaviorChip::BehaviorChip(QString label, QString emoji, bool selected, std::function<void()> onTap,
                           BehaviorChipStyle style, bool readOnly, QWidget* parent)
    : QWidget(parent), label_(std::move(label)), emoji_(std::move(emoji)), selected_(selected),
      onTap_(std::move(onTap)), style_(std::move(style)), readOnly_(readOnly) {
    setObjectName(QStringLiteral("behaviorChip"));
    setAccessibleName(label_);
    if (!readOnly_) {
        setCursor(Qt::PointingHandCursor);
    }
    setSizePolicy(style_.fixedWidth ? QSizePolicy::Fixed : QSizePolicy::Preferred,
                  QSizePolicy::Fixed);
}

void BehaviorChip::setSelected(bool selected) {
    if (selected_ != selected) {
        selected_ = selected;
        update();
    }
}

qreal BehaviorChip::emojiOpacity() const {
    return style_.dimEmojiWhenUnselected && !selected_ ? 0.55 : 1.0;
}

QFont BehaviorChip::labelFont() const {
    return AppTheme::font(
        ThemeController::themeOf(this),
        AppTextStyle{style_.labelSize, selected_ ? 600 : style_.labelWeight, 1.2});
}

QFont BehaviorChip::emojiFont() const {
    QFont font = labelFont();
    font.setPixelSize(style_.emojiSize);
    font.setWeight(QFont::Normal);
    return font;
}

int BehaviorChip::trailingWidth() const {
    if (readOnly_) {
        return 0;
    }
    switch (style_.trailing) {
    case BehaviorChipTrailing::none:
        return 0;
    case BehaviorChipTrailing::checkOnSelected:
        return selected_ ? kChipGap + kChipCheckCircle : 0;
    case BehaviorChipTrailing::alwaysShow:
        return kChipGap + kChipBadge;
    }
    return 0;
}

QSize BehaviorChip::sizeHint() const {
    const QFontMetrics label(labelFont());
    const QFontMetrics emoji(emojiFont());
    const int content = emoji.horizontalAdvance(emoji_) + kChipGap +
                        label.horizontalAdvance(label_) + trailingWidth();
    const int height = qMax(qMax(label.height(), emoji.height()),
                            style_.trailing == BehaviorChipTrailing::alwaysShow ? kChipBadge : 0) +
                       2 * style_.paddingV;
    return {style_.fixedWidth.value_or(content + 2 * style_.paddingH), height};
}

QSize BehaviorChip::minimumSizeHint() const {
    return style_.fixedWidth ? sizeHint() : QSize(2 * style_.paddingH, sizeHint().height());
}

void BehaviorChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const qreal border = selected_ ? style_.selectedBorderWidth : style_.borderWidth;
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    QPainterPath outline;
    outline.addRoundedRect(box, style_.radius, style_.radius);
    const QColor fill =
        selected_ ? QColor(kChipSelectedBg) : style_.background.value_or(theme.colorScheme.surface);
    painter.fillPath(outline, fill);
    if (!readOnly_ && (hovered_ || pressed_) && style_.inkFeedback) {
        QColor wash(kChipSelectedText);
        wash.setAlphaF(pressed_ ? 0.12 : 0.06);
        painter.fillPath(outline, wash);
    }
    painter.setPen(QPen(selected_ ? style_.selectedBorderColor : style_.borderColor, border));
    painter.drawPath(outline);

    const QRect inner =
        rect().adjusted(style_.paddingH, style_.paddingV, -style_.paddingH, -style_.paddingV);
    int x = inner.left();
    painter.save();
    painter.setOpacity(emojiOpacity());
    painter.setFont(emojiFont());
    const int emojiWidth = QFontMetrics(emojiFont()).horizontalAdvance(emoji_);
    painter.drawText(QRect(x, inner.top(), emojiWidth, inner.height()), Qt::AlignVCenter, emoji_);
    painter.restore();
    x += emojiWidth + kChipGap;

    const int trailing = trailingWidth();
    const int labelRight = inner.right() + 1 - trailing;
    painter.setFont(labelFont());
    painter.setPen(selected_ ? QColor(kChipSelectedText)
                             : style_.labelColor.value_or(theme.colorScheme.onSurface));
    const QRect labelBox(x, inner.top(), qMax(0, labelRight - x), inner.height());
    const QString shown =
        style_.ellipsizeLabel
            ? QFontMetrics(labelFont()).elidedText(label_, Qt::ElideRight, labelBox.width())
            : label_;
    painter.save();
    painter.setClipRect(labelBox);
    painter.drawText(labelBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
    painter.restore();

    if (trailing == 0) {
        return;
    }
    if (style_.trailing == BehaviorChipTrailing::checkOnSelected) {
        const QRectF mark(inner.right() + 1 - kChipCheckCircle,
                          inner.center().y() - kChipCheckCircle / 2.0 + 0.5, kChipCheckCircle,
                          kChipCheckCircle);
        CommonSvg::paint(painter, mark, QStringLiteral("assets/svgs/check_circle_icon.svg"),
                         QColor(kChipSelectedText));
        return;
    }
    const QRectF badge(inner.right() + 1 - kChipBadge, inner.center().y() - kChipBadge / 2.0 + 0.5,
                       kChipBadge, kChipBadge);
    if (selected_) {
        CommonSvg::paint(painter, badge, QStringLiteral("assets/svgs/check_icon.svg"));
    } else {
        painter.setPen(QPen(QColor(0xFFE0E0E0), 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(badge.adjusted(0.5, 0.5, -0.5, -0.5));
    }
}

void BehaviorChip::mousePressEvent(QMouseEvent* event) {
    if (!readOnly_ && event->button() == Qt::LeftButton) {
        pressed_ = true;
        update();
    }
    QWidget::mousePressEvent(event);
}

void BehaviorChip::mouseReleaseEvent(QMouseEvent* event) {
    const bool wasPressed = pressed_;
    pressed_ = false;
    update();
    if (!readOnly_ && wasPressed && rect().contains(event->position().toPoint()) && onTap_) {
        onTap_();
    }
}

void BehaviorChip::enterEvent(QEnterEvent*) {
    hovered_ = true;
    update();
}

void BehaviorChip::leaveEvent(QEvent*) {
    hovered_ = false;
    pressed_ = false;
    update();
}
