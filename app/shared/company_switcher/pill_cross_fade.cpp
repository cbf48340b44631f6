/*
 * Stacks two widgets and fades from one to the other through their opacity effects. setCurrent()
 * stops a running fade and starts a new one, or goes straight to settle(), which leaves only the
 * current form visible. Without a layout, resizeEvent() has to size both forms.
 */
#include "shared/company_switcher/pill_cross_fade.h"

#include "framework/navigation/navigator.h"

#include <QGraphicsOpacityEffect>
#include <QVariantAnimation>

PillCrossFade::PillCrossFade(QWidget* first, QWidget* second, int current, QWidget* parent)
    : QWidget(parent), forms_{first, second}, current_(current == 1 ? 1 : 0) {
    for (int i = 0; i < 2; ++i) {
        forms_[i]->setParent(this);
        effects_[i] = new QGraphicsOpacityEffect(forms_[i]);
        forms_[i]->setGraphicsEffect(effects_[i]);
    }
    settle();
}

void PillCrossFade::setCurrent(int index, bool animate) {
    index = index == 1 ? 1 : 0;
    // The same index is let through while a fade runs, so a call with animate false can end that
    // fade at once.
    if (index == current_ && !animation_) {
        return;
    }
    current_ = index;
    if (animation_) {
        animation_->stop();
        animation_->deleteLater();
        animation_ = nullptr;
    }
    if (!animate || !Navigator::animationsEnabled()) {
        settle();
        return;
    }
    QWidget* incoming = forms_[current_];
    QWidget* outgoing = forms_[1 - current_];
    QGraphicsOpacityEffect* in = effects_[current_];
    QGraphicsOpacityEffect* out = effects_[1 - current_];
    in->setEnabled(true);
    out->setEnabled(true);
    // A reversed fade goes on from the opacity reached: at 0.7 it starts there and takes 250 * 0.3
    // = 75 ms. A hidden form starts at 0, because settle() leaves its effect at 1.
    const qreal start = incoming->isVisible() ? in->opacity() : 0;
    in->setOpacity(start);
    incoming->show();
    outgoing->show();
    animation_ = new QVariantAnimation(this);
    animation_->setStartValue(start);
    animation_->setEndValue(1.0);
    animation_->setDuration(qRound(kDurationMs * (1 - start)));
    connect(animation_, &QVariantAnimation::valueChanged, this, [in, out](const QVariant& value) {
        const qreal t = value.toReal();
        in->setOpacity(t);
        out->setOpacity(1 - t);
    });
    connect(animation_, &QVariantAnimation::finished, this, [this] {
        // Deleted later, since the animation is still emitting this signal.
        animation_->deleteLater();
        animation_ = nullptr;
        settle();
    });
    animation_->start();
}

void PillCrossFade::settle() {
    for (int i = 0; i < 2; ++i) {
        const bool shown = i == current_;
        effects_[i]->setOpacity(1);
        // An enabled effect renders through an off-screen pixmap: only while fading.
        effects_[i]->setEnabled(false);
        forms_[i]->setVisible(shown);
    }
}

QSize PillCrossFade::sizeHint() const {
    return forms_[current_]->sizeHint();
}

// The smaller value of each dimension: 40 x 30 and 200 x 28 give 40 x 28, so the larger form does
// not stop the widget from shrinking.
QSize PillCrossFade::minimumSizeHint() const {
    return forms_[0]->minimumSizeHint().boundedTo(forms_[1]->minimumSizeHint());
}

void PillCrossFade::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (QWidget* form : forms_) {
        form->setGeometry(rect());
    }
}
