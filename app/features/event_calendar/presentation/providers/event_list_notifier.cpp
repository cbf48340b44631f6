/*
 * Loads a date range of events into the state and reloads it when the user's socket channel or a
 * reconnection suggests it is stale. fetchEvents() remembers its range; the socket handlers only
 * lead to refreshLastRange(), which runs fetchEvents() again with it. Each fetch takes a
 * generation number so that late replies can be told apart. Callbacks and code after a wait check
 * a lifetime token before touching the notifier, and disposal gives up both subscriptions.
 */
#include "features/event_calendar/presentation/providers/event_list_notifier.h"

#include "core/logging/dev_log.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/event_calendar/domain/repositories/event_calendar_repository.h"
#include "features/event_calendar/presentation/providers/event_calendar_providers.h"
#include "shared/theme/app_colors.h"

namespace {

// The colour of an event without a readable code of its own.
constexpr QRgb kFallbackEventColor = 0xFF2437E0;

constexpr DevLogger kListLog = devLoggerOf<EventListNotifier>();

} // namespace

EventListState EventListState::copyWith(std::optional<QList<EventCalendarUiModel>> nextEvents,
                                        std::optional<QString> nextError) const {
    EventListState next;
    next.events = nextEvents ? std::move(*nextEvents) : events;
    next.error = std::move(nextError);
    return next;
}

EventListState EventListNotifier::build(Ref& ref) {
    repository_ = ref.read(eventCalendarRepositoryProvider);
    // Ties the socket to the notifier's life: even when nobody unsubscribes, disposal releases the
    // channel and the reconnect listener.
    ref.onDispose([this] { unsubscribeFromSocket(); });
    return {};
}

EventCalendarUiModel EventListNotifier::toUiModel(const EventCalendar& event,
                                                  const QTimeZone& localZone) {
    EventCalendarUiModel model;
    model.id = event.id;
    model.title = event.title;
    model.start = event.startsAt.toTimeZone(localZone);
    model.end = event.endsAt.toTimeZone(localZone);
    model.color = AppColors::parseHexColor(event.colorCode.value_or(QString()),
                                           QColor::fromRgba(kFallbackEventColor));
    model.isAllDay = event.isAllDay;
    model.location = event.location;
    model.description = event.description;
    model.type = event.type;
    model.myResponse = event.myResponse;
    model.isOrganizer = event.isOrganizer;
    return model;
}

QList<EventCalendarUiModel> EventListNotifier::toUiModels(const QList<EventCalendar>& events) {
    // One zone for the whole reply: asking the system for each time is most of the cost.
    const QTimeZone localZone = QTimeZone::systemTimeZone();
    QList<EventCalendarUiModel> models;
    models.reserve(events.size());
    for (const EventCalendar& event : events) {
        models.append(toUiModel(event, localZone));
    }
    return models;
}

QCoro::Task<void> EventListNotifier::fetchEvents(QString from, QString to) {
    // Remembered before the wait, so a socket event that arrives during the fetch already
    // refetches this range and not the one before.
    lastFrom_ = from;
    lastTo_ = to;
    lastStatus_ = CalendarEventStatus::scheduled;
    const int generation = fetches_.start();
    // With no arguments copyWith keeps the events and drops the error: the old events stay up
    // while the new range loads.
    setState(state().copyWith());
    const LifetimeToken alive = guard();
    const std::shared_ptr<EventCalendarRepository> repository = repository_;
    QCoro::Task<Result<QList<EventCalendar>>> fetching =
        repository->getEvents(from, CalendarEventStatus::scheduled, to);
    const Result<QList<EventCalendar>> result = co_await fetching;
    // Must come before the generation check: fetches_ and the state belong to the notifier, which
    // may be gone after the wait.
    if (!alive) {
        co_return;
    }
    // Going from May to June starts a second fetch; if May's reply comes last, its generation is
    // no longer the latest and June's events stay.
    if (!fetches_.isLatest(generation)) {
        // A newer fetch owns the state now, its error too.
        kListLog(QStringLiteral("Dropped the reply of an older fetch (%1 to %2)").arg(from, to));
        co_return;
    }
    if (const auto* success = result.success()) {
        QList<EventCalendarUiModel> events = toUiModels(success->data);
        // Counted before the list is moved into the state; afterwards its size says nothing.
        const qsizetype count = events.size();
        setState(state().copyWith(std::move(events)));
        kListLog(QStringLiteral("Events fetched: %1").arg(count));
        co_return;
    }
    const QString message = result.error().value_or(QString());
    // The empty first argument keeps the events of the last good fetch beside the new message.
    setState(state().copyWith(std::nullopt, message));
    kListLog(QStringLiteral("Fetch events error: ") + message);
}

