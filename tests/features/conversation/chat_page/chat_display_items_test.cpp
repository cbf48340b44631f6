/*
 * Checks how a message list becomes the rows of the chat page, and the lookups made on those rows.
 * Helpers create messages at millisecond offsets from a fixed local morning; buildChatDisplayItems
 * turns them into day rows, message rows and join cards, oldest first. Most tests are tables of
 * cases, each run under its own trace name. Two index directions occur: the initial scroll index
 * counts from the newest row, while the anchor and message lookups count from the start of the
 * list.
 */
#include "core/socket/families/check_reply_reader.h"
#include "features/conversation/presentation/chat/pages/chat_display_items.h"
#include "pinned_local_zone.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace {

// Nine in the morning leaves fifteen hours until midnight, so offsets of a few hours stay on this
// day while kDay reaches the next.
const QDateTime kDisplayBase(QDate(2023, 5, 1), QTime(9, 0), Qt::LocalTime);

// Without a systemType the message type is left as ChatMessage sets it. The shared default sender
// means that plain messages belong to one sender unless a test names another.
ChatMessage displayMessage(const QString& id, qint64 msAfterBase, const QString& sender = "peer",
                           std::optional<QString> systemType = std::nullopt,
                           const QString& text = "hello") {
    ChatMessage m;
    m.id = id;
    m.senderId = sender;
    m.content = text;
    m.createdAt = kDisplayBase.addMSecs(msAfterBase);
    m.timestamp = m.createdAt;
    if (systemType) {
        m.messageType = MessageType::system;
        m.systemEventType = *systemType == "" ? std::nullopt : systemType;
    }
    return m;
}

ChatMessage joinEvent(const QString& id, qint64 msAfterBase) {
    return displayMessage(id, msAfterBase, "system", QStringLiteral("member_joined"), "Mya joined");
}

// Each row as a short code: D (day), M:<id>, J:<ids>.
QStringList shapeOf(const QList<ChatDisplayItem>& items) {
    QStringList out;
    for (const ChatDisplayItem& item : items) {
        if (std::holds_alternative<ChatDateItem>(item)) {
            out.append("D");
        } else if (std::holds_alternative<ChatMessageItem>(item)) {
            // A message row stands for one message, so its first id is its only one.
            out.append("M:" + chatDisplayItemMessageIds(item).first());
        } else {
            // Whatever is neither a day nor a message is taken as a join card; its ids are listed
            // in order, for example "J:j1,j2".
            out.append("J:" + chatDisplayItemMessageIds(item).join(','));
        }
    }
    return out;
}

// Milliseconds, the unit of msAfterBase.
constexpr qint64 kHour = 3'600'000;
constexpr qint64 kDay = 24 * kHour;

} // namespace

