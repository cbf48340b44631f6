#include "framework/navigation/page_route.h"

#include <QRect>
#include <QWidget>

PageRoute::PageRoute(QWidget* page, const QString& name, const QVariant& arguments)
    : Route(name, arguments), page_(page) {
}

PageRoute::~PageRoute() {
    // Never pushed: the page is still ours alone.
    if (!view() && page_ && !page_->parent()) {
        delete page_.data();
    }
}

QWidget* PageRoute::page() const {
    return page_;
}

QWidget* PageRoute::createView() {
    if (!page_) {
        page_ = new QWidget;
    }
    // The page slides over the one below, so it must not be see-through.
    page_->setAutoFillBackground(true);
    return page_;
}

void PageRoute::layoutView(const QRect& area, qreal progress) {
    page_->setGeometry(area.translated(qRound(area.width() * (1 - progress)), 0));
}
