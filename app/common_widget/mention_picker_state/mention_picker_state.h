#pragma once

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
        if (isOpen_) {
            next.isOpen = *isOpen_;
        }
        if (query_) {
            next.query = std::move(*query_);
        }
        if (filtered_) {
            next.filtered = std::move(*filtered_);
        }
        if (isLoading_) {
            next.isLoading = *isLoading_;
        }
        if (error_) {
            next.error = std::move(error_);
        }
        if (triggerIndex_) {
            next.triggerIndex = *triggerIndex_;
        }
        if (selectedIndex_) {
            next.selectedIndex = *selectedIndex_;
        }
        if (clearError) {
            next.error.reset();
        }
        return next;
    }

    bool isClosedState() const { return !isOpen && triggerIndex == -1; }

    bool operator==(const MentionPickerState&) const = default;
};
