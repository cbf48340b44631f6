#pragma once

#include "features/event_calendar/domain/entities/event_calendar_detail.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class EventCalendarRepository;

struct EventDetailFetcherState {
    bool isLoading = false;
    std::optional<QString> error;

    // `isLoading` is kept when not given; `error` always takes the given value.
    EventDetailFetcherState copyWith(std::optional<bool> nextIsLoading = std::nullopt,
                                     std::optional<QString> nextError = std::nullopt) const;

    bool operator==(const EventDetailFetcherState&) const = default;
};

struct EventDetailFetchOutcome {
    std::optional<EventCalendarDetail> detail;
    std::optional<QString> error;

    bool operator==(const EventDetailFetchOutcome&) const = default;
};

// Loads one event in full for the pop-up's actions. A second call while one loads is not
// refused: callers look at isLoading first.
class EventDetailFetcherNotifier : public Notifier<EventDetailFetcherState> {
public:
    static constexpr char logName[] = "EventDetailFetcherNotifier";

    QCoro::Task<EventDetailFetchOutcome> fetch(QString eventId);

protected:
    EventDetailFetcherState build(Ref& ref) override;

private:
    std::shared_ptr<EventCalendarRepository> repository_;
};
