/*
 * Checks the calendar's pure logic: cutting events into day pieces, the text and lines of preview
 * tiles, date ranges, week starts and localised date formats. Events are built by at and
 * eventFrom, go through toDaySegments or previewAppointments, and the resulting pieces feed
 * previewTileContent. The tests share a fixture that holds a time zone, because the cuts fall at
 * local midnights. Where the current day matters, it is passed in as an argument, so results do
 * not depend on the clock.
 */
#include "features/event_calendar/presentation/widgets/calendar_appointment.h"
#include "features/event_calendar/presentation/widgets/calendar_date_format.h"
#include "features/event_calendar/presentation/widgets/day_week_panel.h"
#include "features/event_calendar/presentation/widgets/event_preview_panel.h"
#include "pinned_local_zone.h"

#include <gtest/gtest.h>

namespace {

// The year is fixed at 2025 and the result is in local time.
QDateTime at(int month, int day, int hour, int minute = 0, int second = 0) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute, second));
}

// The id is the same for each event made here, so a test that needs to tell two events apart has
// to set another.
EventCalendarUiModel eventFrom(const QDateTime& start, const QDateTime& end, bool allDay = false) {
    EventCalendarUiModel event;
    event.id = QStringLiteral("7");
    event.title = QStringLiteral("Review");
    event.start = start;
    event.end = end;
    event.color = QColor(0xFF2437E0);
    event.isAllDay = allDay;
    return event;
}

class CalendarSegmentsTest : public ::testing::Test {
protected:
    // Google Test builds a new fixture for each test, so this member exists before the body runs
    // and goes away after it.
    PinnedLocalZone zone{"Asia/Yangon"};
};

