#pragma once

#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/presentation/utils/message_list.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

struct LastSeen;

// A row of the chat page's list: a day separator, one message, or a run of two or more
// join and invite events of one day folded into one card.
struct ChatDateItem {
    QDate day;
};
struct ChatMessageItem {
    MessageList::Item message;
};
struct ChatGroupJoinItem {
    QList<MessageList::Item> messages;
};
using ChatDisplayItem = std::variant<ChatDateItem, ChatMessageItem, ChatGroupJoinItem>;

// The local calendar day of a moment.
QDate localDayOf(const QDateTime& moment);

// Local days of moments, mostly in order: a moment inside the day found last takes that day
// without a conversion to local time (each conversion reads the zone again, a file stat). Only
// a day whose offset from UTC is the same at both ends (no clock change in it) is kept, so
// inside it the local date cannot step back or skip.
class LocalDayRun {
public:
    QDate dayOf(const QDateTime& moment);

private:
    QDate day_;
    qint64 startMs_ = 0;
    qint64 endMs_ = 0;
};

// Messages (oldest first) to rows (oldest first).
QList<ChatDisplayItem> buildChatDisplayItems(const MessageList& messages);

// The key a row keeps across rebuilds: the message id, the first folded id, or the day.
QString chatDisplayItemKey(const ChatDisplayItem& item);
// Ids of the messages a row shows.
QStringList chatDisplayItemMessageIds(const ChatDisplayItem& item);
// The local day a row belongs to.
QDate chatDisplayItemDay(const ChatDisplayItem& item);
// Whether the row at display index `index` (0 = newest) is a day separator.
bool isDayRowAt(const QList<ChatDisplayItem>& items, int index);

// Whether the message at `k` (an index into the chronological rows) draws its sender's
// avatar: only the newest message of a run of one sender within an hour does.
bool shouldShowAvatarFor(const QList<ChatDisplayItem>& items, qsizetype k);

// Display index (0 = newest) of the row the list opens at for a last-seen marker: the
// newest row not after the marker, else the newest row.
int computeInitialScrollIndex(const QList<ChatDisplayItem>& items,
                              const std::optional<LastSeen>& lastSeen);

// Index into `items` of the row that shows the same thing as `item` (same day, same
// message, or a card holding its first message), or -1.
qsizetype findAnchorDisplayIndex(const QList<ChatDisplayItem>& items, const ChatDisplayItem& item);
// Index into `items` of the row showing the message, or -1.
qsizetype findMessageItemIndex(const QList<ChatDisplayItem>& items, const QString& messageId);
