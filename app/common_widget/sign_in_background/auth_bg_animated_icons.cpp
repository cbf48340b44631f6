/*
 * Draws a field of drifting icons that follows the pointer with parallax and fades out around a
 * clear centre. A ticker, running only while the widget is shown and enabled, advances the time
 * and eases the parallax, then requests a repaint. Painting makes sure the layout matches the
 * widget size, asks frameOf for each icon's rectangle and opacity, and takes the picture from a
 * cache of tinted pixmaps. Positions are stored as fractions of the size, while drift and parallax
 * are in pixels.
 */
#include "common_widget/sign_in_background/auth_bg_animated_icons.h"

#include "common_widget/sign_in_background/auth_bg_cursor_position.h"
#include "framework/async/real_time_source.h"
#include "shared/assets/asset_resolver.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QDir>
#include <QPainter>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace {

const QString kIconFolder = QStringLiteral("assets/svgs/auth_bg_icons/");

} // namespace

AuthBgAnimatedIcons::AuthBgAnimatedIcons(const AuthBgOptions& options, QWidget* parent)
    : QWidget(parent), options_(options) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Cached pixmaps have the theme's tint baked in, so a theme change drops them and the next
    // paint renders them again.
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this, [this] {
        pixmaps_.clear();
        pixmapsKey_.clear();
        update();
    });
    iconAssets_ = listIconAssets();
}

AuthBgAnimatedIcons::~AuthBgAnimatedIcons() {
    // The periodic callback captures this, so it is cancelled before the members go away.
    stopTicker();
}

AuthBgCursorPosition& AuthBgAnimatedIcons::cursorPosition() {
    return AuthBgCursorPosition::instance();
}

QStringList AuthBgAnimatedIcons::listIconAssets() {
    const QString root = AssetResolver::assetsDir();
    if (root.isEmpty()) {
        return {};
    }
    // The folder's pictures by name, so every run lists them in the same order.
    const QDir dir(QDir(root).filePath(kIconFolder.mid(QStringLiteral("assets/").size())));
    QStringList assets;
    const QStringList files = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
    for (const QString& file : files) {
        // The "assets/" prefix, cut off above because the root already is that directory, is put
        // back in the returned names.
        assets << kIconFolder + file;
    }
    return assets;
}

void AuthBgAnimatedIcons::setIconAssets(const QStringList& assets) {
    iconAssets_ = assets;
    icons_.clear();
    // A default QSizeF is -1 by -1, which no widget size equals, so the next ensureLayout places
    // the new set. For an empty set it returns early and icons_ stays empty.
    layoutSize_ = QSizeF();
    pixmaps_.clear();
    pixmapsKey_.clear();
    update();
}

void AuthBgAnimatedIcons::setTime(double seconds) {
    time_ = seconds;
    update();
}

void AuthBgAnimatedIcons::setCurrentParallax(const QPointF& parallax) {
    parallax_ = parallax;
    update();
}

void AuthBgAnimatedIcons::setTimeSource(TimeSource* source) {
    const bool ticking = isTicking();
    // Stop before swapping the pointer: the ticker id belongs to the old source, and stopTicker
    // cancels on whichever source is current.
    stopTicker();
    timeSource_ = source;
    if (ticking) {
        startTicker();
    }
}

void AuthBgAnimatedIcons::setTickerEnabled(bool enabled) {
    tickerEnabled_ = enabled;
    if (!enabled) {
        stopTicker();
    } else if (isVisible()) {
        startTicker();
    }
}

TimeSource& AuthBgAnimatedIcons::timeSource() const {
    return timeSource_ ? *timeSource_ : RealTimeSource::instance();
}

