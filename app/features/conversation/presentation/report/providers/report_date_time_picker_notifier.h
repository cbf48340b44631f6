#pragma once

#include "features/conversation/presentation/report/utils/report_date_line.h"

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QDate>
#include <QTime>

#include <optional>

// The key of one open picker: the moment it opens on and the bound it keeps to.
struct ReportDateTimePickerArgs {
    std::optional<ReportMoment> initial;
    std::optional<ReportMoment> min;

    bool operator==(const ReportDateTimePickerArgs&) const = default;
};

size_t qHash(const ReportDateTimePickerArgs& args, size_t seed = 0);

struct ReportDateTimePickerState {
    // The first day of the month the calendar shows.
    QDate visibleMonth;
    std::optional<QDate> date;
    std::optional<QTime> time;
    std::optional<ReportMoment> min;

    static constexpr int kFirstYear = 1920;
    static constexpr int kLastYear = 2101;

    std::optional<ReportMoment> moment() const;
    bool canConfirm() const;
    // On or after the bound's calendar day.
    bool isDayEnabled(const QDate& day) const;

    bool operator==(const ReportDateTimePickerState&) const = default;
};

class ReportDateTimePickerNotifier : public Notifier<ReportDateTimePickerState> {
public:
    explicit ReportDateTimePickerNotifier(ReportDateTimePickerArgs args) : args_(std::move(args)) {}

    // Ignored for a day before the bound.
    void pickDate(const QDate& day);
    // Not checked against the bound: confirming is.
    const ReportDateTimePickerState& pickTime(const QTime& time);
    void nextMonth() { showMonthOffset(1); }
    void previousMonth() { showMonthOffset(-1); }
    void nextYear() { showMonthOffset(12); }
    void previousYear() { showMonthOffset(-12); }
    void showMonth(int month);
    void showYear(int year);

protected:
    ReportDateTimePickerState build(Ref& ref) override;

private:
    void showMonthOffset(int months);
    // Stays within the picker's years; any other month is refused.
    void show(const QDate& day);

    ReportDateTimePickerArgs args_;
};

extern const NotifierProviderFamily<ReportDateTimePickerNotifier, ReportDateTimePickerArgs>
    reportDateTimePickerProvider;
