/*
 * Slides a row's content sideways to uncover an action panel fixed at its trailing edge. Event
 * filters on the content's widgets feed mouse and wheel events to handleRowEvent, which turns them
 * into drag start, update and end; the end settles through open or close. Every change of position
 * passes through applyValue, which clamps the fraction and lays out the parts. The process shares
 * one open-row record, and the open row also filters application events to notice presses
 * elsewhere. Opening therefore closes the previous row first, and the action runs only for the
 * recorded row.
 */
#include "common_widget/decor/swipe_action_row.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"

#include <QApplication>
#include <QChildEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// The one open row of the process; rows clear it when they close or die.
QPointer<SwipeActionRow> s_openRow;
bool s_animationsEnabled = true;

// Pixels one notch of a wheel without scroll phases counts as.
constexpr qreal kPixelsPerNotch = 30;

QPainterPath roundedPath(const QRectF& r, const CornerRadii& radii) {
    QPainterPath path;
    // Limits each radius to half the shorter side so that neighbouring arcs cannot overlap: in a
    // 70 × 40 slot a radius of 30 becomes 20. The outline runs clockwise from the top left, hence
    // the negative sweeps.
    const qreal limit = std::min(r.width(), r.height()) / 2;
    const qreal tl = std::min(radii.topLeft, limit), tr = std::min(radii.topRight, limit);
    const qreal br = std::min(radii.bottomRight, limit), bl = std::min(radii.bottomLeft, limit);
    path.moveTo(r.left() + tl, r.top());
    path.lineTo(r.right() - tr, r.top());
    path.arcTo(QRectF(r.right() - 2 * tr, r.top(), 2 * tr, 2 * tr), 90, -90);
    path.lineTo(r.right(), r.bottom() - br);
    path.arcTo(QRectF(r.right() - 2 * br, r.bottom() - 2 * br, 2 * br, 2 * br), 0, -90);
    path.lineTo(r.left() + bl, r.bottom());
    path.arcTo(QRectF(r.left(), r.bottom() - 2 * bl, 2 * bl, 2 * bl), 270, -90);
    path.lineTo(r.left(), r.top() + tl);
    path.arcTo(QRectF(r.left(), r.top(), 2 * tl, 2 * tl), 180, -90);
    path.closeSubpath();
    return path;
}

QColor withAlpha(QColor color, qreal alpha) {
    color.setAlphaF(alpha);
    return color;
}

// The action slot's surface: the action colour at 12 % in the given corners.
class ActionSurface : public QWidget {
public:
    ActionSurface(const QColor& color, std::optional<CornerRadii> radii, QWidget* parent)
        : QWidget(parent), color_(color), radii_(radii) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(roundedPath(QRectF(rect()), radii_.value_or(CornerRadii::all(0))),
                         withAlpha(color_, 0.12));
    }

private:
    QColor color_;
    std::optional<CornerRadii> radii_;
};

} // namespace

// Sees every press of the application while a row is open.
class SwipeActionRow::PressWatcher : public QObject {
public:
    explicit PressWatcher(std::function<void(QObject*)> onPress) : onPress_(std::move(onPress)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A press can also be delivered to the window object behind a widget; only widgets count,
        // as their parent chain tells which row they belong to. Returning false lets the press
        // carry on to its target.
        if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
            onPress_(watched);
        }
        return false;
    }

private:
    std::function<void(QObject*)> onPress_;
};

SwipeActionRow::SwipeActionRow(QWidget* child, std::function<void()> onAction,
                               const QString& actionIcon, const QColor& actionColor,
                               std::optional<CornerRadii> borderRadius, QWidget* parent)
    : QWidget(parent), child_(child ? child : new QWidget), onAction_(std::move(onAction)),
      actionIcon_(actionIcon), actionColor_(actionColor), borderRadius_(borderRadius),
      moveController_(new QVariantAnimation(this)),
      outsideWatcher_(
          std::make_unique<PressWatcher>([this](QObject* target) { onPressAnywhere(target); })) {
    // The panel is built before the content is raised above it, so the content covers it when
    // closed. It is also created before the row's event filters are installed.
    panel_ = buildActionButton();
    panel_->hide();
    child_->setParent(this);
    child_->raise();
    // setParent hides a widget, so the content has to be shown again explicitly.
    child_->show();
    moveController_->setDuration(kMoveDurationMs);
    moveController_->setEasingCurve(QEasingCurve::OutCubic);
    connect(moveController_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { applyValue(v.toReal()); });
    installEventFilter(this);
    watch(child_);
    setSizePolicy(child_->sizePolicy());
}

