#pragma once

#include "core/socket/channel_subscription_slot.h"
#include "core/socket/reverb_stream_subscription.h"
#include "features/event_calendar/domain/entities/event_calendar.h"
#include "features/event_calendar/domain/entities/event_calendar_enums.h"
#include "features/event_calendar/presentation/providers/event_calendar_ui_model.h"
#include "framework/state/notifier.h"
#include "utils/common/request_sequence.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QTimeZone>

#include <memory>
#include <optional>

class EventCalendarRepository;
class ReverbService;

// The events of the shown range, in the server's order, and the message of the last failed
// fetch (the events stay as they were).
struct EventListState {
    QList<EventCalendarUiModel> events;
    std::optional<QString> error;

    // `events` is kept when not given; `error` always takes the given value.
    EventListState copyWith(std::optional<QList<EventCalendarUiModel>> nextEvents = std::nullopt,
                            std::optional<QString> nextError = std::nullopt) const;

    bool operator==(const EventListState&) const = default;
};

// Loads a date range and keeps it fresh. The list never patches itself: every change the
// server announces on the user's channel, and every reconnection, refetches the last range.
// Fetches overlap freely, but only the newest one publishes: paging months quickly must not
// leave an older month's events on the grid.
class EventListNotifier : public Notifier<EventListState> {
public:
    static constexpr char logName[] = "EventListNotifier";

    // Completes when the state is set (or the reply was dropped).
    QCoro::Task<void> fetchEvents(QString from, QString to);
    // Completes when the channel subscription is in place; a failed subscription raises and
    // leaves nothing held, so a second call tries afresh.
    QCoro::Task<void> subscribeToSocket(std::shared_ptr<ReverbService> socket, QString userId);
    void unsubscribeFromSocket();
    // Fetches the remembered range again without waiting; nothing before the first fetch.
    void refreshLastRange();

    // Times in `localZone`: the system's zone, looked up once for a whole reply.
    static EventCalendarUiModel toUiModel(const EventCalendar& event, const QTimeZone& localZone);
    static QList<EventCalendarUiModel> toUiModels(const QList<EventCalendar>& events);

protected:
    EventListState build(Ref& ref) override;

private:
    void onCalendarEvent(const char* event);

    std::shared_ptr<EventCalendarRepository> repository_;
    std::unique_ptr<ChannelSubscriptionSlot> channelSubscription_ =
        std::make_unique<ChannelSubscriptionSlot>();
    ReverbStreamSubscription reconnectSubscription_;
    std::optional<QString> lastFrom_;
    std::optional<QString> lastTo_;
    std::optional<CalendarEventStatus> lastStatus_;
    RequestSequence fetches_;
};
