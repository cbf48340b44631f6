#include "framework/navigation/modal_route.h"

#include "framework/navigation/modal_barrier.h"
#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QRect>

ModalRoute::ModalRoute(QWidget* content, const QString& name, const QVariant& arguments)
    : Route(name, arguments), content_(content ? content : new QWidget) {
}

ModalRoute::~ModalRoute() {
    // Never pushed: the content is still ours alone.
    if (!barrier_ && content_ && !content_->parent()) {
        delete content_.data();
    }
}

QWidget* ModalRoute::content() const {
    return content_;
}

void ModalRoute::setBarrierColor(const QColor& color) {
    barrierColor_ = color;
    if (barrier_) {
        barrier_->update();
    }
}

void ModalRoute::dismiss() {
    if (Navigator* navigator = this->navigator()) {
        navigator->maybePopRoute(this, {});
    }
}

QWidget* ModalRoute::createView() {
    barrier_ = new ModalBarrier(this, content_);
    // The barrier shows through everywhere else; the content itself is solid.
    content_->setAutoFillBackground(true);
    return barrier_;
}

void ModalRoute::layoutView(const QRect& area, qreal progress) {
    barrier_->setGeometry(area);
    barrier_->setOpacity(progress);
    content_->setGeometry(contentGeometry(QRect(QPoint(0, 0), area.size()), progress));
}

QSize ModalRoute::preferredContentSize() const {
    QSize size = content_->sizeHint();
    if (!size.isValid()) {
        size = content_->size();
    }
    return size.expandedTo(content_->minimumSize()).boundedTo(content_->maximumSize());
}

void ModalRoute::barrierClicked() {
    if (dismissible_) {
        dismiss();
    }
}

void ModalRoute::contentResized() {
    relayout();
}
