/*
 * Tests the calendar's date arithmetic, the grouping of minutes by local day, and the providers
 * that load a range of days. The first tests need no backend: they build a state or a container
 * and compare dates, with the clock or the time zone pinned where the result depends on it. The
 * later ones run on the list fixture, whose pages map supplies the backend's answers, and count
 * requests to see which readers share a fetch and which action causes another.
 */
#include "meeting_minute_list_fixture.h"
#include "meeting_minute_test_support.h"

#include "features/meeting_minute/data/models/meeting_minute_model.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"

#include <QTimeZone>

namespace {

// The visible month is held as its first day, so it is derived here from the chosen day.
MeetingMinuteCalendarState calendarOn(QDate day, MeetingMinuteCalendarView view) {
    return {day, QDate(day.year(), day.month(), 1), view};
}

TEST(MeetingMinuteCalendar, VisibleRangesStartOnMonday) {
    // Weeks run from Monday to Sunday whatever day is chosen: Sunday 8 March 2026 belongs to the
    // week that began on the 2nd, and Thursday 1 January 2026 to the one that began on 29 December
    // 2025. The month case uses a leap year, so February ends on the 29th.
    struct Case {
        const char* what;
        QDate selected;
        MeetingMinuteCalendarView view;
        MeetingMinuteDateRange expected;
    } const cases[] = {
        {"day",
         QDate(2026, 3, 4),
         MeetingMinuteCalendarView::day,
         {QDate(2026, 3, 4), QDate(2026, 3, 4)}},
        {"week of a Sunday",
         QDate(2026, 3, 8),
         MeetingMinuteCalendarView::week,
         {QDate(2026, 3, 2), QDate(2026, 3, 8)}},
        {"week of a Monday",
         QDate(2026, 3, 2),
         MeetingMinuteCalendarView::week,
         {QDate(2026, 3, 2), QDate(2026, 3, 8)}},
        {"week across the year",
         QDate(2026, 1, 1),
         MeetingMinuteCalendarView::week,
         {QDate(2025, 12, 29), QDate(2026, 1, 4)}},
        {"month",
         QDate(2024, 2, 10),
         MeetingMinuteCalendarView::month,
         {QDate(2024, 2, 1), QDate(2024, 2, 29)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(calendarOn(c.selected, c.view).visibleRange(), c.expected) << c.what;
    }
}

TEST(MeetingMinuteCalendar, MonthPagingMovesOnlyTheMiniCalendar) {
    VirtualTimeSource time;
    // The calendar starts on the clock's current day, so the time is set before the provider is
    // first read.
    time.setNow(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    ProviderContainer container(&time);
    // The subscription keeps the calendar's state alive between the reads below.
    auto keep = container.listen(meetingMinuteCalendarProvider, [] {});
    int dayChanges = 0;
    auto day = container.listen(meetingMinuteSelectedDayProvider, [&] { ++dayChanges; });
    auto& calendar = container.read(meetingMinuteCalendarProvider);
    EXPECT_EQ(calendar.state().selectedDate, QDate(2026, 12, 15));
    EXPECT_EQ(calendar.state().view, MeetingMinuteCalendarView::day);

    calendar.setView(MeetingMinuteCalendarView::month);
    calendar.showNextMonth();
    // Paging on from December has to carry into the next year.
    EXPECT_EQ(calendar.state().visibleMonth, QDate(2027, 1, 1));
    calendar.showNextMonth();
    EXPECT_EQ(calendar.state().visibleMonth, QDate(2027, 2, 1));
    EXPECT_EQ(calendar.state().visibleRange(),
              (MeetingMinuteDateRange{QDate(2026, 12, 1), QDate(2026, 12, 31)}))
        << "the month view follows the selected date";
    // Three steps back from February 2027 pass January and December and end at November 2026,
    // crossing the year the other way.
    calendar.showPreviousMonth();
    calendar.showPreviousMonth();
    calendar.showPreviousMonth();
    EXPECT_EQ(calendar.state().visibleMonth, QDate(2026, 11, 1));
    EXPECT_EQ(dayChanges, 0);

    // Choosing a date drops its time of day and also brings the mini calendar, left at November,
    // to the chosen month; the view stays as it was.
    calendar.selectDate(QDateTime(QDate(2027, 1, 31), QTime(23, 0)));
    EXPECT_EQ(calendar.state().selectedDate, QDate(2027, 1, 31));
    EXPECT_EQ(calendar.state().visibleMonth, QDate(2027, 1, 1));
    EXPECT_EQ(calendar.state().view, MeetingMinuteCalendarView::month);
    EXPECT_EQ(dayChanges, 1);
}

MeetingMinute minuteAt(const char* id, const char* meetingAt) {
    return MeetingMinuteModel::fromJson(QJsonObject{{"id", id}, {"meeting_at", meetingAt}});
}

// Writes a group as its day and ids, such as "2026-03-02:a,b,c", so one comparison covers the day,
// the members and their order.
QStringList groupedText(const MeetingMinuteDays& days) {
    QStringList text;
    for (const MeetingMinuteDay& day : days) {
        QStringList ids;
        for (const MeetingMinute& minute : day.minutes) {
            ids << minute.id;
        }
        text << day.day.toString(Qt::ISODate) + ":" + ids.join(',');
    }
    return text;
}

TEST(MeetingMinuteCalendar, GroupsByLocalDayAheadOfUtc) {
    const PinnedLocalZone zone("Asia/Tokyo");
    // 01:00 in Tokyo is still the previous day in UTC.
    const MeetingMinuteDays days = groupMinutesByDay({minuteAt("a", "2026-03-01T15:30:00Z"),
                                                      minuteAt("b", "2026-03-01T16:00:00Z"),
                                                      minuteAt("c", "2026-03-02T10:00:00+09:00")});
    // Tokyo is nine hours ahead, so 15:30Z and 16:00Z on the 1st are 00:30 and 01:00 on the 2nd;
    // the third time carries its own offset and is already on the 2nd.
    EXPECT_EQ(groupedText(days), (QStringList{"2026-03-02:a,b,c"}));
}

TEST(MeetingMinuteCalendar, GroupsOnADayWithoutALocalMidnight) {
    // Santiago leaves winter time at 00:00 on 2026-09-06: that midnight does not exist.
    const PinnedLocalZone zone("America/Santiago");
    // At 03:30Z the offset is still four hours, giving 23:30 on the 5th. At 04:30Z it is three,
    // giving 01:30 on the 6th.
    const MeetingMinuteDays days = groupMinutesByDay({minuteAt("before", "2026-09-06T03:30:00Z"),
                                                      minuteAt("first", "2026-09-06T04:30:00Z"),
                                                      minuteAt("noon", "2026-09-06T15:00:00Z")});
    EXPECT_EQ(groupedText(days), (QStringList{"2026-09-05:before", "2026-09-06:first,noon"}));
    // 04:00Z is the moment of the jump, when local clocks go straight to 01:00 on the 6th.
    EXPECT_EQ(dateOnly(QDateTime(QDate(2026, 9, 6), QTime(4, 0), Qt::UTC)), QDate(2026, 9, 6));
}

using MeetingMinuteCalendarRangeTest = MeetingMinuteListFixture;

TEST_F(MeetingMinuteCalendarRangeTest, RangeIsSortedAscendingAndSharedByEqualKeys) {
    // The later minute comes first in the answer, so ascending order can only come from sorting.
    pages[1] = QJsonObject{
        {"data", QJsonArray{QJsonObject{{"id", "late"}, {"meeting_at", "2026-03-03T10:00:00Z"}},
                            QJsonObject{{"id", "early"}, {"meeting_at", "2026-03-02T10:00:00Z"}}}},
        {"meta", QJsonObject{{"current_page", 1}, {"last_page", 1}}}};
    ProviderContainer scope({meetingMinuteRepositoryProvider.overrideWithValue(repository)},
                            &h.time);
    const MeetingMinuteDateRange range{QDate(2026, 3, 2), QDate(2026, 3, 8)};
    // The second subscription passes a copy of the range, so sharing depends on keys being
    // compared by value.
    auto byDay = scope.listen(meetingMinuteRangeByDayProvider(range), [] {});
    auto again = scope.listen(meetingMinuteRangeProvider(MeetingMinuteDateRange{range}), [] {});
    ASSERT_TRUE(
        spinUntil([&] { return scope.read(meetingMinuteRangeByDayProvider(range)).hasValue(); }));
    EXPECT_EQ(groupedText(scope.read(meetingMinuteRangeByDayProvider(range)).value()).size(), 2);
    const QList<MeetingMinute> minutes =
        scope.read(meetingMinuteRangeProvider(range)).state().value();
    ASSERT_EQ(minutes.size(), 2);
    EXPECT_EQ(minutes[0].id, "early");
    EXPECT_EQ(pageRequests(1), 1) << "one fetch for both readers";

    pages.erase(1);
    // Only the range itself is invalidated; the by-day provider has to pass on the failure of the
    // reload, as page 1 no longer has an answer.
    scope.invalidate(meetingMinuteRangeProvider(range));
    ASSERT_TRUE(
        spinUntil([&] { return scope.read(meetingMinuteRangeByDayProvider(range)).hasError(); }));
    EXPECT_EQ(scope.read(meetingMinuteRangeByDayProvider(range)).error().message,
              "Failed to load meeting minutes");
    scope.dispose();
}

TEST_F(MeetingMinuteCalendarRangeTest, SelectingADayReloadsTheListForThatDay) {
    start();
    container->read(meetingMinuteCalendarProvider).selectDay(QDate(2026, 3, 9));
    // The first request came from start, so the second is the reload caused by the chosen day.
    // Waiting for loading to end as well keeps the test from finishing in the middle of it.
    ASSERT_TRUE(spinUntil([&] { return pageRequests(1) == 2 && !state().isLoading; }));
    EXPECT_EQ(
        h.backend.requestsTo("/meeting-minutes", "GET").last().query.queryItemValue("start_date"),
        "2026-03-09");
}

} // namespace
