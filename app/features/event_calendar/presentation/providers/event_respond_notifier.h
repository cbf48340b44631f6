#pragma once

#include "framework/state/notifier.h"
#include "shared/enums/event_rsvp_response.h"

#include <QCoroTask>
#include <QHash>
#include <QString>

#include <memory>
#include <optional>

class EventCalendarRepository;

// The replies chosen since sign-in (they win over the list row's), the event whose reply is
// on its way and the message of the last refused one.
struct EventRespondState {
    QHash<QString, EventRsvpResponse> responses;
    std::optional<QString> inFlightEventId;
    std::optional<QString> error;

    // The clear flags win over a given value.
    EventRespondState copyWith(std::optional<QHash<QString, EventRsvpResponse>> nextResponses = {},
                               std::optional<QString> nextInFlightEventId = {},
                               std::optional<QString> nextError = {}, bool clearError = false,
                               bool clearInFlight = false) const;

    bool operator==(const EventRespondState&) const = default;
};

// Sends replies one at a time across all events: the choice shows at once and goes back to
// the previous one when the server refuses it.
class EventRespondNotifier : public Notifier<EventRespondState> {
public:
    static constexpr char logName[] = "EventRespondNotifier";

    // Ignored while any reply is in flight.
    QCoro::Task<void> respond(QString eventId, EventRsvpResponse response);
    EventRespondState clearError();

protected:
    EventRespondState build(Ref& ref) override;

private:
    std::shared_ptr<EventCalendarRepository> repository_;
};
