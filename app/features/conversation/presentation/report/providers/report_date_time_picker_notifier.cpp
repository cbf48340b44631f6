/*
 * Holds the choices of a date and time picker: a day, an optional time, the month on view and an
 * optional lower limit. The picked day and the visible month are separate, so browsing months does
 * not change the choice. The public month and year methods all go through show(), which checks the
 * year range and stores the first of the month.
 */
#include "features/conversation/presentation/report/providers/report_date_time_picker_notifier.h"

size_t qHash(const ReportDateTimePickerArgs& args, size_t seed) {
    // Hashing has_value() too keeps an absent moment apart from a present one whose hash is 0.
    return qHashMulti(seed, args.initial.has_value(), args.initial ? qHash(*args.initial) : 0,
                      args.min.has_value(), args.min ? qHash(*args.min) : 0);
}

std::optional<ReportMoment> ReportDateTimePickerState::moment() const {
    if (!date) {
        return std::nullopt;
    }
    return ReportMoment{*date, time};
}

bool ReportDateTimePickerState::canConfirm() const {
    const std::optional<ReportMoment> picked = moment();
    if (!picked) {
        return false;
    }
    // Checked again here because pickTime() does not test the limit.
    return !min || !picked->isBefore(*min);
}

bool ReportDateTimePickerState::isDayEnabled(const QDate& day) const {
    // Tests the day without a time, since one may still be picked; canConfirm() judges the full
    // moment.
    return !min || !ReportMoment{day, std::nullopt}.isBefore(*min);
}

ReportDateTimePickerState ReportDateTimePickerNotifier::build(Ref&) {
    // The view opens at the initial moment, else the minimum, else today. An initial 15 March
    // shows the month starting 1 March.
    const QDate anchor = args_.initial ? args_.initial->date
                         : args_.min   ? args_.min->date
                                       : QDate::currentDate();
    ReportDateTimePickerState first;
    first.visibleMonth = QDate(anchor.year(), anchor.month(), 1);
    if (args_.initial) {
        first.date = args_.initial->date;
        first.time = args_.initial->time;
    }
    first.min = args_.min;
    return first;
}

void ReportDateTimePickerNotifier::pickDate(const QDate& day) {
    if (!day.isValid() || !state().isDayEnabled(day)) {
        return;
    }
    ReportDateTimePickerState next = state();
    next.date = day;
    setState(std::move(next));
}

const ReportDateTimePickerState& ReportDateTimePickerNotifier::pickTime(const QTime& time) {
    ReportDateTimePickerState next = state();
    // Drops seconds and milliseconds: 14:05:37 is stored as 14:05:00.
    next.time = QTime(time.hour(), time.minute());
    setState(std::move(next));
    return state();
}

void ReportDateTimePickerNotifier::showMonth(int month) {
    if (month < 1 || month > 12) {
        return;
    }
    show(QDate(state().visibleMonth.year(), month, 1));
}

void ReportDateTimePickerNotifier::showYear(int year) {
    show(QDate(year, state().visibleMonth.month(), 1));
}

void ReportDateTimePickerNotifier::showMonthOffset(int months) {
    // Crosses years as needed: one month after December is January of the next year.
    show(state().visibleMonth.addMonths(months));
}

void ReportDateTimePickerNotifier::show(const QDate& day) {
    // A target outside the range leaves the current month on view instead of moving to the nearest
    // allowed one.
    if (!day.isValid() || day.year() < ReportDateTimePickerState::kFirstYear ||
        day.year() > ReportDateTimePickerState::kLastYear) {
        return;
    }
    ReportDateTimePickerState next = state();
    next.visibleMonth = QDate(day.year(), day.month(), 1);
    setState(std::move(next));
}

const NotifierProviderFamily<ReportDateTimePickerNotifier, ReportDateTimePickerArgs>
    reportDateTimePickerProvider({.name = "reportDateTimePicker", .autoDispose = true});
