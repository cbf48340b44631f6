#pragma once

#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "framework/state/notifier.h"

#include <QDateTime>

#include <optional>

// Where the calendar page stands: the selected day (with its time of day), the shown month
// (local midnight of its first day), whether the side panel shows a day or a week, and the
// event open in the desktop pop-up.
struct EventCalendarUiState {
    QDateTime selectedDate;
    QDateTime displayedMonth;
    bool isDayView = true;
    std::optional<EventCalendarUiModel> popupEvent;

    // Keeps the selected date and the pop-up.
    EventCalendarUiState copyWith(std::optional<QDateTime> nextDisplayedMonth = std::nullopt,
                                  std::optional<bool> nextIsDayView = std::nullopt) const;
    EventCalendarUiState withPopup(std::optional<EventCalendarUiModel> event) const;

    // Today selected, this month shown, the day panel, no pop-up.
    static EventCalendarUiState initialAt(const QDateTime& now);
    // Local midnight of the first day of `time`'s month.
    static QDateTime firstOfMonth(const QDateTime& time);

    bool operator==(const EventCalendarUiState&) const = default;
};

// The page's navigation. "Now" comes from the container's clock.
class EventCalendarUiNotifier : public Notifier<EventCalendarUiState> {
public:
    // Nothing is published when `month` lies in the shown month; otherwise it becomes the
    // shown month as given, the pop-up staying open.
    void setDisplayedMonth(const QDateTime& month);
    void navigateToNextMonth();
    void navigateToPreviousMonth();
    void goToToday();
    // Selects `date` and shows its month; the pop-up closes.
    void goTo(const QDateTime& date);
    // Selects `date` within the shown month; the pop-up closes.
    void selectDate(const QDateTime& date);
    void toggleView(bool isDayView);
    void showPopup(const EventCalendarUiModel& event);
    void closePopup();

protected:
    EventCalendarUiState build(Ref& ref) override;
};
