/*
 * Drives a looping value from an endless QVariantAnimation and signals each change. Visibility
 * events of the host and the frozen flag both lead to sync(), the one place that starts, pauses or
 * resumes the animation.
 */
#include "common_widget/loading/repeating_animation.h"

#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

#include <algorithm>

RepeatingAnimation::RepeatingAnimation(QWidget* host, int periodMs, bool reverse)
    : QObject(host), host_(host), animation_(new QVariantAnimation(this)),
      periodMs_(std::max(1, periodMs)), reverse_(reverse) {
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    animation_->setLoopCount(-1);
    // One loop of a reversing animation covers the way there and back.
    animation_->setDuration(reverse_ ? periodMs_ * 2 : periodMs_);
    connect(animation_, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& v) { onFrame(v.toReal()); });
    host_->installEventFilter(this);
    // The host may already be visible, in which case no Show event would come to start the
    // animation.
    sync();
}

void RepeatingAnimation::setValue(qreal t) {
    // Set before sync() so that the animation is paused there and onFrame() cannot overwrite the
    // chosen value. The signal is sent even if the value is unchanged.
    frozen_ = true;
    value_ = std::clamp(t, 0.0, 1.0);
    sync();
    emit valueChanged();
}

// The animation continues from its own position, not from the value given to setValue(), so the
// value may jump at the next frame.
void RepeatingAnimation::resume() {
    frozen_ = false;
    sync();
}

bool RepeatingAnimation::isRunning() const {
    return animation_->state() == QAbstractAnimation::Running;
}

void RepeatingAnimation::setPeriodMs(int periodMs) {
    periodMs_ = std::max(1, periodMs);
    animation_->setDuration(reverse_ ? periodMs_ * 2 : periodMs_);
}

bool RepeatingAnimation::eventFilter(QObject* watched, QEvent* event) {
    if (watched == host_ && (event->type() == QEvent::Show || event->type() == QEvent::Hide)) {
        sync();
    }
    // The base filter returns false, so the host still receives its event.
    return QObject::eventFilter(watched, event);
}

// Frames are produced only while the host is on screen and nobody froze them.
void RepeatingAnimation::sync() {
    const bool shouldRun = !frozen_ && host_->isVisible();
    if (shouldRun) {
        // resume() works only on a paused animation and keeps its position; a stopped one needs
        // start().
        if (animation_->state() == QAbstractAnimation::Paused) {
            animation_->resume();
        } else if (animation_->state() == QAbstractAnimation::Stopped) {
            animation_->start();
        }
    } else if (animation_->state() == QAbstractAnimation::Running) {
        animation_->pause();
    }
}

void RepeatingAnimation::onFrame(qreal raw) {
    if (frozen_) {
        return;
    }
    // Folds a reversing loop in half: raw 0.25 gives 0.5, 0.5 gives 1 and 0.75 gives 0.5 again.
    value_ = reverse_ ? (raw < 0.5 ? raw * 2 : 2 - raw * 2) : raw;
    emit valueChanged();
}