TEST(ChatDisplayItems, JoinEventsFoldOnlyInRunsOfOneDay) {
    struct Case {
        const char* name;
        QList<ChatMessage> messages;
        QStringList rows;
    };
    // A card needs at least two neighbouring join events of one day. The event type outweighs the
    // text: the member_left case says "joined" but is not folded. Without an event type the text
    // decides, which is why "Invitation Accepted" folds with j2.
    const QList<Case> cases{
        {"two join events of one day make one card",
         {displayMessage("a", 0), joinEvent("j1", 1000), joinEvent("j2", 2000)},
         {"D", "M:a", "J:j1,j2"}},
        {"a single join event stays a row",
         {joinEvent("j1", 0), displayMessage("a", 1000)},
         {"D", "M:j1", "M:a"}},
        {"join events on different days stay rows",
         {joinEvent("j1", 0), joinEvent("j2", kDay)},
         {"D", "M:j1", "D", "M:j2"}},
        {"a text between join events separates them",
         {joinEvent("j1", 0), displayMessage("a", 1000), joinEvent("j2", 2000)},
         {"D", "M:j1", "M:a", "M:j2"}},
        {"another system event is not folded",
         {joinEvent("j1", 0), displayMessage("l1", 1000, "system", QStringLiteral("member_left"),
                                             "Mya joined then left")},
         {"D", "M:j1", "M:l1"}},
        {"an untyped system text with Accepted folds",
         {displayMessage("x1", 0, "system", QString(""), "Invitation Accepted"),
          joinEvent("j2", 1000)},
         {"D", "J:x1,j2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeOf(buildChatDisplayItems(MessageList(c.messages))), c.rows);
    }
}

TEST(ChatDisplayItems, AvatarShowsOnTheNewestMessageOfARunWithinAnHour) {
    struct Case {
        const char* name;
        QList<ChatMessage> messages;
        // The avatar flag of each message, oldest first.
        QList<bool> avatars;
    };
    // A message goes without its avatar when the next newer one has the same sender and is at most
    // an hour later. A gap of 3,600,000 ms hides the avatar of a; 3,600,001 ms shows it. A system
    // message in between breaks the run even when the gap is short.
    const QList<Case> cases{
        {"exactly one hour apart share one avatar",
         {displayMessage("a", 0), displayMessage("b", kHour)},
         {false, true}},
        {"one hour and the smallest step more each get one",
         {displayMessage("a", 0), displayMessage("b", kHour + 1)},
         {true, true}},
        {"another sender ends the run",
         {displayMessage("a", 0), displayMessage("b", 1000, "other")},
         {true, true}},
        {"a system message between ends the run",
         {displayMessage("a", 0), displayMessage("s", 500, "system", QStringLiteral("member_left")),
          displayMessage("b", 1000)},
         {true, true, true}},
        {"a run of three draws it on the newest",
         {displayMessage("a", 0), displayMessage("b", 1000), displayMessage("c", 2000)},
         {false, false, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<ChatDisplayItem> items = buildChatDisplayItems(MessageList(c.messages));
        QList<bool> avatars;
        for (qsizetype k = 0; k < items.size(); ++k) {
            // Day rows have no avatar and are skipped, but k still counts them: with the day at 0,
            // the first message is asked for at 1.
            if (std::holds_alternative<ChatMessageItem>(items.at(k))) {
                avatars.append(shouldShowAvatarFor(items, k));
            }
        }
        EXPECT_EQ(avatars, c.avatars);
    }
}

TEST(ChatDisplayItems, TheListOpensAtTheNewestRowNotAfterTheMarker) {
    // Rows: D, a(0), b(1h), c(2h); display indices: c 0, b 1, a 2, D 3.
    const QList<ChatDisplayItem> items = buildChatDisplayItems(MessageList(
        {displayMessage("a", 0), displayMessage("b", kHour), displayMessage("c", 2 * kHour)}));
    const auto marker = [](qint64 ms) {
        // No row has the id "x", so a match can only come from the time.
        return std::optional<LastSeen>(LastSeen{"x", kDisplayBase.addMSecs(ms)});
    };
    struct Case {
        const char* name;
        std::optional<LastSeen> marker;
        int index;
    };
    // With the marker 5 ms after b, the newest row not later than it is b, hence index 1. Markers
    // outside the range of the rows both give 0, so a very old marker does not open the list at
    // its oldest end.
    const QList<Case> cases{
        {"no marker opens at the newest", std::nullopt, 0},
        {"a marker older than every row opens at the newest", marker(-1000), 0},
        {"a marker on a row opens with that row at the bottom", marker(kHour), 1},
        {"a marker between rows takes the older one", marker(kHour + 5), 1},
        {"a marker newer than every row opens at the newest", marker(5 * kHour), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(computeInitialScrollIndex(items, c.marker), c.index);
    }
    // An empty list also gives 0, even with a marker set.
    EXPECT_EQ(computeInitialScrollIndex({}, marker(0)), 0);
}

TEST(ChatDisplayItems, AnchorsAreFoundAgainAfterTheRowsChange) {
    const QList<ChatDisplayItem> before = buildChatDisplayItems(
        MessageList({displayMessage("a", 0), joinEvent("j1", 1000), joinEvent("j2", 2000)}));
    // A newer day and message arrive; the card gained a third event.
    const QList<ChatDisplayItem> after = buildChatDisplayItems(
        MessageList({displayMessage("a", 0), joinEvent("j1", 1000), joinEvent("j2", 2000),
                     joinEvent("j3", 3000), displayMessage("n", kDay)}));
    EXPECT_EQ(findAnchorDisplayIndex(after, before.at(0)), 0); // the day
    EXPECT_EQ(findAnchorDisplayIndex(after, before.at(1)), 1); // message a
    // The card held j1 and j2 and now holds j3 as well. Comparing whole id lists would fail; the
    // first id, j1, still matches.
    EXPECT_EQ(findAnchorDisplayIndex(after, before.at(2)), 2); // the card by its first event
    // A card without messages has no first id to look for, so nothing is found.
    EXPECT_EQ(findAnchorDisplayIndex(after, ChatGroupJoinItem{}), -1);
    // Counted from the start of the list: day, a, card, second day, n.
    EXPECT_EQ(findMessageItemIndex(after, "n"), 4);
    EXPECT_EQ(findMessageItemIndex(after, "j2"), -1); // folded into the card
}

TEST(ChatDisplayItems, DayRowsFollowTheLocalDayAcrossClockChanges) {
    // Moments every 37 minutes over days with clock changes (Santiago's at midnight), in UTC
    // as the server sends them, and one out of order: every message sits under the row of its
    // own local day.
    struct Case {
        const char* zone;
        QDateTime from;
    };
    // In Kolkata the start is 22:30 local time. The message at i = 3 comes 111 minutes later, at
    // 00:21 on the next local day, while the UTC date is still the first of May; grouping by UTC
    // date would fail here.
    const QList<Case> cases{
        {"UTC", QDateTime(QDate(2023, 5, 1), QTime(20, 0), Qt::UTC)},
        {"Europe/Berlin", QDateTime(QDate(2023, 3, 24), QTime(18, 0), Qt::UTC)},
        {"Europe/Berlin", QDateTime(QDate(2023, 10, 27), QTime(18, 0), Qt::UTC)},
        {"America/Santiago", QDateTime(QDate(2023, 4, 1), QTime(12, 0), Qt::UTC)},
        {"America/Santiago", QDateTime(QDate(2023, 9, 1), QTime(12, 0), Qt::UTC)},
        {"Asia/Kolkata", QDateTime(QDate(2023, 5, 1), QTime(17, 0), Qt::UTC)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone);
        // Has to exist before the rows are built and compared, since both depend on the local
        // zone. It lives for one turn of the loop.
        const PinnedLocalZone zone(c.zone);
        QList<ChatMessage> messages;
        // The last message lies 199 × 37 minutes after the start, a little over five days, so each
        // run crosses several midnights.
        for (int i = 0; i < 200; ++i) {
            ChatMessage m = displayMessage(QString::number(i), 0);
            // Only createdAt moves; timestamp stays at the base. The rows must therefore be split
            // by createdAt.
            m.createdAt = c.from.addSecs(i * 37LL * 60);
            messages.append(m);
        }
        ChatMessage late = displayMessage("late", 0);
        // An hour older than the first message, yet added last.
        late.createdAt = c.from.addSecs(-3600);
        messages.append(late);

        // Stays an invalid date until the first day row, so a message placed before any day row
        // fails the comparison.
        QDate underDay;
        int rows = 0;
        for (const ChatDisplayItem& item : buildChatDisplayItems(MessageList(messages))) {
            if (const auto* date = std::get_if<ChatDateItem>(&item)) {
                underDay = date->day;
                continue;
            }
            // std::get throws on a join card, but these plain messages never form one.
            const ChatMessage& message = *std::get<ChatMessageItem>(item).message;
            EXPECT_EQ(underDay, localDayOf(message.createdAt)) << message.id.toStdString();
            ++rows;
        }
        // Equal counts show that no message was lost or drawn twice.
        EXPECT_EQ(rows, messages.size());
    }
}
