/*
 * Draws a call control as a pad button with a painted face on top. CallActionTile holds the state
 * (enabled, active, scale, switch) and the background, while CallActionTileFace paints the icon
 * and label. apply() and setScale() compare with the stored state and call refreshLook() on a
 * change, which recolours both parts together; theme changes go the same way.
 */
#include "features/call/presentation/widgets/call_action_tile.h"

#include "common_widget/common_svg.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QPainter>

namespace {

constexpr qreal kTileTranslucency = 0.55;

QColor tileFill(const QWidget* context, bool active, bool translucent) {
    QColor fill = active ? appColors(context).brandTintBg
                         : ThemeController::themeOf(context).colorScheme.surface;
    if (translucent) {
        // Scales the alpha the theme colour already has: an opaque fill becomes 0.55, one at 0.8
        // becomes 0.44.
        fill.setAlphaF(fill.alphaF() * kTileTranslucency);
    }
    return fill;
}

} // namespace

CallActionTileFace::CallActionTileFace(QString iconPath, bool compact, QWidget* parent)
    : QWidget(parent), iconPath_(std::move(iconPath)), compact_(compact) {
    // The face covers the button, so it lets the mouse through; otherwise it would catch the taps
    // meant for the tile.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    const QSize natural = CallActionTile::naturalSize(compact_);
    setFixedSize(natural);
}

void CallActionTileFace::setLabel(const QString& label) {
    if (label == label_) {
        return;
    }
    label_ = label;
    update();
}

void CallActionTileFace::setLook(const QColor& color, bool bold, qreal scale) {
    if (color == color_ && bold == bold_ && qFuzzyCompare(scale, scale_)) {
        return;
    }
    color_ = color;
    bold_ = bold;
    if (!qFuzzyCompare(scale, scale_)) {
        scale_ = scale;
        const QSize natural = CallActionTile::naturalSize(compact_);
        // Always computed from the natural size, not the current one, so repeated scaling does not
        // add up rounding errors. At 0.9 a 100 × 80 face becomes 90 × 72.
        setFixedSize(qRound(natural.width() * scale_), qRound(natural.height() * scale_));
    }
    update();
}

void CallActionTileFace::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal icon = (compact_ ? 20 : 24) * scale_;
    const qreal labelPx = (compact_ ? 11 : 13) * scale_;
    const qreal gap = (compact_ ? 4 : 6) * scale_;
    QFont font =
        AppTheme::font(ThemeController::themeOf(this), AppTextStyle{14, bold_ ? 700 : 400, 1.0});
    // Qt rejects a pixel size of zero or less, so a very small scale still gives a 1-px font.
    font.setPixelSize(std::max(1, qRound(labelPx)));
    const QFontMetricsF metrics(font);
    const qreal block = icon + gap + metrics.height();
    // Centres icon, gap and label as one block. At natural size with a 16-px line that is 24 + 6 +
    // 16 = 46, which leaves 17 px above it in a height of 80.
    const qreal top = (height() - block) / 2;
    CommonSvg::paint(painter, QRectF((width() - icon) / 2, top, icon, icon), iconPath_, color_);
    painter.setFont(font);
    painter.setPen(color_);
    const QRectF line(2, top + icon + gap, width() - 4, metrics.height());
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                     metrics.elidedText(label_, Qt::ElideRight, line.width()));
}

CallActionTile::CallActionTile(Settings settings, QWidget* parent)
    : CallPadButton(
          naturalSize(settings.compact).width(), naturalSize(settings.compact).height(),
          new CallActionTileFace(settings.iconPath, settings.compact),
          {tileFill(parent, false, settings.translucent), QColor(), !settings.translucent, 14}, {},
          parent),
      settings_(std::move(settings)) {
    // The base class was built with colours from the parent, as the tile itself was not ready yet;
    // refreshLook() now reads them from the tile.
    face_ = static_cast<CallActionTileFace*>(child());
    refreshLook();
}

QString CallActionTile::label() const {
    return face_->label();
}

void CallActionTile::apply(const QString& label, bool enabled, bool active,
                           std::function<void()> onTap) {
    face_->setLabel(label);
    if (toolTip() != label) {
        setToolTip(label);
        setAccessibleName(label);
        setButtonName(label);
    }
    const bool tap = enabled && static_cast<bool>(onTap);
    if (tap != hasTap_ || enabled != enabled_ || active != active_) {
        hasTap_ = tap;
        setOnTap(tap ? std::move(onTap) : std::function<void()>());
    }
    if (enabled != enabled_ || active != active_) {
        enabled_ = enabled;
        active_ = active;
        refreshLook();
    }
    // A plain button passes no state at all, so it is not reported as a switch that is off.
    setSwitchState(isSwitch_ ? std::optional<bool>(active_) : std::nullopt);
}

void CallActionTile::setIsSwitch(bool isSwitch) {
    isSwitch_ = isSwitch;
    setSwitchState(isSwitch_ ? std::optional<bool>(active_) : std::nullopt);
}

void CallActionTile::setScale(qreal factor) {
    if (qFuzzyCompare(factor, scale_)) {
        return;
    }
    scale_ = factor;
    const QSize natural = naturalSize(settings_.compact);
    // The box changes first; refreshLook() then brings the corner radius and the face to the same
    // factor, so 0.5 gives a radius of 7.
    setBoxSize(natural.width() * scale_, natural.height() * scale_);
    refreshLook();
}

void CallActionTile::refreshLook() {
    const AppSemanticColors& colors = appColors(this);
    QColor border;
    if (settings_.translucent) {
        border = colors.subtleBorder;
    }
    setLook({tileFill(this, active_, settings_.translucent), border, !settings_.translucent,
             14 * scale_});
    QColor color = enabled_ ? colors.accent : colors.mutedText;
    if (!enabled_) {
        color.setAlphaF(color.alphaF() * 0.5);
    }
    face_->setLook(color, active_, scale_);
}

void CallActionTile::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        refreshLook();
    }
    CallPadButton::changeEvent(event);
}
