#include "common_widget/mention/mention_chip.h"
#include "common_widget/painted_text_line.h"

#include "common_widget/images/common_cached_avatar.h"
#include "shared/theme/app_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace {
constexpr int kMentionMarginX = 1;
constexpr int kMentionPadX = 8;
constexpr int kMentionPadY = 3;
constexpr qreal kMentionAvatarRadius = 9;
constexpr int kMentionAvatarGap = 4;
constexpr QRgb kMentionBrand = 0xFF1D2AA6;
constexpr QRgb kMentionLightFill = 0xFFD3D8FF;
constexpr QRgb kMentionLightText = 0xFF1F2937;
} // namespace

MentionChip::MentionChip(std::shared_ptr<ImageCache> cache, const QString& name,
                         const std::optional<QString>& profile, bool isMe, QWidget* parent)
    : QWidget(parent), name_(name), isMe_(isMe),
      avatar_(new CommonCachedAvatar(std::move(cache), profile.value_or(QString()),
                                     kMentionAvatarRadius, name, this)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(name);
    setToolTip(name);
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &MentionChip::applyTheme);
    applyTheme();
}

QColor MentionChip::backgroundColor() const {
    if (isMe_) {
        return QColor::fromRgba(kMentionBrand);
    }
    return ThemeController::themeOf(this).isDark() ? AppColors::mentionMeBgDark()
                                                   : QColor::fromRgba(kMentionLightFill);
}

QColor MentionChip::textColor() const {
    if (isMe_ || ThemeController::themeOf(this).isDark()) {
        return Qt::white;
    }
    return QColor::fromRgba(kMentionLightText);
}

void MentionChip::applyTheme() {
    sizeHint_.reset();
    const bool dark = ThemeController::themeOf(this).isDark();
    avatar_->setBackgroundColor(QColor::fromRgba(dark ? 0xFF051070 : 0xFFEBEDFF));
    avatar_->setTextColor(QColor::fromRgba(dark ? 0xFFEBEDFF : kMentionBrand));
    const QSize avatarSize = avatar_->sizeHint();
    avatar_->setGeometry(kMentionMarginX + kMentionPadX,
                         (sizeHint().height() - avatarSize.height()) / 2, avatarSize.width(),
                         avatarSize.height());
    updateGeometry();
    update();
}

QFont MentionChip::nameFont() const {
    return AppTheme::font(ThemeController::themeOf(this), AppTextStyle{13, 500, 1.0});
}

QSize MentionChip::sizeHint() const {
    if (sizeHint_) {
        return *sizeHint_;
    }
    const QFontMetricsF metrics(nameFont());
    const QSize avatarSize = avatar_->sizeHint();
    const int textWidth = static_cast<int>(std::ceil(metrics.horizontalAdvance(name_)));
    const int content =
        std::max(avatarSize.height(), static_cast<int>(std::ceil(metrics.height())));
    sizeHint_ = QSize(2 * (kMentionMarginX + kMentionPadX) + avatarSize.width() +
                          kMentionAvatarGap + textWidth,
                      content + 2 * kMentionPadY);
    return *sizeHint_;
}

void MentionChip::paintInline(QPainter& painter) {
    painter.save();
    beginAs(painter, *this);
    paintPill(painter);
    painter.restore();
    if (!avatar_->isHidden()) {
        painter.save();
        painter.translate(avatar_->pos());
        beginAs(painter, *avatar_);
        avatar_->paint(painter);
        painter.restore();
    }
}

void MentionChip::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paintPill(painter);
}

void MentionChip::paintPill(QPainter& painter) const {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(kMentionMarginX, 0, -kMentionMarginX, 0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(backgroundColor());
    painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

    painter.setPen(textColor());
    const QRectF text =
        pill.adjusted(kMentionPadX + avatar_->width() + kMentionAvatarGap, 0, -kMentionPadX, 0);
    if (!PaintedTextLine::isPlainLine(name_)) {
        painter.setFont(nameFont());
        painter.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, name_);
        return;
    }
    // Shaped once per name: a body paints its chips at every paint of the body.
    PaintedTextLine::shared(name_, nameFont(), painter.layoutDirection(), painter.device())
        .draw(painter, text);
}

void MentionChip::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::FontChange) {
        applyTheme();
    }
}
