/*
 * Holds the calendar page's position and moves it by publishing whole new states. Each method
 * copies the current state, changes its part and hands the copy to setState; goToToday alone
 * starts over from the clock. Methods that change the selected day also close the pop-up, while
 * month and view changes leave it open.
 */
#include "features/event_calendar/presentation/providers/event_calendar_ui_notifier.h"

#include "framework/async/time_source.h"

// An unset argument means "keep", so this function cannot clear anything; that is why the pop-up
// has withPopup, where nullopt means "close".
EventCalendarUiState EventCalendarUiState::copyWith(std::optional<QDateTime> nextDisplayedMonth,
                                                    std::optional<bool> nextIsDayView) const {
    EventCalendarUiState next = *this;
    next.displayedMonth = nextDisplayedMonth.value_or(displayedMonth);
    next.isDayView = nextIsDayView.value_or(isDayView);
    return next;
}

EventCalendarUiState
EventCalendarUiState::withPopup(std::optional<EventCalendarUiModel> event) const {
    EventCalendarUiState next = *this;
    next.popupEvent = std::move(event);
    return next;
}

QDateTime EventCalendarUiState::firstOfMonth(const QDateTime& time) {
    // Converted to local time before the day is read, since the month can differ: 31 March 23:00
    // UTC is 1 April at UTC+2 and gives 1 April 00:00.
    const QDate day = time.toLocalTime().date();
    return QDateTime(QDate(day.year(), day.month(), 1), QTime(0, 0));
}

EventCalendarUiState EventCalendarUiState::initialAt(const QDateTime& now) {
    EventCalendarUiState state;
    state.selectedDate = now.toLocalTime();
    state.displayedMonth = firstOfMonth(now);
    state.isDayView = true;
    return state;
}

EventCalendarUiState EventCalendarUiNotifier::build(Ref& ref) {
    return EventCalendarUiState::initialAt(ref.timeSource().now());
}

void EventCalendarUiNotifier::setDisplayedMonth(const QDateTime& month) {
    const QDate shown = state().displayedMonth.date();
    const QDate asked = month.toLocalTime().date();
    // Any day of the shown month counts as no change: with 1 May shown, 20 May returns here.
    if (asked.year() == shown.year() && asked.month() == shown.month()) {
        return;
    }
    setState(state().copyWith(month));
}

void EventCalendarUiNotifier::navigateToNextMonth() {
    // setDisplayedMonth may have stored a later day, so the month is first brought back to its
    // first day: from 20 May this gives 1 June, not 20 June.
    setState(
        state().copyWith(EventCalendarUiState::firstOfMonth(state().displayedMonth).addMonths(1)));
}

void EventCalendarUiNotifier::navigateToPreviousMonth() {
    setState(
        state().copyWith(EventCalendarUiState::firstOfMonth(state().displayedMonth).addMonths(-1)));
}

void EventCalendarUiNotifier::goToToday() {
    // Replaces the whole state, so a week panel turns back into the day panel and an open pop-up
    // closes.
    setState(EventCalendarUiState::initialAt(ref().timeSource().now()));
}

void EventCalendarUiNotifier::goTo(const QDateTime& date) {
    EventCalendarUiState next = state().copyWith(EventCalendarUiState::firstOfMonth(date));
    // copyWith has no argument for the selected date, so it is set on the copy; the day or week
    // choice is kept.
    next.selectedDate = date;
    setState(next.withPopup(std::nullopt));
}

void EventCalendarUiNotifier::selectDate(const QDateTime& date) {
    EventCalendarUiState next = state().withPopup(std::nullopt);
    // The shown month stays as it is even when `date` lies outside it.
    next.selectedDate = date;
    setState(std::move(next));
}

void EventCalendarUiNotifier::toggleView(bool isDayView) {
    setState(state().copyWith(std::nullopt, isDayView));
}

void EventCalendarUiNotifier::showPopup(const EventCalendarUiModel& event) {
    setState(state().withPopup(event));
}

void EventCalendarUiNotifier::closePopup() {
    setState(state().withPopup(std::nullopt));
}
