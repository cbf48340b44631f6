/*
 * Paints an accent-coloured SVG that rocks by an angle derived from a looping controller value. A
 * new controller value or a theme change only requests a repaint; paintEvent then reads the value
 * through tilt(), so no angle is stored and freezing the value freezes the picture.
 */
#include "common_widget/loading/ai_robot_loader.h"

#include "common_widget/common_svg.h"
#include "common_widget/loading/repeating_animation.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/theme_controller.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QPainter>

#include <cmath>

namespace {

const QString kRobotPath = QStringLiteral("assets/svgs/ai_avatar/default.svg");
// In radians, about 17.2 degrees to either side of upright.
constexpr qreal kMaxTilt = 0.3;

// The standard ease-in-out: cubic Bézier (0.42, 0) (0.58, 1).
const QEasingCurve& easeInOut() {
    // Built on the first call and reused afterwards. The segment has to end at (1, 1) for the
    // spline to form a complete easing curve.
    static const QEasingCurve curve = [] {
        QEasingCurve c(QEasingCurve::BezierSpline);
        c.addCubicBezierSegment(QPointF(0.42, 0), QPointF(0.58, 1), QPointF(1, 1));
        return c;
    }();
    return curve;
}

} // namespace

// The controller is a child of this widget and is deleted with it. 850 ms is one way only: the
// reversing loop takes 1700 ms there and back.
AiRobotLoader::AiRobotLoader(qreal size, QWidget* parent)
    : QWidget(parent), size_(size), controller_(new RepeatingAnimation(this, 850, true)) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(controller_, &RepeatingAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            qOverload<>(&QWidget::update));
}

QWidget* AiRobotLoader::centered(QWidget* parent) {
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AiRobotLoader(40, holder), 0, Qt::AlignCenter);
    return holder;
}

// Stretches the eased 0 to 1 over the whole swing: t = 0 gives -0.3, t = 0.5 gives 0 (upright) and
// t = 1 gives 0.3.
qreal AiRobotLoader::tiltFor(qreal t) {
    return -kMaxTilt + 2 * kMaxTilt * easeInOut().valueForProgress(std::clamp(t, 0.0, 1.0));
}

qreal AiRobotLoader::tilt() const {
    return tiltFor(controller_->value());
}

qreal AiRobotLoader::animationValue() const {
    return controller_->value();
}

void AiRobotLoader::setAnimationValue(qreal t) {
    controller_->setValue(t);
}

bool AiRobotLoader::isAnimating() const {
    return controller_->isRunning();
}

QSize AiRobotLoader::sizeHint() const {
    const int side = static_cast<int>(std::ceil(size_));
    return QSize(side, side);
}

void AiRobotLoader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box((width() - size_) / 2, (height() - size_) / 2, size_, size_);
    // Rock about the bottom centre of the picture.
    p.translate(box.center().x(), box.bottom());
    // QPainter applies the last transform first, so the pivot moves to the origin, the turn
    // happens there and the earlier translate puts it back. rotate() takes degrees.
    p.rotate(tilt() * 180 / M_PI);
    p.translate(-box.center().x(), -box.bottom());
    CommonSvg::paint(p, box, kRobotPath, appColors(this).accent);
}
