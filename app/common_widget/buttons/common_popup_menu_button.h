/*
 * Keeps a list of typed entries and a callback, and serves them to the untyped base class by
 * index. The base asks entryCount() and entryLook() when it sizes itself and builds its menu, then
 * hands the picked row back through chosen(), which turns it into a value of T. Whatever alters
 * entries_ has to call entriesChanged() afterwards, because size and focus depend on the count.
 */
#pragma once

#include "common_widget/buttons/common_popup_menu_button_base.h"
#include "common_widget/buttons/common_popup_menu_entry.h"

#include <QList>

#include <functional>
#include <utility>

// The three-dots menu of chat rows and meeting-minute sections: a tap opens
// the entries in order; choosing one reports its value.
template <typename T> class CommonPopupMenuButton : public CommonPopupMenuButtonBase {
public:
    using OnSelected = std::function<void(const T&)>;

    CommonPopupMenuButton(QList<CommonPopupMenuEntry<T>> entries, OnSelected onSelected,
                          qreal borderRadius = 8, QWidget* parent = nullptr)
        : CommonPopupMenuButtonBase(parent), entries_(std::move(entries)),
          onSelected_(std::move(onSelected)) {
        setBorderRadius(borderRadius);
        // Has to run here and not in the base constructor: it calls the virtual entryCount(),
        // which reaches this class only once the base is built, and entries_ is filled by then.
        entriesChanged();
    }

    const QList<CommonPopupMenuEntry<T>>& entries() const { return entries_; }
    void setEntries(QList<CommonPopupMenuEntry<T>> entries) {
        entries_ = std::move(entries);
        entriesChanged();
    }
    void setOnSelected(OnSelected onSelected) { onSelected_ = std::move(onSelected); }

protected:
    int entryCount() const override { return static_cast<int>(entries_.size()); }
    EntryLook entryLook(int index) const override {
        const auto& e = entries_.at(index);
        return {e.label, e.iconPath, e.color, e.enabled};
    }
    void chosen(int index) override {
        // setEntries() may run while a menu is open, so the index is checked against the present
        // list: row 2 of a former three reports nothing once one entry is left.
        if (index >= 0 && index < entries_.size() && onSelected_) {
            // A copy: the callback may replace the entries.
            const T value = entries_.at(index).value;
            onSelected_(value);
        }
    }

private:
    QList<CommonPopupMenuEntry<T>> entries_;
    OnSelected onSelected_;
};
