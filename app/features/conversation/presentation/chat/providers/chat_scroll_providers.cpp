/*
 * Keeps the scroll-edge state of one conversation's list and hides its floating day pill after a
 * pause. The two edge setters publish only real changes, while each reveal restarts a single
 * one-shot timer whose callback hides the pill again.
 */
#include "features/conversation/presentation/chat/providers/chat_scroll_providers.h"

const NotifierProviderFamily<ChatScrollNotifier, QString> chatScrollProvider({.name = "chatScroll",
                                                                              .autoDispose = true});
const NotifierProviderFamily<ChatSlugValueNotifier<bool>, QString>
    chatJumpLoadingProvider({.name = "chatJumpLoading", .autoDispose = true});
const NotifierProviderFamily<ChatSlugValueNotifier<std::optional<QString>>, QString>
    highlightedMessageIdProvider({.name = "highlightedMessageId", .autoDispose = true});

// time_ is null until build has run, and an id of 0 means no timer is pending.
ChatScrollNotifier::~ChatScrollNotifier() {
    if (time_ && hideTimer_ != 0) {
        time_->cancel(hideTimer_);
    }
}

ChatScrollState ChatScrollNotifier::build(Ref& ref) {
    time_ = &ref.timeSource();
    return ChatScrollState{};
}

void ChatScrollNotifier::setTopVisibleDay(const QDate& day) {
    if (state().topVisibleDay == day) {
        return;
    }
    ChatScrollState next = state();
    next.topVisibleDay = day;
    setState(next);
}

void ChatScrollNotifier::setAtBottom(bool atBottom) {
    if (state().isAtBottom == atBottom) {
        return;
    }
    ChatScrollState next = state();
    next.isAtBottom = atBottom;
    setState(next);
}

void ChatScrollNotifier::revealFloatingDay() {
    if (hideTimer_ != 0) {
        time_->cancel(hideTimer_);
    }
    // Reveals at 0 ms and 1000 ms hide the pill at 2500 ms, not at 1500 ms.
    hideTimer_ = time_->singleShot(floatingDayHideMs, timerContext_.get(), [this] {
        // Zeroed once fired, so a later reveal or the destructor doesn't cancel a timer that is
        // already done.
        hideTimer_ = 0;
        ChatScrollState next = state();
        next.isFloatingDayVisible = false;
        setState(next);
    });
    if (!state().isFloatingDayVisible) {
        ChatScrollState next = state();
        next.isFloatingDayVisible = true;
        setState(next);
    }
}
