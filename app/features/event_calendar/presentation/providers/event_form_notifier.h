#pragma once

#include "features/event_calendar/domain/entities/event_calendar_payload.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class EventCalendarRepository;
struct CreateEventDraftState;

// Whether a create or update runs, and the message of the last one that failed.
struct EventFormState {
    bool isLoading = false;
    std::optional<QString> error;

    // An error not given is cleared.
    EventFormState copyWith(std::optional<bool> nextIsLoading = std::nullopt,
                            std::optional<QString> nextError = std::nullopt) const;

    bool operator==(const EventFormState&) const = default;
};

// What a finished draft hands to the save: its texts, its start and end as local date-times,
// the colour text, the kind, the guests' ids, the one reminder and the rule. The time zone and
// visibility are the fixed ones.
EventCalendarPayload eventPayloadOf(const CreateEventDraftState& draft);

// Creates or updates an event from a finished draft. The calendar follows through the
// server's socket events; nothing here touches the list.
class EventFormNotifier : public Notifier<EventFormState> {
public:
    static constexpr char logName[] = "EventFormNotifier";

    // True on success; a failure leaves its message in the state.
    QCoro::Task<bool> createEvent(EventCalendarPayload values);
    QCoro::Task<bool> updateEvent(QString eventId, EventCalendarPayload values);

protected:
    EventFormState build(Ref& ref) override;

private:
    QCoro::Task<bool> save(std::optional<QString> eventId, EventCalendarPayload values);

    std::shared_ptr<EventCalendarRepository> repository_;
};