SwipeActionRow::~SwipeActionRow() {
    if (s_openRow == this) {
        s_openRow = nullptr;
    }
    setWatchingOutside(false);
}

SwipeActionRow* SwipeActionRow::openRow() {
    return s_openRow.data();
}

void SwipeActionRow::setAnimationsEnabled(bool enabled) {
    s_animationsEnabled = enabled;
}

QSize SwipeActionRow::sizeHint() const {
    return child_->sizeHint();
}

QSize SwipeActionRow::minimumSizeHint() const {
    return child_->minimumSizeHint();
}

qreal SwipeActionRow::sign() const {
    return layoutDirection() == Qt::RightToLeft ? 1 : -1;
}

bool SwipeActionRow::isAnimating() const {
    return moveController_->state() == QAbstractAnimation::Running;
}

void SwipeActionRow::setValue(qreal value) {
    moveController_->stop();
    target_ = std::clamp(value, 0.0, 1.0);
    applyValue(target_);
}

void SwipeActionRow::applyValue(qreal value) {
    // The clamp stops a drag at either end: pulling beyond 70 px leaves the row at 1, and pulling
    // a closed row the other way leaves it at 0.
    value_ = std::clamp(value, 0.0, 1.0);
    layoutParts();
}

void SwipeActionRow::animateTo(qreal target) {
    target_ = target;
    moveController_->stop();
    if (!s_animationsEnabled || value_ == target) {
        applyValue(target);
        return;
    }
    // Starts from the current fraction, so a reversal halfway, or a release after a drag,
    // continues without a jump.
    moveController_->setStartValue(value_);
    moveController_->setEndValue(target);
    moveController_->start();
}

void SwipeActionRow::layoutParts() {
    const int w = width();
    const int h = height();
    // Half open in a 300 px wide left-to-right row, shift is -1 × 0.5 × 70 = -35: the content
    // moves to x = -35 while the panel stays at x = 230. Right to left, the content moves to +35
    // and the panel sits at 0.
    const qreal shift = sign() * value_ * kActionWidth;
    child_->setGeometry(QRect(static_cast<int>(std::lround(shift)), 0, w, h));
    const int slot = static_cast<int>(kActionWidth);
    panel_->setGeometry(sign() < 0 ? QRect(w - slot, 0, slot, h) : QRect(0, 0, slot, h));
    panel_->setVisible(value_ > 0);
}

void SwipeActionRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutParts();
}

void SwipeActionRow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) {
        layoutParts();
    }
    QWidget::changeEvent(event);
}

void SwipeActionRow::open() {
    // Must come before the record is set: closeOthers finds the previous row through s_openRow,
    // which would already name this one.
    closeOthers();
    s_openRow = this;
    setWatchingOutside(true);
    animateTo(1);
}

// Also serves a row that was never recorded as open, such as one released after a short drag;
// another row's record is then left alone.
void SwipeActionRow::close() {
    if (s_openRow == this) {
        s_openRow = nullptr;
    }
    setWatchingOutside(false);
    animateTo(0);
}

void SwipeActionRow::closeOthers() {
    if (s_openRow && s_openRow != this) {
        s_openRow->close();
    }
}

void SwipeActionRow::onDragStart() {
    closeOthers();
    // A running slide would keep writing value_ and fight the pointer.
    moveController_->stop();
}

void SwipeActionRow::onDragUpdate(qreal dx) {
    // Movement towards the leading edge raises the fraction in either direction of text. Left to
    // right, dx = -35 gives -35 × -1 / 70 = +0.5.
    applyValue(value_ + dx * sign() / kActionWidth);
    target_ = value_;
}

