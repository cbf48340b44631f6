#pragma once

#include "common_widget/mention_picker/mention_picker_overlay_base.h"

#include <QList>

#include <functional>
#include <utility>

// The list box of mention candidates (members after "@", keywords after "#") shown while
// the user types a mention. It draws what its host gives it and reports taps; the host
// keeps the candidates, the loading flag, the error and the highlight, and moves the
// highlight with the keys (see MentionPickerHost).
//
//   auto* overlay = new MentionPickerOverlay<Member>(
//       [](QPainter& p, const QRect& r, const Member& m, const MentionPickerRowContext& c) {
//           MentionPickerOverlayBase::paintTextRow(p, r, m.name, c);
//       },
//       [](const Member& m) { return m.name; },              // the row's accessible name
//       [](const Member& m) { insertMention(m); }, editor);
//   overlay->setValues(state.filtered, state.isLoading, state.error, state.selectedIndex);
template <class T> class MentionPickerOverlay : public MentionPickerOverlayBase {
public:
    using RowPainter =
        std::function<void(QPainter&, const QRect&, const T&, const MentionPickerRowContext&)>;
    using RowName = std::function<QString(const T&)>;
    using OnSelected = std::function<void(const T&)>;

    MentionPickerOverlay(RowPainter itemBuilder, RowName itemName, OnSelected onSelected,
                         QWidget* parent = nullptr, TimeSource* timeSource = nullptr)
        : MentionPickerOverlayBase(parent, timeSource), itemBuilder_(std::move(itemBuilder)),
          itemName_(std::move(itemName)), onSelected_(std::move(onSelected)) {
        attachItems();
    }
    ~MentionPickerOverlay() override { detachItems(); }
    MentionPickerOverlay(const MentionPickerOverlay&) = delete;
    MentionPickerOverlay& operator=(const MentionPickerOverlay&) = delete;

    void setItems(QList<T> items) {
        items_ = std::move(items);
        itemsChanged();
    }
    const QList<T>& items() const { return items_; }

    // Everything the host's picker state decides, in one go.
    void setValues(QList<T> items, bool loading, const std::optional<QString>& error,
                   int selectedIndex) {
        items_ = std::move(items);
        setLoading(loading);
        setError(error);
        itemsChanged();
        setSelectedIndex(selectedIndex);
    }

protected:
    int itemCount() const override { return int(items_.size()); }
    QString itemText(int index) const override {
        return itemName_ ? itemName_(items_.at(index)) : QString();
    }
    void paintItem(QPainter& painter, const QRect& rect, int index,
                   const MentionPickerRowContext& context) const override {
        if (itemBuilder_) {
            itemBuilder_(painter, rect, items_.at(index), context);
        }
    }
    void reportSelected(int index) override {
        // Copied first: the host usually closes the picker, and replaces the list, while
        // it handles the pick.
        const T item = items_.at(index);
        // Also copied: a host that deletes the overlay in it must not pull the callback
        // out from under itself.
        const OnSelected callback = onSelected_;
        if (callback) {
            callback(item);
        }
    }

private:
    RowPainter itemBuilder_;
    RowName itemName_;
    OnSelected onSelected_;
    QList<T> items_;
};
