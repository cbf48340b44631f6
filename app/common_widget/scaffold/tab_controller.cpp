/*
 * Keeps one tab index within its length (0 when there are no tabs) and signals real changes only,
 * after both indices are stored.
 */
#include "common_widget/scaffold/tab_controller.h"

#include <QtGlobal>

TabController::TabController(int length, int initialIndex, QObject* parent)
    : QObject(parent), length_(qMax(0, length)),
      index_(length_ > 0 ? qBound(0, initialIndex, length_ - 1) : 0), previousIndex_(index_) {
}

void TabController::setIndex(int index) {
    if (index < 0 || index >= length_ || index == index_) {
        return;
    }
    previousIndex_ = index_;
    index_ = index;
    emit indexChanged(index_);
}
