#pragma once

// What the chat page and the report page tell the message list they share: how messages
// become rows, the bubble of a message, the state and the notifier the list reads, and when
// a message on screen counts as seen.

#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble.h"

#include <QList>
#include <QMargins>
#include <QString>

#include <optional>

class FloatingDatePill;
class MessageNotifier;
class QWidget;
struct LastSeen;
struct MessageState;

class MessageListDelegate {
public:
    virtual ~MessageListDelegate() = default;

    // ---- the rows ----
    // The rows of `messages` (oldest first), in reading order.
    virtual QList<ChatDisplayItem> displayItems(const MessageList& messages) const = 0;
    // The bubble of a message row; `showAvatar` from `showsAvatar`.
    virtual ChatReportMessageBubble::Params bubbleParams(const ChatMessage& message,
                                                         bool showAvatar) = 0;
    // Whether the message at `k` of `items` draws its sender's avatar.
    virtual bool showsAvatar(const QList<ChatDisplayItem>& items, qsizetype k) const = 0;
    // The message whose row is lit, if any.
    virtual std::optional<QString> highlightedMessageId() const { return std::nullopt; }
    // The list's object name; the list is made again for each conversation.
    virtual QString listObjectName() const = 0;
    virtual QMargins listPadding() const = 0;
    // The page's layers over the list (the day pill first); the scroll button is raised last.
    virtual void raiseListOverlays() {}
    virtual FloatingDatePill* datePill() const = 0;
    // What the keyboard reaches after the list (the composer or the write bar).
    virtual QWidget* readsAfterList() const = 0;

    // ---- the state the list reads ----
    virtual const MessageState& messageState() const = 0;
    // Null until the page opened its conversation.
    virtual MessageNotifier* messageNotifier() const = 0;
    virtual QString viewerId() const = 0;

    // ---- seen and the unread anchor ----
    // The last-seen marker the list opens at and anchors to.
    virtual std::optional<LastSeen> unreadMarker(const MessageState& state) const = 0;
    // Whether messages on screen may be marked seen now (the page is shown besides).
    virtual bool marksSeenNow(const MessageState& state) const = 0;
    // A jump target was taken over the unread anchor.
    virtual bool hasScrollTarget() const { return false; }
    // A live arrival at the newest end moves the unread anchor too.
    virtual bool anchorsOnLiveArrival() const { return false; }
    // While a jump lands, scrolling does not page the jumped window.
    virtual bool holdsWindowPaging() const { return false; }
    // In a jumped window the viewer's own message and a list at the newest row follow the
    // newest row as at the tail; else every newer page keeps the reading position.
    virtual bool followsNewestInJumpedWindow() const { return false; }
};
