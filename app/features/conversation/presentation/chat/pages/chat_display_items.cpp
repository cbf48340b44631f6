/*
 * Turns a chronological message list into the rows of the chat list and answers questions about
 * those rows. buildChatDisplayItems() makes the rows in one pass, with a LocalDayRun remembering
 * the current day between messages, and the other functions search or describe the result without
 * changing it. Two ways of counting meet here: `k` runs from the oldest row, a display index from
 * the newest, and n - 1 - k converts either into the other.
 */
#include "features/conversation/presentation/chat/pages/chat_display_items.h"

#include "core/socket/families/check_reply_reader.h"
#include "features/conversation/presentation/widgets/bubble/chat_system_event_widget.h"

namespace {

const ChatMessage* chatDisplayMessageOf(const ChatDisplayItem& item) {
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        return m->message.get();
    }
    return nullptr;
}

// The moment a row stands for when the list opens at a marker; none for day rows.
std::optional<QDateTime> chatDisplayItemTime(const ChatDisplayItem& item) {
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        return m->message->createdAt;
    }
    // A card counts as old as its newest event, so it lies after a marker that falls in the middle
    // of its run.
    if (const auto* g = std::get_if<ChatGroupJoinItem>(&item); g && !g->messages.isEmpty()) {
        return g->messages.last()->createdAt;
    }
    return std::nullopt;
}

bool isFoldableJoinEvent(const ChatMessage& message) {
    return message.messageType == MessageType::system &&
           ChatSystemEventWidget::isInviteOrJoinEvent(message);
}

} // namespace

QDate localDayOf(const QDateTime& moment) {
    return moment.toLocalTime().date();
}

QDate LocalDayRun::dayOf(const QDateTime& moment) {
    const qint64 ms = moment.toMSecsSinceEpoch();
    // The range includes its start and excludes its end. The initial 0 to 0 range is empty, so the
    // first call always converts.
    if (ms >= startMs_ && ms < endMs_) {
        return day_;
    }
    const QDate day = localDayOf(moment);
    const QDateTime start = day.startOfDay();
    const QDateTime end = day.addDays(1).startOfDay();
    // The end offset is read one millisecond before the next midnight, the last moment that still
    // belongs to this day. A day that starts at +1 h and ends at +2 h fails the test and is not
    // kept.
    if (start.isValid() && end.isValid() &&
        start.offsetFromUtc() ==
            QDateTime::fromMSecsSinceEpoch(end.toMSecsSinceEpoch() - 1).offsetFromUtc()) {
        day_ = day;
        startMs_ = start.toMSecsSinceEpoch();
        endMs_ = end.toMSecsSinceEpoch();
    } else {
        // Empties the range, so the next moment is converted afresh.
        startMs_ = endMs_ = 0;
    }
    return day;
}

QList<ChatDisplayItem> buildChatDisplayItems(const MessageList& messages) {
    QList<ChatDisplayItem> items;
    // Leaves room for separators on top of the messages: 80 messages reserve 91 rows. It is only
    // an estimate, and the list still grows past it.
    items.reserve(messages.size() + messages.size() / 8 + 1);
    std::optional<QDate> currentDay;
    LocalDayRun days;
    const qsizetype count = messages.size();
    // The loop header does not advance `i`: a folded run moves it to the end of the run, a plain
    // message by one.
    for (qsizetype i = 0; i < count;) {
        const MessageList::Item& item = messages.itemAt(i);
        const QDate day = days.dayOf(item->createdAt);
        // Compares with the previous message's day only, so one separator per day depends on the
        // messages being in order.
        if (!currentDay || *currentDay != day) {
            items.append(ChatDateItem{day});
            currentDay = day;
        }
        if (isFoldableJoinEvent(*item)) {
            qsizetype end = i + 1;
            // A run also stops at a change of day, because the next day's separator has to stand
            // between the two parts.
            while (end < count && isFoldableJoinEvent(messages.at(end)) &&
                   days.dayOf(messages.at(end).createdAt) == day) {
                ++end;
            }
            // Events at 4, 5 and 6 give end = 7: one card is added and the loop goes on at 7. A
            // lone event falls through and becomes an ordinary message row.
            if (end - i >= 2) {
                ChatGroupJoinItem group;
                for (qsizetype j = i; j < end; ++j) {
                    group.messages.append(messages.itemAt(j));
                }
                items.append(std::move(group));
                i = end;
                continue;
            }
        }
        items.append(ChatMessageItem{item});
        ++i;
    }
    return items;
}

QString chatDisplayItemKey(const ChatDisplayItem& item) {
    if (const auto* d = std::get_if<ChatDateItem>(&item)) {
        return QStringLiteral("date:") + d->day.toString(Qt::ISODate);
    }
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        return m->message->id;
    }
    const auto& group = std::get<ChatGroupJoinItem>(item);
    // The prefix keeps a card's key apart from that of a message row with the same id. Newer
    // events joining the card leave the key as it is; an older one folded in at the front changes
    // it.
    return QStringLiteral("join:") +
           (group.messages.isEmpty() ? QString() : group.messages.first()->id);
}

