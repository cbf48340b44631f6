#pragma once

// The message list of the chat page and the report page: the reversed positioned list with
// its scroll controller and positions, the rows (day separators, folded join cards, message
// rows refilled one by one, the older-page loader), seen dwell, paging of the window, the
// unread anchor, the reading position kept as rows arrive, the scroll-to-latest button and
// its count, and the keyboard in the list. What differs between the pages comes from the
// MessageListDelegate.

#include "common_widget/positioned_list/positioned_list.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/providers/message_state.h"
#include "features/conversation/presentation/widgets/mixins/anchored_window_scroll_mixin.h"

#include "framework/async/time_source.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ChatPageMessageRow;
class MessageListDelegate;
class MessageListKeyboard;
class ProviderContainer;
class ScrollToLatestButton;
class SeenDwellTracker;

class MessageListView final : public QObject, public AnchoredWindowScroll {
public:
    static constexpr std::int64_t newestScrollMs = 400;

    // The list and the button live in `host`; `slug` names the conversation shown.
    MessageListView(ProviderContainer& container, MessageListDelegate& delegate, QWidget* host,
                    QString slug);
    ~MessageListView() override;

    // The page is going: nothing more is marked seen or shown.
    void dispose();
    // Another conversation: the list goes (the next rebuild makes a new one) and the anchor,
    // the paging and the rows are forgotten.
    void switchTo(QString slug);

    // ---- rows ----
    // The rows of `state`; makes the list the first time.
    void rebuild(const MessageState& state);
    // No rows (the page shows its empty or loading layer).
    void clear();
    // Rows whose message changed in place are filled again.
    void refreshChangedRows(const MessageState& previous, const MessageState& next);
    // Something every bubble shows changed: every built row is filled again.
    void refreshAllRows();
    void setPadding(const QMargins& padding);

    // ---- the state's changes the list follows ----
    void handleNewTailMessage(const MessageState& next, const MessageState* previous);
    void handleAnchorMarkerArrival(const MessageState& next, const MessageState* previous);
    // Seen receipts, paging and the pill follow what is on screen.
    void onItemPositionsChanged();
    void cancelSeen();
    void refreshScrollButton();

    // ---- scrolling ----
    // The button's action at the tail: the newest row, and everything counts as seen.
    void jumpToLatest();
    void scrollToNewest();
    // The list fills `size`; the button sits in its bottom-right corner.
    void placeList(const QSize& size);
    void placeScrollButton(const QSize& size);

    bool isAttached() const { return scrollController_.isAttached(); }
    PositionedList* list() const { return list_; }
    ItemScrollController& scrollController() { return scrollController_; }
    ItemPositionsListener& positionsListener() { return positionsListener_; }
    const QList<ChatDisplayItem>& displayItems() const { return displayItems_; }
    ScrollToLatestButton* scrollButton() const { return scrollButton_; }
    MessageListKeyboard* keyboard() const { return keyboard_; }
    ChatPageMessageRow* rowFor(const QString& messageId) const;
    // Display index (0 = newest) the list opens at for `marker`.
    int anchorIndex(const std::optional<LastSeen>& marker) const;
    // For tests and benches: rows filled with a message and message rows made since the
    // page started.
    int rowFills() const { return rowFills_; }
    int rowBuilds() const { return rowBuilds_; }

    // After the frame: a zero-delay call of the event loop, bound to the view.
    void afterFrame(std::function<void()> step);

protected:
    // AnchoredWindowScroll
    int windowDisplayItemCount() const override { return int(displayItems_.size()); }
    ItemScrollController& windowScrollController() override { return scrollController_; }
    int windowAnchorIndex(const LastSeen& marker) const override;
    MessageNotifier* windowNotifier() const override;
    void windowScrollToNewest() override { scrollToNewest(); }
    QObject* windowContext() const override;

private:
    void makeList(const MessageState& state);
    void dropList();
    QWidget* buildRow(int index, QWidget* recycled);
    QWidget* buildMessageRow(const MessageList::Item& item, qsizetype k, QWidget* recycled);
    void syncTopVisibleDay(const QList<ItemPosition>& positions);
    void onListScrollNotification(const ListScrollNotification& notification);
    void onSeenDwellEnded(const QString& messageId);
    bool isAtBottom() const;

    ProviderContainer& container_;
    MessageListDelegate& delegate_;
    TimeSource& time_;
    QWidget* host_ = nullptr;
    QString slug_;

    PositionedList* list_ = nullptr;
    ScrollToLatestButton* scrollButton_ = nullptr;
    MessageListKeyboard* keyboard_ = nullptr;
    ItemScrollController scrollController_;
    ItemPositionsListener positionsListener_;
    QList<ChatDisplayItem> displayItems_;
    // The messages displayItems_ were made from, while they are exactly those rows.
    std::optional<MessageList> itemsFrom_;
    bool showOlderLoader_ = false;
    std::unique_ptr<SeenDwellTracker> seenDwell_;
    std::optional<LastSeen> anchorLastSeen_;
    bool listBuiltOnce_ = false;
    bool anchorSettled_ = false;
    bool disposing_ = false;
    // Raised when something every bubble shows changes (policy, buzz, selection).
    int rowContextGeneration_ = 0;
    int rowFills_ = 0;
    int rowBuilds_ = 0;
    QHash<QString, QPointer<ChatPageMessageRow>> rowsById_;
};