void EventListNotifier::refreshLastRange() {
    if (!lastFrom_ || !lastTo_ || !lastStatus_) {
        return;
    }
    // The range is passed by value, so fetchEvents() can assign the same members without
    // disturbing its own arguments.
    QCoro::Task<void> refetching = fetchEvents(*lastFrom_, *lastTo_);
    // Runs on by itself; it checks its own lifetime.
    Q_UNUSED(refetching);
}

void EventListNotifier::onCalendarEvent(const char* event) {
    kListLog(QString::fromLatin1(event) + QStringLiteral(" received — refreshing range"));
    refreshLastRange();
}

QCoro::Task<void> EventListNotifier::subscribeToSocket(std::shared_ptr<ReverbService> socket,
                                                       QString userId) {
    // Checked before the wait below, so the page's one call at start-up stays the only one.
    if (channelSubscription_->isHeld() || channelSubscription_->isOpening()) {
        kListLog(QStringLiteral("Already subscribed, skipping"));
        co_return;
    }
    // Nothing has been acquired at this point, so a later call with a real id can still subscribe.
    if (userId.isEmpty()) {
        kListLog(QStringLiteral("subscribeToSocket called with empty userId — skipping"));
        co_return;
    }
    const QString channel = SocketChannels::privateUser(userId);
    const LifetimeToken alive = guard();
    // The payloads say nothing the refetch would not: they are never read.
    const auto refreshOn = [this, alive](const char* event) {
        // The token is checked before `this` is used, as the handler may run after the notifier is
        // gone. `event` is a bare pointer kept for later: pass only string literals or text that
        // lives as long.
        return ReverbEventHandler([this, alive, event](const QJsonValue&) {
            if (alive) {
                onCalendarEvent(event);
            }
        });
    };
    const ReverbHandlerMap handlers{
        {QStringLiteral("NewEventCalendar"), refreshOn("NewEventCalendar")},
        {QStringLiteral("CalendarEventCancelled"), refreshOn("CalendarEventCancelled")},
        {QStringLiteral("CalendarSeriesCancelled"), refreshOn("CalendarSeriesCancelled")},
        {QStringLiteral("CalendarEventUpdated"), refreshOn("CalendarEventUpdated")},
    };
    // Opening hands back its own undo, a teardown that disposes exactly this subscription. The
    // captures live in the closure and not in the coroutine frame, so the closure has to last
    // until the coroutine ends.
    ChannelSubscriptionSlot::OpenStep open =
        [socket, channel, handlers]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
        QCoro::Task<ReverbChannelSubscription> subscribing =
            socket->subscribeWithAutoReconnect(channel, handlers);
        const ReverbChannelSubscription subscription = co_await subscribing;
        co_return ChannelSubscriptionSlot::Teardown([subscription] { subscription.dispose(); });
    };
    QCoro::Task<bool> acquiring = channelSubscription_->acquire(std::move(open));
    const bool held = co_await acquiring;
    // The reconnect listener is added only when the channel is held and the notifier still lives;
    // the member assigned below may otherwise no longer exist.
    if (!held || !alive) {
        co_return;
    }
    // Changes announced while the socket was down reach no handler; reloading the range after a
    // reconnection makes up for them.
    reconnectSubscription_ = listenSocketReconnect(*socket, [this, alive] {
        if (alive) {
            refreshLastRange();
        }
    });
    kListLog(QStringLiteral("Subscribed to ") + channel);
}

void EventListNotifier::unsubscribeFromSocket() {
    // Disposal comes through here too, even if subscribeToSocket() never ran, so both calls have
    // to accept that there is nothing to end.
    reconnectSubscription_.cancel();
    channelSubscription_->release();
    kListLog(QStringLiteral("Unsubscribed from event calendar channel"));
}
