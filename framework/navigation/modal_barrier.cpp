#include "framework/navigation/modal_barrier.h"

#include "framework/navigation/modal_route.h"

#include <QMouseEvent>
#include <QPainter>

ModalBarrier::ModalBarrier(ModalRoute* route, QWidget* content) : route_(route), content_(content) {
    content->setParent(this);
    content->show();
}

void ModalBarrier::setOpacity(qreal opacity) {
    if (!qFuzzyCompare(opacity_, opacity)) {
        opacity_ = opacity;
        update();
    }
}

bool ModalBarrier::event(QEvent* event) {
    // Posted here when the content's size hint changes (we have no layout).
    if (event->type() == QEvent::LayoutRequest && route_) {
        route_->contentResized();
        return true;
    }
    return QWidget::event(event);
}

void ModalBarrier::paintEvent(QPaintEvent*) {
    if (!route_) {
        return;
    }
    QColor color = route_->barrierColor();
    color.setAlphaF(color.alphaF() * opacity_);
    QPainter(this).fillRect(rect(), color);
}

bool ModalBarrier::outsideContent(const QPoint& pos) const {
    return !content_ || !content_->geometry().contains(pos);
}

void ModalBarrier::mousePressEvent(QMouseEvent* event) {
    // Also reached by presses the content left unhandled, hence the check.
    pressedOutside_ = outsideContent(event->position().toPoint());
    event->accept();
}

void ModalBarrier::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    const QPoint pos = event->position().toPoint();
    const bool click =
        std::exchange(pressedOutside_, false) && rect().contains(pos) && outsideContent(pos);
    if (click && route_) {
        route_->barrierClicked();
    }
}

bool ModalBarrier::focusNextPrevChild(bool next) {
    QList<QWidget*> chain;
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isEnabled() &&
            w->isVisibleTo(this)) {
            chain.append(w);
        }
    }
    if (chain.isEmpty()) {
        return true;
    }
    const int current = chain.indexOf(window()->focusWidget());
    int target = 0;
    if (current < 0) {
        target = next ? 0 : chain.size() - 1;
    } else {
        target = (current + (next ? 1 : -1) + chain.size()) % chain.size();
    }
    chain.at(target)->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return true;
}
