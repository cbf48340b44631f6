/*
 * Holds the messages picked in one conversation and publishes a new state for each change.
 * Starting replaces the selection, toggling edits it, and an emptied list falls back to the
 * default inactive state.
 */
#include "features/conversation/presentation/chat/providers/message_selection_notifier.h"

#include "utils/common/apply_change.h"

MessageSelectionState MessageSelectionState::copyWith(const Changes& changes) const {
    MessageSelectionState next = *this;
    applyChange(next.ids, changes.ids);
    applyChange(next.isActive, changes.isActive);
    applyChange(next.isBusy, changes.isBusy);
    return next;
}

void MessageSelectionNotifier::start(const QString& messageId) {
    setState(MessageSelectionState{.isActive = true, .ids = {messageId}, .isBusy = false});
}

void MessageSelectionNotifier::toggle(const QString& messageId) {
    QList<QString> ids = state().ids;
    // With ids a, b, toggling a leaves b; toggling a again gives b, a, so a re-added message goes
    // last.
    if (!ids.removeOne(messageId)) {
        ids.append(messageId);
    }
    if (ids.isEmpty()) {
        setState(MessageSelectionState{});
        return;
    }
    setState(state().copyWith({.ids = std::move(ids), .isActive = true}));
}

void MessageSelectionNotifier::clear() {
    if (state() == MessageSelectionState{}) {
        return;
    }
    setState(MessageSelectionState{});
}

void MessageSelectionNotifier::setBusy(bool busy) {
    // Ignored without an active selection, so a bulk operation that ends after clear can't change
    // the inactive state.
    if (!state().isActive || state().isBusy == busy) {
        return;
    }
    setState(state().copyWith({.isBusy = busy}));
}

const NotifierProviderFamily<MessageSelectionNotifier, QString>
    messageSelectionProvider({.name = "messageSelection", .autoDispose = true});