TEST_F(CalendarSegmentsTest, EventsAreCutAtLocalMidnightsWithTheirTileLabels) {
    struct Case {
        const char* name;
        QDateTime start;
        QDateTime end;
        bool allDay;
        // Each piece: start, end and the label of its tile.
        std::vector<std::tuple<QDateTime, QDateTime, QString>> pieces;
    };
    // An event from 22:00 to 2:00 becomes one piece ending at 23:59:59 and one starting at 0:00,
    // and an arrow marks the side that goes on. Ending exactly at midnight leaves no empty second
    // piece, and the label still says 12:00 AM. Events of zero or negative length give no pieces,
    // while an all-day event stays whole over several days and has no label.
    const std::vector<Case> cases{
        {"over midnight",
         at(3, 10, 22),
         at(3, 11, 2),
         false,
         {{at(3, 10, 22), at(3, 10, 23, 59, 59), "10:00 PM →"},
          {at(3, 11, 0), at(3, 11, 2), "→ 2:00 AM"}}},
        {"an hour each side",
         at(3, 10, 23),
         at(3, 11, 1),
         false,
         {{at(3, 10, 23), at(3, 10, 23, 59, 59), "11:00 PM →"},
          {at(3, 11, 0), at(3, 11, 1), "→ 1:00 AM"}}},
        {"ending at midnight",
         at(3, 10, 9),
         at(3, 11, 0),
         false,
         {{at(3, 10, 9), at(3, 10, 23, 59, 59), "9:00 AM – 12:00 AM"}}},
        {"three days",
         at(3, 10, 20),
         at(3, 12, 8),
         false,
         {{at(3, 10, 20), at(3, 10, 23, 59, 59), "8:00 PM →"},
          {at(3, 11, 0), at(3, 11, 23, 59, 59), "→"},
          {at(3, 12, 0), at(3, 12, 8), "→ 8:00 AM"}}},
        {"zero length", at(3, 10, 9), at(3, 10, 9), false, {}},
        {"ending before it starts", at(3, 10, 9), at(3, 10, 8), false, {}},
        {"all day", at(3, 10, 0), at(3, 12, 0), true, {{at(3, 10, 0), at(3, 12, 0), ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CalendarAppointment> pieces =
            toDaySegments(eventFrom(c.start, c.end, c.allDay));
        // Must stop the test on a mismatch, because the loop below indexes the expected pieces by
        // the actual count.
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_EQ(pieces[i].start, std::get<0>(c.pieces[i]));
            EXPECT_EQ(pieces[i].end, std::get<1>(c.pieces[i]));
            EXPECT_EQ(pieces[i].isAllDay, c.allDay);
            // Each piece keeps the id of the event it was cut from.
            EXPECT_EQ(pieces[i].model.id, QStringLiteral("7"));
            EXPECT_EQ(previewTileContent(pieces[i], 60, QStringLiteral("en")).timeLabel,
                      std::get<2>(c.pieces[i]));
        }
    }
}

TEST_F(CalendarSegmentsTest, APreviewTileShowsAsManyLinesAsItsHeightAllows) {
    EventCalendarUiModel event = eventFrom(at(3, 10, 9), at(3, 10, 11));
    event.location = QStringLiteral("Room 4");
    event.description = QStringLiteral("Quarter figures");
    // The event lies within one day, so the first piece is the whole of it. It is copied out, as
    // the returned vector is gone after this statement.
    const CalendarAppointment segment = toDaySegments(event).front();
    struct Case {
        int height;
        bool time;
        bool location;
        bool description;
    };
    // The heights come in pairs around each threshold: the time appears at 32, the location at 56
    // and the description at 78. A tile of 55 therefore still shows the time alone.
    for (const Case& c :
         {Case{31, false, false, false}, Case{32, true, false, false}, Case{55, true, false, false},
          Case{56, true, true, false}, Case{77, true, true, false}, Case{78, true, true, true}}) {
        SCOPED_TRACE(c.height);
        const PreviewTileContent content = previewTileContent(segment, c.height, "en");
        EXPECT_EQ(content.showsTime, c.time);
        EXPECT_EQ(content.showsLocation, c.location);
        EXPECT_EQ(content.showsDescription, c.description);
    }
    // Empty lines are never shown, whatever the height.
    event.location = QString();
    // The two fields are emptied in different ways, one as an empty string and one as an absent
    // value, and both must hide their line.
    event.description.reset();
    const PreviewTileContent bare = previewTileContent(toDaySegments(event).front(), 200, "en");
    EXPECT_TRUE(bare.showsTime);
    EXPECT_FALSE(bare.showsLocation);
    EXPECT_FALSE(bare.showsDescription);
    // An all-day piece has no time line even at a height that has room for all three.
    const PreviewTileContent allDay = previewTileContent(
        toDaySegments(eventFrom(at(3, 10, 0), at(3, 11, 0), true)).front(), 200, "en");
    EXPECT_FALSE(allDay.showsTime);
}

TEST_F(CalendarSegmentsTest, ThePreviewListsEventsThenTheDraftEachCut) {
    // The draft crosses midnight and is cut in two, so one event and one draft make three pieces.
    EventCalendarUiModel draft = eventFrom(at(3, 10, 23), at(3, 11, 1));
    draft.id = QStringLiteral("__draft__");
    const std::vector<CalendarAppointment> all =
        previewAppointments({eventFrom(at(3, 10, 9), at(3, 10, 10))}, {draft});
    ASSERT_EQ(all.size(), 3u);
    // Order matters here: the event's piece comes first although the list is not sorted by id, and
    // both draft pieces follow.
    EXPECT_EQ(all[0].model.id, QStringLiteral("7"));
    EXPECT_EQ(all[1].model.id, QStringLiteral("__draft__"));
    EXPECT_EQ(all[2].model.id, QStringLiteral("__draft__"));
}

TEST_F(CalendarSegmentsTest, TheDateChipNamesTodayOrTheRange) {
    const QDate today(2025, 3, 12);
    struct Case {
        QDate start;
        QDate end;
        QString text;
    };
    // The prefix appears only when the range is today alone; a range that merely starts today goes
    // without it. The second month is printed only if it differs from the first, as in "Mar 30 –
    // Apr 2" against "Mar 3 – 5". The year is left out even across New Year.
    for (const Case& c : {Case{today, today, "Today, Mar 12"},
                          Case{QDate(2025, 3, 14), QDate(2025, 3, 14), "Mar 14"},
                          Case{QDate(2025, 3, 30), QDate(2025, 4, 2), "Mar 30 – Apr 2"},
                          Case{QDate(2025, 3, 3), QDate(2025, 3, 5), "Mar 3 – 5"},
                          Case{QDate(2024, 12, 30), QDate(2025, 1, 2), "Dec 30 – Jan 2"},
                          Case{today, QDate(2025, 3, 13), "Mar 12 – 13"}}) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(EventPreviewPanel::chipText(c.start, c.end, today, "en", "Today, "), c.text);
    }
}

TEST_F(CalendarSegmentsTest, ThePreviewOpensAtTheCurrentHourOnlyForTodayAlone) {
    const QDateTime now(QDate(2025, 3, 12), QTime(15, 40));
    // 15:40 gives 15, as the minutes are dropped.
    EXPECT_EQ(EventPreviewPanel::previewStartHour(now.date(), now.date(), now), 15);
    EXPECT_EQ(EventPreviewPanel::previewStartHour(QDate(2025, 3, 13), QDate(2025, 3, 13), now), 0);
    // A range that goes beyond today opens at midnight, even though it starts today.
    EXPECT_EQ(EventPreviewPanel::previewStartHour(now.date(), QDate(2025, 3, 14), now), 0);
}

TEST_F(CalendarSegmentsTest, WeeksRunFromSundayAndTheirTitleKeepsTheFirstMonth) {
    struct Case {
        QDate focus;
        QDate sunday;
        QString title;
    };
    // March 12 is a Wednesday and goes back three days to the 9th; Saturday April 5 goes back six,
    // into March. A Sunday is its own week start. The title names only the month of the Sunday, so
    // the week ending on April 5 reads "Mar 30 - 5, 2025".
    for (const Case& c : {Case{QDate(2025, 3, 12), QDate(2025, 3, 9), "Mar 9 - 15, 2025"},
                          Case{QDate(2025, 3, 30), QDate(2025, 3, 30), "Mar 30 - 5, 2025"},
                          Case{QDate(2025, 4, 5), QDate(2025, 3, 30), "Mar 30 - 5, 2025"},
                          Case{QDate(2025, 3, 9), QDate(2025, 3, 9), "Mar 9 - 15, 2025"},
                          Case{QDate(2025, 3, 10), QDate(2025, 3, 9), "Mar 9 - 15, 2025"}}) {
        SCOPED_TRACE(c.focus.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(DayWeekPanel::weekStart(c.focus), c.sunday);
        EXPECT_EQ(DayWeekPanel::titleText(c.focus, false, "en"), c.title);
    }
    // With the flag set, the title names the focused day itself and not its week.
    EXPECT_EQ(DayWeekPanel::titleText(QDate(2025, 3, 12), true, "en"),
              QStringLiteral("Wednesday, March 12"));
}

TEST_F(CalendarSegmentsTest, DatesFollowTheAppLanguage) {
    // The 12th has a 1 in it, which the last check relies on to detect Latin digits.
    const QDateTime time(QDate(2025, 3, 12), QTime(15, 5));
    // Five letters ask for the narrow weekday, a single W for Wednesday.
    EXPECT_EQ(CalendarDateFormat::format(time, u"EEEEE", "en"), QStringLiteral("W"));
    EXPECT_EQ(CalendarDateFormat::format(time, u"h a", "en"), QStringLiteral("3 PM"));
    // Here j stands for the hour in the language's preferred cycle, which for English adds PM.
    EXPECT_EQ(CalendarDateFormat::format(time, u"jm", "en"), QStringLiteral("3:05 PM"));
    EXPECT_EQ(CalendarDateFormat::format(time, u"MMMM yyyy", "en"), QStringLiteral("March 2025"));
    // The exact Myanmar name is not compared; it only has to be present and differ from the
    // English one.
    const QString myanmar = CalendarDateFormat::format(time, u"MMMM", "my");
    EXPECT_FALSE(myanmar.isEmpty());
    EXPECT_NE(myanmar, QStringLiteral("March"));
    // Myanmar digits, not Latin ones.
    EXPECT_FALSE(CalendarDateFormat::format(time, u"d", "my").contains(QLatin1Char('1')));
}

} // namespace
