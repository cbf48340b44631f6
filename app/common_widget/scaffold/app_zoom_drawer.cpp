/*
 * Slides a main screen sideways to uncover a menu lying beneath it. One number, progress_, runs
 * from 0 (closed) to 1 (open), and place() derives the whole geometry from it. open() and close()
 * go through slideTo(), whose animation feeds progress_ step by step, while setProgress() jumps
 * there directly. Status changes pass through setStatus(), which tells listeners and looks after
 * the keyboard focus.
 */
#include "common_widget/scaffold/app_zoom_drawer.h"

#include <QEasingCurve>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <cmath>

namespace {

// Covers the main screen while the drawer is open: it dims it slightly and
// turns a tap on it into a close instead of reaching the page.
class DrawerScrim : public QWidget {
public:
    explicit DrawerScrim(QWidget* parent) : QWidget(parent) {}
    // Follows the drawer's progress, set by place(). Half open gives an alpha of 20 out of 255,
    // fully open 40.
    qreal opacity = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, qRound(40 * opacity)));
    }
};

} // namespace

AppZoomDrawer::AppZoomDrawer(QWidget* menuScreen, QWidget* mainScreen, QWidget* parent)
    : QWidget(parent), menu_(menuScreen ? menuScreen : new QWidget),
      main_(mainScreen ? mainScreen : new QWidget), scrim_(new DrawerScrim(this)),
      animation_(new QVariantAnimation(this)) {
    menu_->setParent(this);
    main_->setParent(this);
    // The main screen lies over the menu, so it needs a filled background to hide it.
    main_->setAutoFillBackground(true);
    scrim_->hide();
    scrim_->installEventFilter(this);
    scrim_->setCursor(Qt::PointingHandCursor);
    main_->raise();
    // Raised last: the order from the bottom is menu, main screen, scrim, and the scrim must be on
    // top to catch the taps.
    scrim_->raise();
    setFocusPolicy(Qt::NoFocus);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        progress_ = value.toReal();
        place();
    });
    // Comes when a slide runs to its end, not when stop() cuts it short, so a reversed slide
    // doesn't report a false end.
    connect(animation_, &QVariantAnimation::finished, this,
            [this] { setStatus(progress_ >= 1 ? DrawerStatus::open : DrawerStatus::closed); });
}

AppZoomDrawer::~AppZoomDrawer() {
    // The controller is shared and may outlive the drawer, so it must let go of the pointer here.
    if (controller_) {
        controller_->unbind(this);
    }
}

AppZoomDrawer* AppZoomDrawer::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* drawer = qobject_cast<AppZoomDrawer*>(const_cast<QWidget*>(w))) {
            return drawer;
        }
    }
    return nullptr;
}

void AppZoomDrawer::setController(std::shared_ptr<ZoomDrawerController> controller) {
    if (controller_) {
        controller_->unbind(this);
    }
    controller_ = std::move(controller);
    if (controller_) {
        controller_->bind(this);
    }
}

// Returns whether a slide or jump began. A closing drawer may be reopened midway; one already open
// or opening refuses.
bool AppZoomDrawer::open() {
    if (status_ == DrawerStatus::open || status_ == DrawerStatus::opening) {
        return false;
    }
    return slideTo(1);
}

bool AppZoomDrawer::close() {
    if (status_ == DrawerStatus::closed || status_ == DrawerStatus::closing) {
        return false;
    }
    return slideTo(0);
}

bool AppZoomDrawer::slideTo(qreal target) {
    // Off screen nothing would be seen moving; the caller logs the refusal.
    if (!isVisible()) {
        return false;
    }
    animation_->stop();
    // The time shrinks with the distance left, which keeps the pace alike: closing from progress
    // 0.25 takes a quarter of durationMs_.
    const int duration = qRound(durationMs_ * std::abs(target - progress_));
    // Nothing left to animate, so jump there; setProgress() also settles the status.
    if (duration <= 0) {
        setProgress(target);
        return true;
    }
    setStatus(target > progress_ ? DrawerStatus::opening : DrawerStatus::closing);
    animation_->setStartValue(progress_);
    animation_->setEndValue(target);
    animation_->setDuration(duration);
    animation_->setEasingCurve(target > progress_ ? QEasingCurve::OutCubic : QEasingCurve::InCubic);
    animation_->start();
    return true;
}

void AppZoomDrawer::setProgress(qreal progress) {
    // A running slide would overwrite the new value on its next step.
    animation_->stop();
    progress_ = qBound<qreal>(0, progress, 1);
    place();
    // Between the two ends the status stays what it was, since a bare position doesn't tell a
    // direction.
    setStatus(progress_ >= 1 ? DrawerStatus::open
                             : (progress_ <= 0 ? DrawerStatus::closed : status_));
}

int AppZoomDrawer::slideWidth() const {
    if (slideFraction_) {
        return qRound(width() * *slideFraction_);
    }
    // A drawer 400 wide slides by 288; at 1000 the share would be 720, so the cap of 320 applies.
    // A fraction set by the caller has no cap.
    return qMin(qRound(width() * 0.72), 320);
}

void AppZoomDrawer::setSlideFraction(std::optional<qreal> fraction) {
    slideFraction_ = fraction;
    place();
}

void AppZoomDrawer::setStatus(DrawerStatus status) {
    if (status_ == status) {
        return;
    }
    status_ = status;
    if (status_ == DrawerStatus::closed) {
        // Back to the page: the menu must not keep the keyboard.
        if (menu_->isAncestorOf(focusWidget())) {
            main_->setFocus();
        }
    }
    // Sent after status_ is stored, so a listener that asks the drawer already sees the new state.
    emit statusChanged(status_);
}

void AppZoomDrawer::place() {
    menu_->setGeometry(0, 0, slideWidth(), height());
    // The main screen keeps its full width and is pushed out to the right, not squeezed. With a
    // slide width of 288 and progress 0.5 it starts at x 144.
    const QRect mainRect(qRound(slideWidth() * progress_), 0, width(), height());
    main_->setGeometry(mainRect);
    auto* scrim = static_cast<DrawerScrim*>(scrim_);
    scrim->opacity = progress_;
    scrim_->setGeometry(mainRect);
    // Hidden when fully closed, or it would keep swallowing clicks meant for the page.
    scrim_->setVisible(progress_ > 0);
    scrim_->update();
}

void AppZoomDrawer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place();
}

void AppZoomDrawer::keyPressEvent(QKeyEvent* event) {
    // Escape arrives here when the focused child leaves it unhandled. During closing close()
    // refuses, but the key is still consumed.
    if (event->key() == Qt::Key_Escape && status_ != DrawerStatus::closed) {
        close();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool AppZoomDrawer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == scrim_ && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Releasing outside the scrim, after dragging off it, cancels the tap; the event is
        // swallowed either way.
        if (mouse->button() == Qt::LeftButton &&
            scrim_->rect().contains(mouse->position().toPoint())) {
            close();
        }
        return true;
    }
    // The press is consumed as well, so it doesn't travel on to the drawer or its parents.
    if (watched == scrim_ && event->type() == QEvent::MouseButtonPress) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
