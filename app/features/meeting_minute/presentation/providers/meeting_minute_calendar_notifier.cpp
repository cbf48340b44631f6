/*
 * Keeps the calendar's selected day, shown month and view, and groups fetched minutes by local
 * day. The notifier copies its state, changes the copy and sets it, and the small providers each
 * pass on one field of it. The range provider watches the fetch for a span of days and runs
 * groupMinutesByDay on its value, carrying the fetch's loading or error status along. Times become
 * days through dateOnly, so both sides agree on what a local day is.
 */
#include "features/meeting_minute/presentation/providers/meeting_minute_calendar_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_range_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/meeting_minute/domain/repositories/meeting_minute_repository.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "framework/async/time_source.h"

#include <QHash>

#include <algorithm>

size_t qHash(const MeetingMinuteDateRange& range, size_t seed) {
    return qHashMulti(seed, range.start.toJulianDay(), range.end.toJulianDay());
}

QDate dateOnly(const QDateTime& time) {
    return time.toLocalTime().date();
}

QDate MeetingMinuteCalendarState::weekStart() const {
    // dayOfWeek: 1 = Monday … 7 = Sunday.
    return selectedDate.addDays(1 - selectedDate.dayOfWeek());
}

MeetingMinuteDateRange MeetingMinuteCalendarState::visibleRange() const {
    switch (view) {
    case MeetingMinuteCalendarView::week:
        return {weekStart(), weekEnd()};
    case MeetingMinuteCalendarView::month: {
        const QDate first(selectedDate.year(), selectedDate.month(), 1);
        // The last day is found by stepping to the first of the next month and one day back: from
        // 1 February to 1 March to 28 or 29 February.
        return {first, first.addMonths(1).addDays(-1)};
    }
    case MeetingMinuteCalendarView::day:
        break;
    }
    return {selectedDate, selectedDate};
}

MeetingMinuteCalendarState MeetingMinuteCalendarNotifier::build(Ref& ref) {
    // The time comes from the container's time source and is read once per build, so the selection
    // does not move on by itself at midnight.
    const QDate today = dateOnly(ref.timeSource().now());
    return {today, QDate(today.year(), today.month(), 1), MeetingMinuteCalendarView::day};
}

void MeetingMinuteCalendarNotifier::selectDate(const QDateTime& time) {
    selectDay(dateOnly(time));
}

void MeetingMinuteCalendarNotifier::selectDay(QDate day) {
    MeetingMinuteCalendarState next = state();
    next.selectedDate = day;
    next.visibleMonth = QDate(day.year(), day.month(), 1);
    setState(next);
}

void MeetingMinuteCalendarNotifier::showNextMonth() {
    MeetingMinuteCalendarState next = state();
    // Only the shown month moves; the selected day and visibleRange stay. Since the date is a
    // first of the month, addMonths never has to shorten it to fit.
    next.visibleMonth = next.visibleMonth.addMonths(1);
    setState(next);
}

void MeetingMinuteCalendarNotifier::showPreviousMonth() {
    MeetingMinuteCalendarState next = state();
    next.visibleMonth = next.visibleMonth.addMonths(-1);
    setState(next);
}

void MeetingMinuteCalendarNotifier::setView(MeetingMinuteCalendarView view) {
    MeetingMinuteCalendarState next = state();
    next.view = view;
    setState(next);
}

const NotifierProvider<MeetingMinuteCalendarNotifier>
    meetingMinuteCalendarProvider({.name = "meetingMinuteCalendar", .autoDispose = true});

const Provider<QDate> meetingMinuteSelectedDayProvider(
    [](Ref& ref) { return ref.watch(meetingMinuteCalendarProvider).state().selectedDate; },
    {.name = "meetingMinuteSelectedDay", .autoDispose = true});

const Provider<MeetingMinuteCalendarView> meetingMinuteCalendarViewProvider(
    [](Ref& ref) { return ref.watch(meetingMinuteCalendarProvider).state().view; },
    {.name = "meetingMinuteCalendarView", .autoDispose = true});

MeetingMinuteDays groupMinutesByDay(const QList<MeetingMinute>& minutes) {
    MeetingMinuteDays days;
    QHash<QDate, qsizetype> indexOfDay;
    // The local day's bounds as instants, so that a sorted month converts one time per day
    // rather than per minute; startOfDay() also copes with a day whose midnight is skipped.
    qint64 dayStartMs = 0;
    qint64 nextDayStartMs = 0;
    qsizetype dayIndex = -1;
    for (const MeetingMinute& minute : minutes) {
        const qint64 at = minute.meetingAt.toMSecsSinceEpoch();
        // True for the first minute and for one outside the current day. For Monday, Tuesday,
        // Monday the third minute gets here again and finds index 0 in the hash, so unsorted input
        // still gives one entry per day.
        if (dayIndex < 0 || at < dayStartMs || at >= nextDayStartMs) {
            const QDate day = dateOnly(minute.meetingAt);
            auto found = indexOfDay.constFind(day);
            if (found == indexOfDay.constEnd()) {
                // The size before the append is the index the new day is about to get, so the
                // insert must come first.
                found = indexOfDay.insert(day, days.size());
                days.append(MeetingMinuteDay{day, {}});
            }
            dayIndex = *found;
            dayStartMs = day.startOfDay().toMSecsSinceEpoch();
            // The end is the next day's own start, not 24 hours later, because a day with a clock
            // change can last 23 or 25 hours.
            nextDayStartMs = day.addDays(1).startOfDay().toMSecsSinceEpoch();
        }
        days[dayIndex].minutes.append(minute);
    }
    return days;
}

const ProviderFamily<AsyncValue<MeetingMinuteDays>, MeetingMinuteDateRange>
    meetingMinuteRangeByDayProvider(
        [](Ref& ref, const MeetingMinuteDateRange& range) {
            const AsyncValue<QList<MeetingMinute>>& minutes =
                ref.watch(meetingMinuteRangeProvider(range)).state();
            // The value is set first, so toLoading and toError start from the grouped days.
            // Loading is tested before the error, so a retry after a failure counts as loading.
            AsyncValue<MeetingMinuteDays> grouped;
            if (minutes.hasValue()) {
                grouped = AsyncValue<MeetingMinuteDays>::data(groupMinutesByDay(minutes.value()));
            }
            if (minutes.isLoading()) {
                return grouped.toLoading();
            }
            if (minutes.hasError()) {
                return grouped.toError(minutes.error().message, minutes.error().exception);
            }
            return grouped;
        },
        {.name = "meetingMinuteRangeByDay", .autoDispose = true});
