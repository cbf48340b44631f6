/*
 * Gives screen readers an interface for each item that a widget paints itself. The host makes an
 * item when its slot is first asked for, registers it with QAccessible and keeps just the id;
 * later lookups, hit tests and clean-up go through those ids. Items reach back to the host through
 * a guarded pointer, so they answer with null or an empty rectangle once it is destroyed.
 */
#include "common_widget/accessibility/painted_item_accessible.h"

#include "common_widget/accessibility/accessible_controls.h"

#include <QWidget>
#include <QWindow>

PaintedItemAccessible::PaintedItemAccessible(QWidget* host) : host_(host) {
}

QWindow* PaintedItemAccessible::window() const {
    return host_ && host_->window() ? host_->window()->windowHandle() : nullptr;
}

QAccessibleInterface* PaintedItemAccessible::parent() const {
    return host_ ? QAccessible::queryAccessibleInterface(host_.data()) : nullptr;
}

QRect PaintedItemAccessible::onScreen(const QRect& local, const QWidget* from) const {
    const QWidget* origin = from ? from : host_.data();
    if (!origin) {
        return {};
    }
    return QRect(origin->mapToGlobal(local.topLeft()), local.size());
}

bool PaintedItemAccessible::hostHidden() const {
    return accessible_controls::hiddenFromView(host_.data());
}

PaintedItemsAccessible::PaintedItemsAccessible(QWidget* host, QAccessible::Role role)
    : QAccessibleWidget(host, role) {
}

PaintedItemsAccessible::~PaintedItemsAccessible() {
    forgetItems();
}

QAccessibleInterface* PaintedItemsAccessible::child(int index) const {
    if (index < 0 || index >= childCount()) {
        return nullptr;
    }
    // Id 0 marks a slot with no item yet. Asking an empty list for child 3 grows it to four
    // entries and creates that one item.
    if (ids_.size() <= std::size_t(index)) {
        ids_.resize(std::size_t(index) + 1, 0);
    }
    QAccessible::Id& id = ids_[std::size_t(index)];
    if (id == 0) {
        id = QAccessible::registerAccessibleInterface(createItem(index));
    }
    return QAccessible::accessibleInterface(id);
}

int PaintedItemsAccessible::indexOfChild(const QAccessibleInterface* child) const {
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (ids_[i] != 0 && QAccessible::accessibleInterface(ids_[i]) == child) {
            // Ids outlive a shrinking list: an item in slot 5 reports -1 once childCount is 5 or
            // less.
            return int(i) < childCount() ? int(i) : -1;
        }
    }
    return -1;
}

QAccessibleInterface* PaintedItemsAccessible::childAt(int x, int y) const {
    for (int i = 0; i < childCount(); ++i) {
        QAccessibleInterface* item = child(i);
        if (item && item->rect().contains(x, y)) {
            return item;
        }
    }
    return nullptr;
}

// Deletes the registered interfaces, so pointers handed out earlier by child() must not be used
// after this.
void PaintedItemsAccessible::forgetItems() {
    for (QAccessible::Id id : ids_) {
        if (id != 0) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }
    ids_.clear();
}
