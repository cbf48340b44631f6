#pragma once

#include "common_widget/type_ahead/common_type_ahead_base.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <functional>

// The app's single-choice search field: the user types, suggestions of type T open below
// the field 300 ms after the last edit, and picking one closes the list and reports it.
//
//   auto* field = new CommonTypeAhead<Tag>(
//       [](const QString& text) { return searchTags(text); },   // QCoro::Task<QList<Tag>>
//       [](const Tag& tag) { return new QLabel(tag.name); },
//       [](const Tag& tag) { use(tag); });
//
// A failing callback shows one error row with its message ("Failed to load" when it has
// none); an empty answer shows the empty row.
template <class T> class CommonTypeAhead : public CommonTypeAheadBase {
public:
    using SuggestionsCallback = std::function<QCoro::Task<QList<T>>(const QString&)>;
    using ItemBuilder = std::function<QWidget*(const T&)>;
    using OnSelected = std::function<void(const T&)>;

    CommonTypeAhead(SuggestionsCallback suggestions, ItemBuilder itemBuilder, OnSelected onSelected,
                    QWidget* parent = nullptr, TimeSource* timeSource = nullptr)
        : CommonTypeAheadBase(parent, timeSource), suggestions_(std::move(suggestions)),
          itemBuilder_(std::move(itemBuilder)), onSelected_(std::move(onSelected)) {}

    // The suggestions of the last answer.
    const QList<T>& suggestions() const { return items_; }

protected:
    void startQuery(const QString& text, quint64 run) override {
        load(QPointer<CommonTypeAheadBase>(this), suggestions_, text, run);
    }
    int itemCount() const override { return int(items_.size()); }
    QWidget* buildRow(int index) override { return itemBuilder_(items_.at(index)); }
    void reportSelected(int index) override {
        // Copied first: the caller may change the suggestions while it handles the choice.
        const T item = items_.at(index);
        if (onSelected_) {
            onSelected_(item);
        }
    }

private:
    // Everything it uses is copied into the frame; the type-ahead may be gone on return.
    static QCoro::Task<void> load(QPointer<CommonTypeAheadBase> self, SuggestionsCallback callback,
                                  QString text, quint64 run) {
        QList<T> items;
        std::exception_ptr error;
        try {
            QCoro::Task<QList<T>> task = callback(text);
            items = co_await task;
        } catch (...) {
            error = std::current_exception();
        }
        if (!self) {
            co_return;
        }
        auto* typeAhead = static_cast<CommonTypeAhead*>(self.data());
        if (error) {
            typeAhead->deliverError(run, error);
            co_return;
        }
        if (typeAhead->isCurrentRun(run)) {
            typeAhead->items_ = std::move(items);
            typeAhead->deliverItems(run);
        }
    }

    SuggestionsCallback suggestions_;
    ItemBuilder itemBuilder_;
    OnSelected onSelected_;
    QList<T> items_;
};
