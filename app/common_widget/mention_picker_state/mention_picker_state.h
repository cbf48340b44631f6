#pragma once

#include "utils/common/apply_change.h"

#include <QList>
#include <QString>

#include <optional>

// What a mention picker shows: whether a mention is being typed at the caret, what was
// typed after its trigger, the candidates that match and the highlighted one.
template <class T> struct MentionPickerState {
    bool isOpen = false;
    // As typed, not lower-cased.
    QString query;
    QList<T> filtered;
    bool isLoading = false;
    std::optional<QString> error;
    // UTF-16 position of the trigger in the host's text; -1 while closed.
    int triggerIndex = -1;
    int selectedIndex = 0;

    // Omitted arguments keep the current value; `clearError` wins over `error`.
    MentionPickerState
    copyWith(std::optional<bool> isOpen_ = {}, std::optional<QString> query_ = {},
             std::optional<QList<T>> filtered_ = {}, std::optional<bool> isLoading_ = {},
             std::optional<QString> error_ = {}, std::optional<int> triggerIndex_ = {},
             std::optional<int> selectedIndex_ = {}, bool clearError = false) const {
        MentionPickerState next = *this;
        applyChange(next.isOpen, isOpen_);
        applyChange(next.query, std::move(query_));
        applyChange(next.filtered, std::move(filtered_));
        applyChange(next.isLoading, isLoading_);
        applyChange(next.error, std::move(error_), clearError);
        applyChange(next.triggerIndex, triggerIndex_);
        applyChange(next.selectedIndex, selectedIndex_);
        return next;
    }

    bool isClosedState() const { return !isOpen && triggerIndex == -1; }

    bool operator==(const MentionPickerState&) const = default;
};