void AuthBgAnimatedIcons::startTicker() {
    // The id doubles as the running flag, so a repeated show or enable never starts a second
    // ticker.
    if (tickerId_ != 0 || !tickerEnabled_) {
        return;
    }
    TimeSource& source = timeSource();
    // Taking the clock afresh keeps the time spent hidden or disabled out of the first tick, so
    // the drift resumes where it paused.
    lastTickMs_ = source.elapsedMs();
    tickerId_ = source.periodic(kFrameIntervalMs, this, [this] { onTick(); });
}

void AuthBgAnimatedIcons::stopTicker() {
    if (tickerId_ == 0) {
        return;
    }
    timeSource().cancel(tickerId_);
    tickerId_ = 0;
}

void AuthBgAnimatedIcons::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    startTicker();
}

void AuthBgAnimatedIcons::hideEvent(QHideEvent* event) {
    // Hidden (another route on top, a minimised window): the animation pauses.
    stopTicker();
    QWidget::hideEvent(event);
}

// Drift uses the real elapsed time, so a late tick does not slow it. The parallax covers a fixed
// share of the remaining gap per tick: at 0.06, a target of 1 gives 0.06, then 0.1164.
void AuthBgAnimatedIcons::onTick() {
    const std::int64_t now = timeSource().elapsedMs();
    time_ += static_cast<double>(now - lastTickMs_) / 1000.0;
    lastTickMs_ = now;

    const auto cursor = cursorPosition().value();
    if (!cursor) {
        targetParallax_ = QPointF();
    } else if (std::min(width(), height()) > 0) {
        // Maps the pointer to -1..1 around the middle: x = 300 in a width of 1200 gives (0.25 -
        // 0.5) * 2 = -0.5. Positions outside the widget are clamped, and the size check above
        // avoids dividing by zero.
        targetParallax_ = QPointF(std::clamp((cursor->x() / width() - 0.5) * 2, -1.0, 1.0),
                                  std::clamp((cursor->y() / height() - 0.5) * 2, -1.0, 1.0));
    }
    // Eased once per frame, so its speed follows the frame rate.
    parallax_ += (targetParallax_ - parallax_) * options_.parallaxSmoothing;
    update();
}

void AuthBgAnimatedIcons::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ensureLayout();
}

// Const because the getters and frameOf need it too; the layout is a mutable cache keyed by size.
// Resizing therefore recomputes all the icons, while a repaint at the same size costs one
// comparison.
void AuthBgAnimatedIcons::ensureLayout() const {
    const QSizeF now(size());
    if (iconAssets_.isEmpty() || now == layoutSize_) {
        return;
    }
    layoutSize_ = now;
    icons_ = AuthBgLayout::compute(iconAssets_, options_.seed, options_.iconCount,
                                   options_.iconSize, now);
}

const QList<BgIcon>& AuthBgAnimatedIcons::placedIcons() const {
    ensureLayout();
    return icons_;
}

QSizeF AuthBgAnimatedIcons::layoutSize() const {
    ensureLayout();
    return layoutSize_;
}

double AuthBgAnimatedIcons::innerRadius() const {
    // Small screens use fixed, wider radii here and in outerRadius, whatever the options say.
    return AuthBgLayout::isSmallScreen(QSizeF(size())) ? 0.3 : options_.clearInnerRadius;
}

double AuthBgAnimatedIcons::outerRadius() const {
    return AuthBgLayout::isSmallScreen(QSizeF(size())) ? 0.65 : options_.clearOuterRadius;
}

double AuthBgAnimatedIcons::drawnIconSize() const {
    return AuthBgLayout::isSmallScreen(QSizeF(size())) ? options_.iconSize * 0.85
                                                       : options_.iconSize;
}