QStringList chatDisplayItemMessageIds(const ChatDisplayItem& item) {
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        return {m->message->id};
    }
    QStringList ids;
    if (const auto* g = std::get_if<ChatGroupJoinItem>(&item)) {
        for (const MessageList::Item& message : g->messages) {
            ids.append(message->id);
        }
    }
    return ids;
}

QDate chatDisplayItemDay(const ChatDisplayItem& item) {
    if (const auto* d = std::get_if<ChatDateItem>(&item)) {
        return d->day;
    }
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        return localDayOf(m->message->createdAt);
    }
    const auto& group = std::get<ChatGroupJoinItem>(item);
    return group.messages.isEmpty() ? QDate() : localDayOf(group.messages.first()->createdAt);
}

bool isDayRowAt(const QList<ChatDisplayItem>& items, int index) {
    const qsizetype n = items.size();
    // Display index 0 of 10 rows reads items[9]. An index out of range is simply not a day row.
    return index >= 0 && index < n && std::holds_alternative<ChatDateItem>(items.at(n - 1 - index));
}

bool shouldShowAvatarFor(const QList<ChatDisplayItem>& items, qsizetype k) {
    // The newest row has no follower that could continue its run, so it shows the avatar, as does
    // an index outside the list.
    if (k < 0 || k >= items.size() - 1) {
        return true;
    }
    const ChatMessage* current = chatDisplayMessageOf(items.at(k));
    const ChatMessage* next = chatDisplayMessageOf(items.at(k + 1));
    // A separator or a join card yields no message, so either one ends the run above it. A run
    // therefore never crosses a day boundary.
    if (!current || !next || current->messageType == MessageType::system) {
        return true;
    }
    // One hour exactly still belongs to the run; moments carry milliseconds, so the first
    // moment past it is one millisecond later.
    constexpr qint64 runWindowMs = 3'600'000;
    const bool withinHour = current->createdAt.msecsTo(next->createdAt) <= runWindowMs;
    if (next->messageType != MessageType::system && next->senderId == current->senderId &&
        withinHour) {
        return false;
    }
    return true;
}

int computeInitialScrollIndex(const QList<ChatDisplayItem>& items,
                              const std::optional<LastSeen>& lastSeen) {
    if (!lastSeen || items.isEmpty()) {
        return 0;
    }
    const qsizetype n = items.size();
    // Walks back from the newest row and stops at the first one not later than the marker. With 5
    // rows and a match at k = 2 the result is 2. Separators carry no time and are passed over, and
    // a marker older than all rows gives 0, the same as no marker.
    for (qsizetype k = n - 1; k >= 0; --k) {
        const std::optional<QDateTime> time = chatDisplayItemTime(items.at(k));
        if (time && !(*time > lastSeen->messageTime)) {
            return int(n - 1 - k);
        }
    }
    return 0;
}

qsizetype findAnchorDisplayIndex(const QList<ChatDisplayItem>& items, const ChatDisplayItem& item) {
    if (const auto* d = std::get_if<ChatDateItem>(&item)) {
        for (qsizetype k = 0; k < items.size(); ++k) {
            if (const auto* other = std::get_if<ChatDateItem>(&items.at(k));
                other && other->day == d->day) {
                return k;
            }
        }
        return -1;
    }
    if (const auto* m = std::get_if<ChatMessageItem>(&item)) {
        // Matches message rows only, so a join event that has since been folded into a card is not
        // found.
        return findMessageItemIndex(items, m->message->id);
    }
    const auto& group = std::get<ChatGroupJoinItem>(item);
    if (group.messages.isEmpty()) {
        return -1;
    }
    const QString& firstId = group.messages.first()->id;
    // The card may have changed since `item` was taken: its first event can now stand alone as a
    // message row or sit anywhere inside a larger card, so both forms are searched.
    for (qsizetype k = 0; k < items.size(); ++k) {
        if (const auto* m = std::get_if<ChatMessageItem>(&items.at(k));
            m && m->message->id == firstId) {
            return k;
        }
        if (const auto* g = std::get_if<ChatGroupJoinItem>(&items.at(k))) {
            for (const MessageList::Item& message : g->messages) {
                if (message->id == firstId) {
                    return k;
                }
            }
        }
    }
    return -1;
}

qsizetype findMessageItemIndex(const QList<ChatDisplayItem>& items, const QString& messageId) {
    // Starts at the newest end, so recent messages are found in a few steps. Events inside join
    // cards are not looked at and give -1.
    for (qsizetype k = items.size() - 1; k >= 0; --k) {
        if (const auto* m = std::get_if<ChatMessageItem>(&items.at(k));
            m && m->message->id == messageId) {
            return k;
        }
    }
    return -1;
}
