#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class EventCalendarRepository;

struct EventDeleteState {
    std::optional<QString> error;

    bool operator==(const EventDeleteState&) const = default;
};

// What cancelSeries tells the page.
struct CancelSeriesOutcome {
    std::optional<QString> error;
    bool success = false;

    bool operator==(const CancelSeriesOutcome&) const = default;
};

// Cancels a series. The list is left alone: the server's cancellation event refreshes it.
class EventDeleteNotifier : public Notifier<EventDeleteState> {
public:
    static constexpr char logName[] = "EventDeleteNotifier";

    QCoro::Task<CancelSeriesOutcome> cancelSeries(QString eventId);

protected:
    EventDeleteState build(Ref& ref) override;

private:
    std::shared_ptr<EventCalendarRepository> repository_;
};