AuthBgAnimatedIcons::Frame AuthBgAnimatedIcons::frameOf(int index) const {
    ensureLayout();
    Frame frame;
    if (index < 0 || index >= icons_.size()) {
        // An index out of range yields an empty rectangle with opacity 0.
        return frame;
    }
    const BgIcon& icon = icons_.at(index);
    const double dx = icon.x - options_.clearCenter.x();
    // Dividing by the stretch makes the clear zone taller in height fractions: with 2.4 and an
    // inner radius of 0.13 it reaches 0.312 above and below its centre.
    const double dy = (icon.y - options_.clearCenter.y()) / options_.clearVerticalStretch;
    const double distance = std::sqrt(dx * dx + dy * dy);
    const double fade = AuthBgLayout::smoothstep(innerRadius(), outerRadius(), distance);
    // Runs from minOpacity inside the inner radius to maxOpacity beyond the outer one. Halfway
    // between them the fade is 0.5, so the defaults give 0.2.
    frame.opacity = options_.minOpacity + fade * (options_.maxOpacity - options_.minOpacity);

    const double s = drawnIconSize();
    const double w = width();
    const double h = height();
    // Deeper values move further: at full parallax and a strength of 50, a depth of 0.5 shifts the
    // icon by 25 px. The drift is added on top, and s / 2 turns the centre into the left edge.
    const double left = icon.x * w + parallax_.x() * options_.parallaxStrength * icon.depth +
                        std::sin(time_ * icon.speedX + icon.phaseX) * options_.driftAmplitude -
                        s / 2;
    const double top = icon.y * h + parallax_.y() * options_.parallaxStrength * icon.depth +
                       std::cos(time_ * icon.speedY + icon.phaseY) * options_.driftAmplitude -
                       s / 2;
    frame.rect = QRectF(left, top, s, s);
    return frame;
}

const QPixmap& AuthBgAnimatedIcons::pixmapFor(const BgIcon& icon, int edge) {
    // One-colour line pictures: drawn in the theme's brand text colour so they
    // read on both backgrounds.
    const QColor tint = appColors(this).brandText;
    const qreal ratio = devicePixelRatioF();
    const QString key = QStringLiteral("%1/%2/%3").arg(edge).arg(ratio).arg(tint.rgba());
    // One key covers the whole cache, so a new edge, pixel ratio or tint empties it instead of
    // letting outdated pixmaps pile up.
    if (key != pixmapsKey_) {
        pixmaps_.clear();
        pixmapsKey_ = key;
    }
    const QString id = icon.asset + QLatin1Char('#') + QString::number(icon.quarterTurns);
    auto it = pixmaps_.find(id);
    if (it == pixmaps_.end()) {
        QPixmap pixmap = SvgPixmap::render(icon.asset, QSize(edge, edge), ratio, tint);
        if (!pixmap.isNull() && icon.quarterTurns != 0) {
            pixmap = pixmap.transformed(QTransform().rotate(90.0 * icon.quarterTurns));
            // The ratio is set again on the rotated pixmap so that it is drawn at the same logical
            // size as an unrotated one.
            pixmap.setDevicePixelRatio(ratio);
        }
        // Null results are stored as well, so a picture that fails to render is not tried again on
        // every frame.
        it = pixmaps_.insert(id, pixmap);
    }
    // The reference points into the hash, and a later call may insert or clear. Use it before
    // calling again, as paintEvent does.
    return it.value();
}

void AuthBgAnimatedIcons::paintEvent(QPaintEvent*) {
    ensureLayout();
    if (icons_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int edge = static_cast<int>(std::lround(drawnIconSize()));
    for (int i = 0; i < icons_.size(); ++i) {
        const Frame frame = frameOf(i);
        // Checked before pixmapFor, so an icon hidden in the clear zone costs no rendering.
        if (frame.opacity <= 0.001) {
            continue;
        }
        const QPixmap& pixmap = pixmapFor(icons_.at(i), edge);
        if (pixmap.isNull()) {
            continue;
        }
        painter.setOpacity(frame.opacity);
        // Centred on the fractional position; the edge is rounded for crisp pixels.
        const QPointF centre = frame.rect.center();
        painter.drawPixmap(QPointF(centre.x() - edge / 2.0, centre.y() - edge / 2.0), pixmap);
    }
}
