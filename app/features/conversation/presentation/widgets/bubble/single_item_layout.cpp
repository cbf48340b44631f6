/*
 * Passes size questions and the final rectangle straight to one owned item, answering with neutral
 * values when there is none or it is empty, as the item of a hidden widget normally is. Adding or
 * taking the item invalidates the layout, so that sizes are worked out anew.
 */
#include "features/conversation/presentation/widgets/bubble/single_item_layout.h"

#include <QWidget>

SingleItemLayout::SingleItemLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
}

SingleItemLayout::~SingleItemLayout() = default;

void SingleItemLayout::addItem(QLayoutItem* item) {
    item_.reset(item);
    invalidate();
}

QLayoutItem* SingleItemLayout::itemAt(int index) const {
    return index == 0 ? item_.get() : nullptr;
}

QLayoutItem* SingleItemLayout::takeAt(int index) {
    if (index != 0 || !item_) {
        return nullptr;
    }
    // Ownership goes to the caller, and the slot is already empty when invalidate runs.
    QLayoutItem* taken = item_.release();
    invalidate();
    return taken;
}

int SingleItemLayout::count() const {
    return item_ ? 1 : 0;
}

QSize SingleItemLayout::sizeHint() const {
    return item_ && !item_->isEmpty() ? item_->sizeHint() : QSize(0, 0);
}

QSize SingleItemLayout::minimumSize() const {
    return item_ && !item_->isEmpty() ? item_->minimumSize() : QSize(0, 0);
}

QSize SingleItemLayout::maximumSize() const {
    return item_ && !item_->isEmpty() ? item_->maximumSize()
                                      : QSize(QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX);
}

Qt::Orientations SingleItemLayout::expandingDirections() const {
    return item_ && !item_->isEmpty() ? item_->expandingDirections() : Qt::Orientations();
}

bool SingleItemLayout::hasHeightForWidth() const {
    return item_ && !item_->isEmpty() && item_->hasHeightForWidth();
}

// In Qt, -1 says that the height does not depend on the width.
int SingleItemLayout::heightForWidth(int width) const {
    return hasHeightForWidth() ? item_->heightForWidth(width) : -1;
}

int SingleItemLayout::minimumHeightForWidth(int width) const {
    return hasHeightForWidth() ? item_->minimumHeightForWidth(width) : -1;
}

// The item gets the rectangle with no margins subtracted, which relies on the zero margins set in
// the constructor. The base call records what geometry() returns.
void SingleItemLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    if (item_ && !item_->isEmpty()) {
        item_->setGeometry(rect);
    }
}
