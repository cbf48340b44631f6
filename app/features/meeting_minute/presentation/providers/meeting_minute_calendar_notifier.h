#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_family.h"

#include <QDate>
#include <QDateTime>
#include <QList>

enum class MeetingMinuteCalendarView { day, week, month };

// A span of local days, both ends included. Compared by value, so every view of one range
// shares one fetch.
struct MeetingMinuteDateRange {
    QDate start;
    QDate end;

    bool operator==(const MeetingMinuteDateRange&) const = default;
};
size_t qHash(const MeetingMinuteDateRange& range, size_t seed = 0);

// Days are calendar dates (QDate): a local midnight does not exist on some daylight-saving
// days, so times are turned into days only at the edges (dateOnly).
struct MeetingMinuteCalendarState {
    QDate selectedDate;
    // The first day of the month the mini calendar shows.
    QDate visibleMonth;
    MeetingMinuteCalendarView view = MeetingMinuteCalendarView::day;

    // The Monday of the selected week, whatever the locale.
    QDate weekStart() const;
    QDate weekEnd() const { return weekStart().addDays(6); }
    // Day: the selected day; week: Monday to Sunday; month: the selected date's month (not
    // the mini calendar's).
    MeetingMinuteDateRange visibleRange() const;
};

// The local calendar day of a time.
QDate dateOnly(const QDateTime& time);

// The selected day, the mini calendar's month and the view. Every change replaces the state.
class MeetingMinuteCalendarNotifier : public Notifier<MeetingMinuteCalendarState> {
public:
    // Selects the local day of `time` and shows its month.
    void selectDate(const QDateTime& time);
    void selectDay(QDate day);
    void showNextMonth();
    void showPreviousMonth();
    void setView(MeetingMinuteCalendarView view);

protected:
    MeetingMinuteCalendarState build(Ref& ref) override;
};

extern const NotifierProvider<MeetingMinuteCalendarNotifier> meetingMinuteCalendarProvider;
// The selected day alone, so that paging the mini calendar rebuilds none of its readers.
extern const Provider<QDate> meetingMinuteSelectedDayProvider;
// The view alone: the page swaps its active view on it.
extern const Provider<MeetingMinuteCalendarView> meetingMinuteCalendarViewProvider;

// One local day and its minutes.
struct MeetingMinuteDay {
    QDate day;
    QList<MeetingMinute> minutes;

    bool operator==(const MeetingMinuteDay&) const = default;
};
using MeetingMinuteDays = QList<MeetingMinuteDay>;

// Days in first-seen order, each minute under the local day it starts on.
MeetingMinuteDays groupMinutesByDay(const QList<MeetingMinute>& minutes);

// The range's minutes by local day; loading and errors pass through.
extern const ProviderFamily<AsyncValue<MeetingMinuteDays>, MeetingMinuteDateRange>
    meetingMinuteRangeByDayProvider;