void SwipeActionRow::onDragEnd() {
    // The release position decides; velocity does not.
    if (value_ >= 0.5) {
        open();
    } else {
        close();
    }
}

void SwipeActionRow::onActionTap() {
    // A closing or never-opened row's stale panel must not act.
    if (s_openRow != this) {
        return;
    }
    // Closes first, so the record is already cleared when the action runs. The action is called
    // through a local copy, which stays alive even if the callback destroys this row, and no
    // member is used after the call.
    close();
    if (onAction_) {
        auto action = onAction_;
        action();
    }
}

QWidget* SwipeActionRow::buildActionButton() {
    auto* surface = new ActionSurface(actionColor_, borderRadius_, this);
    auto* layout = new QVBoxLayout(surface);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* content = new QWidget;
    auto* contentLayout = new QVBoxLayout(content);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    contentLayout->addWidget(new CommonSvg(actionIcon_, 22, 22, actionColor_), 0, Qt::AlignCenter);
    auto* well = new CommonInkWell(content, [this] { onActionTap(); });
    well->setHoverColor(withAlpha(actionColor_, 0.12));
    if (borderRadius_) {
        // The well is given a single radius, so uneven corners use the largest of the four.
        well->setBorderRadius(std::max({borderRadius_->topLeft, borderRadius_->topRight,
                                        borderRadius_->bottomRight, borderRadius_->bottomLeft}));
    }
    layout->addWidget(well);
    return surface;
}

// Walks up the parents. The panel is itself a child of the row, so reaching it first must answer
// false; otherwise the swipe handling would swallow the action's own taps.
bool SwipeActionRow::inSubtree(const QObject* object) const {
    for (const QObject* o = object; o; o = o->parent()) {
        if (o == child_ || o == this) {
            return true;
        }
        if (o == panel_) {
            return false;
        }
    }
    return false;
}

void SwipeActionRow::watch(QObject* object) {
    if (!object->isWidgetType()) {
        return;
    }
    // Qt does not call a filter twice when it is installed again on the same object, so watching a
    // widget repeatedly is harmless.
    object->installEventFilter(this);
    for (QObject* c : object->children()) {
        watch(c);
    }
}

void SwipeActionRow::setWatchingOutside(bool watching) {
    if (watching == watchingOutside_ || !qApp) {
        return;
    }
    // The watcher outlives its removal: a press it reports may end the watch.
    watchingOutside_ = watching;
    if (watching) {
        qApp->installEventFilter(outsideWatcher_.get());
    } else {
        qApp->removeEventFilter(outsideWatcher_.get());
    }
}

bool SwipeActionRow::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // Widgets added to the row's content later are watched too.
    if (type == QEvent::ChildAdded && watched != this) {
        watch(static_cast<QChildEvent*>(event)->child());
        return false;
    }
    const bool pointer = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                         type == QEvent::MouseMove || type == QEvent::MouseButtonDblClick ||
                         type == QEvent::Wheel;
    if (!pointer || !inSubtree(watched)) {
        return false;
    }
    return handleRowEvent(watched, event);
}

void SwipeActionRow::onPressAnywhere(QObject* target) {
    // A press anywhere but on this row (its own taps close it through the row's
    // filter) or its action closes the open row.
    for (const QObject* o = target; o; o = o->parent()) {
        if (o == this) {
            return;
        }
    }
    close();
}

