/*
 * Draws two animations, a text with a wave of colour passing through it and a round picture that
 * bobs up and down. Each widget owns an AskFrameTicker, started on show and stopped on hide, whose
 * callback repaints the text or moves the picture. What is drawn depends only on the ticker's
 * elapsed time, so a late or lost frame changes the smoothness and not the speed.
 */
#include "features/ask/presentation/widgets/thinking_animations.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_image.h"
#include "framework/async/real_time_source.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEasingCurve>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace ask {

namespace {

constexpr std::int64_t kAskFrameMs = 16;
constexpr int kShakingIconSide = 35;

// Linear in each channel, alpha included: t = 0 gives from, t = 1 gives to, and 0.8 lies four
// fifths of the way.
QColor askMix(const QColor& from, const QColor& to, double t) {
    return QColor::fromRgbF(float(from.redF() + (to.redF() - from.redF()) * t),
                            float(from.greenF() + (to.greenF() - from.greenF()) * t),
                            float(from.blueF() + (to.blueF() - from.blueF()) * t),
                            float(from.alphaF() + (to.alphaF() - from.alphaF()) * t));
}

} // namespace

AskFrameTicker::AskFrameTicker(QWidget* owner, TimeSource* time, std::function<void()> onFrame)
    : owner_(owner), time_(time), onFrame_(std::move(onFrame)) {
}

AskFrameTicker::~AskFrameTicker() {
    stop();
}

TimeSource& AskFrameTicker::time() const {
    return time_ ? *time_ : RealTimeSource::instance();
}

void AskFrameTicker::start() {
    // A second start must not reset startedAt_, or the time since the first one would be lost.
    if (timer_) {
        return;
    }
    startedAt_ = time().elapsedMs();
    timer_ = time().periodic(kAskFrameMs, owner_, [this] { onFrame_(); });
}

void AskFrameTicker::stop() {
    if (!timer_) {
        return;
    }
    // The finished run is added to the sum, so the animation goes on where it stopped: 300 ms
    // shown, 1000 ms hidden and 200 ms shown make 500 ms.
    banked_ += time().elapsedMs() - startedAt_;
    time().cancel(timer_);
    timer_ = 0;
}

std::int64_t AskFrameTicker::elapsedMs() const {
    return banked_ + (timer_ ? time().elapsedMs() - startedAt_ : 0);
}

WaveColorText::WaveColorText(QString text, QWidget* parent, TimeSource* time)
    : QWidget(parent), text_(std::move(text)), ticker_(this, time, [this] { update(); }) {
}

// Eases from -2 to 2 within one period and then starts again: t = 0 gives -2, t = 0.5 gives 0, and
// t near 1 comes close to 2.
double WaveColorText::wavePosition(std::int64_t elapsedMs) {
    const double t = double(elapsedMs % periodMs) / double(periodMs);
    const double eased = -(std::cos(M_PI * t) - 1.0) / 2.0;
    return 4.0 * eased - 2.0;
}

QList<QColor> WaveColorText::waveColors(const QColor& base) {
    // Five colours for the five stops in paintEvent(). Both ends are the base, which the gradient
    // also continues beyond its ends.
    return {base, askMix(base, QColor(0xFF2437E0), 0.8), QColor(0xFF1D2AA6),
            askMix(base, QColor(0xFF6A76E6), 0.8), base};
}

QFont WaveColorText::waveFont() const {
    QFont f = withTextStyle(font(), appTextTheme(this).labelLarge);
    return f;
}

QSize WaveColorText::sizeHint() const {
    const QFontMetrics metrics(waveFont());
    return {metrics.horizontalAdvance(text_) + 2, metrics.height()};
}

void WaveColorText::paintEvent(QPaintEvent*) {
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    const double s = wavePosition(ticker_.elapsedMs());
    const QRectF box = rect();
    // Alignment x runs from -1 (left edge) to 1 (right edge).
    const auto at = [&box](double alignment) {
        return box.center().x() + alignment * box.width() / 2.0;
    };
    // The gradient is twice as wide as the box and centred on s. For a box 100 wide and s = 0 it
    // runs from -50 to 150, with the middle colour at 50.
    QLinearGradient gradient(QPointF(at(s - 2), 0), QPointF(at(s + 2), 0));
    const QList<QColor> colors = waveColors(scheme.onSurfaceVariant());
    const double stops[] = {0.0, 0.32, 0.5, 0.68, 1.0};
    for (int i = 0; i < 5; ++i) {
        gradient.setColorAt(stops[i], colors[i]);
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(waveFont());
    // Text is drawn with the pen, so the gradient goes in as the pen's brush.
    painter.setPen(QPen(QBrush(gradient), 1));
    painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, text_);
}

void WaveColorText::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker_.start();
}

void WaveColorText::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker_.stop();
}

ShakingIcon::ShakingIcon(ProviderContainer& container, QString image, QWidget* parent,
                         TimeSource* time)
    : QWidget(parent), picture_(nullptr), ticker_(this, time, [this] { place(); }) {
    // The extra 5 pixels of height are the room the picture moves in.
    setFixedSize(kShakingIconSide, kShakingIconSide + 5);
    if (isNetworkPicture(image)) {
        auto* cached = new CommonCachedImage(container, image, this);
        cached->setWidth(kShakingIconSide);
        cached->setHeight(kShakingIconSide);
        cached->setFit(CommonSvgFit::cover);
        cached->setBorderRadius(CornerRadii::all(kShakingIconSide / 2.0));
        picture_ = cached;
    } else {
        auto* svg = new CommonSvg(image, kShakingIconSide, kShakingIconSide, QColor(), this);
        svg->setFit(CommonSvgFit::cover);
        picture_ = svg;
    }
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, kShakingIconSide, kShakingIconSide));
    // The mask belongs to the picture and moves with it; it also rounds the SVG, which gets no
    // corner radius of its own.
    picture_->setMask(QRegion(circle.toFillPolygon().toPolygon()));
    place();
}

// A web address ending in .svg counts as not a network picture and goes to CommonSvg. Both tests
// are case-sensitive.
bool ShakingIcon::isNetworkPicture(const QString& image) {
    return image.startsWith(QLatin1String("http")) && !image.endsWith(QLatin1String(".svg"));
}

// One round trip takes two periods. The offset is 0 at the start, -5 after one period, and -2.5 at
// one and a half, where t is back at 0.5.
double ShakingIcon::offsetAt(std::int64_t elapsedMs) {
    // Forwards then backwards.
    const std::int64_t phase = elapsedMs % (2 * periodMs);
    const double t =
        phase < periodMs ? double(phase) / periodMs : double(2 * periodMs - phase) / periodMs;
    static const QEasingCurve easeInOut = [] {
        QEasingCurve curve(QEasingCurve::BezierSpline);
        curve.addCubicBezierSegment(QPointF(0.42, 0.0), QPointF(0.58, 1.0), QPointF(1.0, 1.0));
        return curve;
    }();
    return -5.0 * easeInOut.valueForProgress(t);
}

void ShakingIcon::place() {
    // The offset lies between -5 and 0, so the top stays between 0 and 5. An offset of -2.5 rounds
    // away from zero to -3 and puts the picture at 2.
    picture_->setGeometry(0, 5 + int(std::lround(offsetAt(ticker_.elapsedMs()))), kShakingIconSide,
                          kShakingIconSide);
}

void ShakingIcon::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    ticker_.start();
}

void ShakingIcon::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    ticker_.stop();
}

} // namespace ask
