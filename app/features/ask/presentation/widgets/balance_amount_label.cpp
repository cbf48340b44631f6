/*
 * Shows a token balance as a compact amount with a unit, or, when there is no quota, a looping
 * infinity animation beside the word for unlimited. A missing quota is what selects the second
 * form in measuring, painting and animating alike. syncTicker() loads the animation and runs the
 * ticker only while such a label is visible; each tick renders into a cached image that
 * paintEvent() then draws. Changes of balance, visibility, theme or language lead back to
 * syncTicker() or stop the ticker.
 */
#include "features/ask/presentation/widgets/balance_amount_label.h"

#include "common_widget/lottie/lottie_animation.h"
#include "core/logging/dev_log.h"
#include "features/ask/presentation/widgets/thinking_animations.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/token_amount_formatter.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr int kBalanceMarkGap = 5;
const QString kBalanceSuffix = QStringLiteral(" Tk");

} // namespace

BalanceAmountLabel::BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                                       QWidget* parent)
    : BalanceAmountLabel(quota, remaining, Style{}, parent) {
}

// The ticker is only created here. It first runs from syncTicker(), once the label is visible.
BalanceAmountLabel::BalanceAmountLabel(std::optional<qint64> quota, std::optional<qint64> remaining,
                                       Style style, QWidget* parent, TimeSource* time)
    : QWidget(parent), quota_(quota), remaining_(remaining), style_(style),
      ticker_(std::make_unique<ask::AskFrameTicker>(this, time, [this] { onFrame(); })) {
    setObjectName(QStringLiteral("balanceAmountLabel"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Defaulted in this file because destroying the ticker through its unique_ptr needs the complete
// type.
BalanceAmountLabel::~BalanceAmountLabel() = default;

void BalanceAmountLabel::setBalance(std::optional<qint64> quota, std::optional<qint64> remaining) {
    if (quota == quota_ && remaining == remaining_) {
        return;
    }
    quota_ = quota;
    remaining_ = remaining;
    // Gaining or losing a quota switches between the two forms, so the ticker has to be started or
    // stopped before the new size is asked for.
    syncTicker();
    updateGeometry();
    update();
}

bool BalanceAmountLabel::isAnimating() const {
    return ticker_->running();
}

QString BalanceAmountLabel::amountText() const {
    if (!quota_) {
        return AppLocalizations::orEnglish(this).ai_behavior_unlimited();
    }
    // Without a known remainder the full quota is shown: quota 5000 with no remaining value
    // formats 5000, while a remaining value of 0 is a real amount and formats 0.
    return TokenAmountFormatter::compact(remaining_.value_or(*quota_));
}

QString BalanceAmountLabel::shownText() const {
    return quota_ ? amountText() + kBalanceSuffix : amountText();
}

QFont BalanceAmountLabel::amountFont() const {
    return AppTheme::font(ThemeController::themeOf(this),
                          AppTextStyle{style_.amountSize, style_.amountWeight, 1.2});
}

QFont BalanceAmountLabel::suffixFont() const {
    return AppTheme::font(ThemeController::themeOf(this),
                          AppTextStyle{style_.suffixSize, style_.suffixWeight, 1.2});
}

// The smaller fallback room is used only after a load was tried and failed.
int BalanceAmountLabel::markSide() const {
    if (quota_) {
        return 0;
    }
    // Before the first load the label reserves the animation's room.
    return !loadedForDark_ || animation_ ? animationSide : fallbackSide;
}

QSize BalanceAmountLabel::sizeHint() const {
    if (!quota_) {
        const QFontMetrics unit(suffixFont());
        return {markSide() + kBalanceMarkGap + unit.horizontalAdvance(amountText()),
                std::max(markSide(), unit.height() + 2)};
    }
    const QFontMetrics amount(amountFont());
    const QFontMetrics suffix(suffixFont());
    return {amount.horizontalAdvance(amountText()) + suffix.horizontalAdvance(kBalanceSuffix),
            amount.height() + 2};
}

// Loads once per theme. loadedForDark_ is set before the outcome is known, so a failed asset isn't
// tried again on every call, only after the theme switches between light and dark.
void BalanceAmountLabel::ensureAnimation() {
    const bool dark = ThemeController::themeOf(this).isDark();
    if (quota_ || loadedForDark_ == dark) {
        return;
    }
    loadedForDark_ = dark;
    // No real frame is -1, so the next tick must render even if the new animation is at the same
    // frame number as the old one.
    frame_ = -1;
    const QString asset = dark ? QStringLiteral("assets/jsons/infinity_loop_dark.json")
                               : QStringLiteral("assets/jsons/infinity_loop.json");
    QString error;
    animation_ = LottieAnimation::fromAsset(asset, &error);
    if (!animation_) {
        devLogAs<BalanceAmountLabel>(QStringLiteral("Infinity animation failed to load: ") + error);
    }
    // A failed load shrinks markSide() to the fallback, which changes the size hint.
    updateGeometry();
}

void BalanceAmountLabel::syncTicker() {
    if (!quota_ && isVisible()) {
        ensureAnimation();
    }
    if (!quota_ && animation_ && isVisible()) {
        ticker_->start();
        // Renders a frame at once, so the first paint doesn't have to wait for a tick.
        onFrame();
    } else {
        ticker_->stop();
    }
}

void BalanceAmountLabel::onFrame() {
    if (!animation_) {
        return;
    }
    const int frame = animation_->frameAt(ticker_->elapsedMs());
    const qreal ratio = devicePixelRatioF();
    // The image is sized in device pixels to stay sharp: at a ratio of 1.5 a side of 20 would need
    // 30 pixels.
    const int pixels = qRound(animationSide * ratio);
    // Ticks can come faster than the animation's frames, so an unchanged frame at an unchanged
    // size costs neither a render nor a repaint.
    if (frame == frame_ && frameImage_.width() == pixels) {
        return;
    }
    if (frameImage_.width() != pixels) {
        frameImage_ = QImage(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
        frameImage_.setDevicePixelRatio(ratio);
    }
    animation_->render(frame, frameImage_);
    frame_ = frame;
    ++renderedFrames_;
    update(QRect(0, (height() - animationSide) / 2, animationSide, animationSide));
}

void BalanceAmountLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor brand = appColors(this).brandText;
    painter.setPen(brand);
    if (!quota_) {
        const int side = markSide();
        // After a theme change the cached image still holds the old animation, and frame_ at -1
        // keeps it from being drawn. With no animation the mark's room stays blank.
        if (animation_ && !frameImage_.isNull() && frame_ >= 0) {
            painter.drawImage(QRectF(0, (height() - side) / 2.0, side, side), frameImage_);
        }
        const QFontMetrics unit(suffixFont());
        const int x = side + kBalanceMarkGap;
        // Centres the text by its ascent and descent: height 20, ascent 12 and descent 4 give
        // baseline 14, so the text spans 2 to 18.
        const int baseline = (height() + unit.ascent() - unit.descent()) / 2;
        painter.setFont(suffixFont());
        painter.drawText(x, baseline, amountText());
        return;
    }
    const QFontMetrics amount(amountFont());
    const int baseline = (height() + amount.ascent() - amount.descent()) / 2;
    painter.setFont(amountFont());
    painter.drawText(0, baseline, amountText());
    painter.setFont(suffixFont());
    // The suffix starts where the amount ends and shares its baseline, so the two font sizes line
    // up at the foot.
    painter.drawText(amount.horizontalAdvance(amountText()), baseline, kBalanceSuffix);
}

void BalanceAmountLabel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncTicker();
}

void BalanceAmountLabel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A hidden label renders nothing; showEvent() starts the ticker again.
    ticker_->stop();
}

void BalanceAmountLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // A palette or style change can bring the other theme, for which syncTicker() loads the
    // matching animation. A language change alters the unlimited text and so the width.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange ||
        event->type() == QEvent::StyleChange) {
        syncTicker();
        updateGeometry();
        update();
    }
}
