/*
 * Turns scroll positions into page loads for a window of messages opened away from the newest end.
 * Older pages are requested as soon as the top nears its edge; newer ones are only queued in
 * pageWindowOnScroll and start when runQueuedNewerPage gets the end notification. Both share the
 * request flags and the last bottom index, which resetWindowPaging clears whenever an anchored
 * window opens.
 */
#include "features/conversation/presentation/widgets/mixins/anchored_window_scroll_mixin.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/presentation/providers/message_notifier.h"

#include "framework/state/provider_container.h"

#include <QPointer>
#include <QTimer>

AnchoredWindowScroll::AnchoredWindowScroll(ProviderContainer& container)
    : windowContainer_(container) {
}

AnchoredWindowScroll::~AnchoredWindowScroll() = default;

void AnchoredWindowScroll::resetWindowPaging() {
    olderPageRequested_ = false;
    newerPageRequested_ = false;
    newerPageQueued_ = false;
    lastFirstVisibleIndex_.reset();
}

void AnchoredWindowScroll::pageWindowOnScroll(int topIndex, int bottomIndex,
                                              MessageNotifier& notifier,
                                              const MessageState& state) {
    const int n = windowDisplayItemCount();
    // Index 0 is the newest row, so the older end has the highest index: with 40 rows, a top index
    // of 35 or more is near it.
    const bool nearOlderEnd = topIndex >= n - windowEdgeRows;
    const std::optional<int> previous = lastFirstVisibleIndex_;
    lastFirstVisibleIndex_ = bottomIndex;
    if (state.canPageOlder && nearOlderEnd && !olderPageRequested_) {
        QCoro::Task<void> paging = notifier.loadWindowPage(false);
    }
    // One request per approach to the older end.
    olderPageRequested_ = nearOlderEnd;
    if (bottomIndex <= windowEdgeRows) {
        // A falling bottom index means movement toward the newest. Going from 7 to 4 queues one
        // page; 4 to 3 queues nothing more until the index has been above 5 again. The first
        // report after a reset has no previous index and cannot queue.
        if (state.canPageNewer && previous && bottomIndex < *previous && !newerPageRequested_) {
            newerPageQueued_ = true;
            newerPageRequested_ = true;
        }
    } else {
        newerPageRequested_ = false;
    }
}

void AnchoredWindowScroll::runQueuedNewerPage(const ListScrollNotification& notification) {
    // A newer page is never added under a list that still moves.
    if (notification.kind != ListScrollNotification::Kind::end || !newerPageQueued_) {
        return;
    }
    newerPageQueued_ = false;
    if (MessageNotifier* notifier = windowNotifier()) {
        QCoro::Task<void> paging = notifier->loadWindowPage(true);
    }
}

void AnchoredWindowScroll::handleAnchoredWindowOpened(const MessageState& next,
                                                      const MessageState* previous) {
    const auto anchoredWindow = [](const MessageState& s) {
        return s.mode == ChatMode::jumped && s.anchoredAtUnread;
    };
    // Only the change into an anchored window passes; later updates of the same window must not
    // jump the list again.
    if (!anchoredWindow(next) || (previous && anchoredWindow(*previous))) {
        return;
    }
    resetWindowPaging();
    const std::optional<LastSeen> marker = next.anchorMarker;
    QTimer::singleShot(0, windowContext(), [this, marker] {
        ItemScrollController& controller = windowScrollController();
        if (!controller.isAttached() || windowDisplayItemCount() == 0 || !marker) {
            return;
        }
        controller.jumpTo(windowAnchorIndex(*marker), 0);
    });
}

QCoro::Task<void> AnchoredWindowScroll::exitJumpToLatest() {
    MessageNotifier* notifier = windowNotifier();
    if (!notifier) {
        co_return;
    }
    // The page can go during the wait, so the scroll runs only if its context still exists.
    const QPointer<QObject> context(windowContext());
    QCoro::Task<void> exiting = notifier->exitJumpToTail();
    co_await exiting;
    if (context) {
        windowScrollToNewest();
    }
}