bool SwipeActionRow::handleRowEvent(QObject* watched, QEvent* event) {
    // Lets the artificial release sent below reach the content, instead of being taken for the end
    // of the drag.
    if (cancellingPress_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) {
            // Other buttons never start a swipe, but an open or partly open row still keeps them
            // from its content.
            return value_ > 0;
        }
        // A press a child ignores reaches the row again; keep the first sight.
        if (!tracking_ || e->timestamp() != pressTime_) {
            pressTime_ = e->timestamp();
            tracking_ = true;
            dragging_ = false;
            pressGlobal_ = e->globalPosition();
            lastX_ = pressGlobal_.x();
            pressTarget_ = qobject_cast<QWidget*>(watched);
            // While open the content ignores its own taps; a tap closes the row.
            pressSwallowed_ = value_ > 0;
        }
        return pressSwallowed_;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!tracking_ || !(e->buttons() & Qt::LeftButton)) {
            return false;
        }
        const QPointF pos = e->globalPosition();
        if (!dragging_) {
            const QPointF delta = pos - pressGlobal_;
            // A drag needs enough distance and a mainly horizontal direction. With a drag distance
            // of 10, a move of (12, 5) starts one and (12, 14) does not. Tracking goes on after a
            // refusal, so a later move of the same press can still qualify.
            if (std::abs(delta.x()) < QApplication::startDragDistance() ||
                std::abs(delta.x()) <= std::abs(delta.y())) {
                return pressSwallowed_;
            }
            dragging_ = true;
            onDragStart();
            // When the press was swallowed the content never saw it, so there is nothing to
            // cancel.
            if (!pressSwallowed_ && pressTarget_ && pressTarget_ != this) {
                // The content saw the press; end it outside itself so it taps nothing.
                cancellingPress_ = true;
                const QPointF away(-1e6, -1e6);
                QMouseEvent cancel(QEvent::MouseButtonRelease, away, away, away, Qt::LeftButton,
                                   Qt::NoButton, e->modifiers());
                QCoreApplication::sendEvent(pressTarget_, &cancel);
                cancellingPress_ = false;
            }
            // The drag starts where the pointer left the slop.
            lastX_ = pressGlobal_.x();
        }
        onDragUpdate(pos.x() - lastX_);
        lastX_ = pos.x();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!tracking_ || e->button() != Qt::LeftButton) {
            return false;
        }
        tracking_ = false;
        if (dragging_) {
            dragging_ = false;
            onDragEnd();
            return true;
        }
        if (pressSwallowed_) {
            pressSwallowed_ = false;
            close();
            return true;
        }
        // A plain tap on a closed row passes through, so the content receives its release and
        // reacts normally.
        return false;
    }
    case QEvent::Wheel:
        return handleWheel(static_cast<QWheelEvent*>(event));
    default:
        return false;
    }
}

bool SwipeActionRow::handleWheel(QWheelEvent* event) {
    QPointF delta = event->pixelDelta();
    // Devices without pixel deltas report angles, where 120 is one notch: an angle of 60 becomes
    // 15 px.
    if (delta.isNull()) {
        delta = QPointF(event->angleDelta()) / 120.0 * kPixelsPerNotch;
    }
    switch (event->phase()) {
    case Qt::ScrollBegin:
        wheelAxis_ = 0;
        return false;
    case Qt::ScrollUpdate:
        // The first non-zero step fixes the axis for the whole gesture: (8, 3) makes it a swipe,
        // (3, 8) leaves it to normal scrolling, and a tie counts as vertical. Later steps cannot
        // switch it.
        if (wheelAxis_ == 0 && !delta.isNull()) {
            wheelAxis_ = std::abs(delta.x()) > std::abs(delta.y()) ? 1 : -1;
            if (wheelAxis_ == 1) {
                onDragStart();
            }
        }
        if (wheelAxis_ != 1) {
            return false;
        }
        onDragUpdate(delta.x());
        return true;
    case Qt::ScrollEnd:
        // Only a swipe this row took over is settled; ending a vertical scroll must not open or
        // close anything.
        if (wheelAxis_ == 1) {
            wheelAxis_ = 0;
            onDragEnd();
            return true;
        }
        wheelAxis_ = 0;
        return false;
    case Qt::ScrollMomentum:
        // The swipe already settled at its end; its coasting is ours too.
        return std::abs(delta.x()) > std::abs(delta.y());
    case Qt::NoScrollPhase:
    default:
        // A tilt wheel step: each step is a whole swipe.
        if (std::abs(delta.x()) <= std::abs(delta.y())) {
            return false;
        }
        // The same sign rule as for dragging: left to right, a step of -30 opens the row and +30
        // closes it.
        if (delta.x() * sign() > 0) {
            open();
        } else {
            close();
        }
        return true;
    }
}
