#include "core/socket/families/check_reply_reader.h"
#include "features/conversation/presentation/report/pages/report_display_items.h"
#include "features/conversation/presentation/report/pages/report_share_title.h"
#include "pinned_local_zone.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <ctime>

namespace {

ChatMessage reportAt(const QString& id, const QDateTime& createdAt) {
    ChatMessage m;
    m.id = id;
    m.senderId = QStringLiteral("u2");
    m.content = QStringLiteral("report ") + id;
    m.createdAt = createdAt;
    m.timestamp = createdAt;
    return m;
}

QStringList reportShapeOf(const QList<ChatDisplayItem>& items) {
    QStringList out;
    for (const ChatDisplayItem& item : items) {
        if (const auto* day = std::get_if<ChatDateItem>(&item)) {
            out.append(day->day.toString(Qt::ISODate));
        } else {
            out.append(chatDisplayItemMessageIds(item).first());
        }
    }
    return out;
}

} // namespace

// Days are local days: in Yangon (UTC+6:30) 17:20 and 17:40 UTC of one UTC day fall on two
// local days; system events are not folded as the chat folds them.
TEST(ReportListRules, ReportsGroupByLocalDay) {
    PinnedLocalZone yangon("Asia/Yangon");
    const QDate utcDay(2023, 5, 1);
    MessageList messages{reportAt("a", QDateTime(utcDay, QTime(9, 0), Qt::UTC)),
                         reportAt("b", QDateTime(utcDay, QTime(17, 20), Qt::UTC)),
                         reportAt("c", QDateTime(utcDay, QTime(17, 40), Qt::UTC))};
    ChatMessage joined = reportAt("d", QDateTime(utcDay, QTime(17, 45), Qt::UTC));
    joined.messageType = MessageType::system;
    joined.systemEventType = QStringLiteral("member_joined");
    ChatMessage joinedToo = reportAt("e", QDateTime(utcDay, QTime(17, 46), Qt::UTC));
    joinedToo.messageType = MessageType::system;
    joinedToo.systemEventType = QStringLiteral("member_joined");
    messages.append(joined);
    messages.append(joinedToo);
    EXPECT_EQ(reportShapeOf(buildReportDisplayItems(messages)),
              (QStringList{"2023-05-01", "a", "b", "2023-05-02", "c", "d", "e"}));
    EXPECT_TRUE(buildReportDisplayItems(MessageList()).isEmpty());
}

// Across a clock change the local day still ends at local midnight: in London 23:30 UTC is
// the same day before the spring change and the next day after it.
TEST(ReportListRules, DaysFollowLocalMidnightAcrossAClockChange) {
    PinnedLocalZone london("Europe/London");
    const MessageList messages{
        reportAt("a", QDateTime(QDate(2023, 3, 25), QTime(23, 30), Qt::UTC)),
        reportAt("b", QDateTime(QDate(2023, 3, 26), QTime(0, 30), Qt::UTC)),
        reportAt("c", QDateTime(QDate(2023, 3, 26), QTime(22, 30), Qt::UTC)),
        reportAt("d", QDateTime(QDate(2023, 3, 26), QTime(23, 30), Qt::UTC))};
    EXPECT_EQ(reportShapeOf(buildReportDisplayItems(messages)),
              (QStringList{"2023-03-25", "a", "2023-03-26", "b", "c", "2023-03-27", "d"}));
}

// The list opens with the last seen report at its bottom edge: index 0 without a marker, and
// when the marker is older than every loaded report.
TEST(ReportListRules, InitialIndexFollowsTheLastSeenMarker) {
    const QDateTime base(QDate(2023, 5, 1), QTime(9, 0), Qt::UTC);
    const MessageList messages{reportAt("a", base), reportAt("b", base.addSecs(60)),
                               reportAt("c", base.addDays(1)),
                               reportAt("d", base.addDays(1).addSecs(60))};
    // Rows oldest first: day, a, b, day, c, d; list index 0 is d.
    const QList<ChatDisplayItem> items = buildReportDisplayItems(messages);
    struct Case {
        const char* what;
        std::optional<LastSeen> marker;
        int index;
    };
    const Case cases[] = {
        {"no marker", std::nullopt, 0},
        {"the newest report", LastSeen{"d", base.addDays(1).addSecs(60)}, 0},
        {"a report in the middle", LastSeen{"b", base.addSecs(60)}, 3},
        {"between two reports", LastSeen{"x", base.addSecs(90)}, 3},
        {"older than every report", LastSeen{"old", base.addDays(-3)}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(computeInitialScrollIndex(items, c.marker), c.index);
    }
}

// The shared title is the first line, cut after 80 grapheme clusters: an emoji or a base with
// its mark is never split.
TEST(ReportListRules, ShareTitleIsTheFirstLineCutByGraphemes) {
    const QString eighty(80, QLatin1Char('a'));
    const QString flag =
        QString::fromUtf8("\xF0\x9F\x87\xB2\xF0\x9F\x87\xB2"); // two regional letters
    const QString marked = QStringLiteral("e\u0301");
    struct Case {
        const char* what;
        QString text;
        QString title;
    };
    const Case cases[] = {
        {"short", "Sales up\nmore detail", "Sales up"},
        {"exactly 80", eighty + "\nrest", eighty},
        {"81", eighty + "b", eighty + "..."},
        {"an emoji across the cut", QString(79, QLatin1Char('a')) + flag + flag,
         QString(79, QLatin1Char('a')) + flag + "..."},
        {"a mark across the cut", QString(79, QLatin1Char('a')) + marked + marked,
         QString(79, QLatin1Char('a')) + marked + "..."},
        {"starts with a line break", "\nbody", ""},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(reportShareTitle(c.text), c.title);
    }
}
