/*
 * Listens on the user's private channel and turns two of its events into payloads for a sink.
 * start() subscribes with the map from handlers(); a NotificationCreated object is passed on once
 * unwrapped, while a ConversationModified one must first get through messagePushPayload. The
 * provider creates the source, stamps it with the current time and starts it. A std::shared_ptr
 * has to own the object before start() is called, because the handlers reach it through a weak
 * pointer.
 */
#include "core/push/local_push_source.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/push/local_push_payload.h"
#include "core/push/local_push_relay.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/auth/presentation/session_notifier.h"
#include "features/auth/presentation/session_providers.h"

#include "framework/async/time_source.h"
#include "framework/state/provider_container.h"

#include <exception>

LocalPushSource::LocalPushSource(QString userId, QDateTime startedAt, Sink sink)
    : userId_(std::move(userId)), startedAt_(std::move(startedAt)),
      sink_(sink ? std::move(sink) : Sink(&LocalPushRelay::forward)) {
}

LocalPushSource::~LocalPushSource() = default;

ReverbHandlerMap LocalPushSource::handlers() {
    // Handlers that held a strong pointer would keep the source alive as long as the subscription.
    // With a weak one, an event arriving after the source is gone does nothing.
    const std::weak_ptr<LocalPushSource> weak = weak_from_this();
    return {
        {QStringLiteral("NotificationCreated"),
         [weak](const QJsonValue& data) {
             if (const auto self = weak.lock()) {
                 self->onNotificationCreated(data);
             }
         }},
        {QStringLiteral("ConversationModified"),
         [weak](const QJsonValue& data) {
             if (const auto self = weak.lock()) {
                 self->onConversationModified(data);
             }
         }},
    };
}

QCoro::Task<void> LocalPushSource::start(std::shared_ptr<ReverbService> service) {
    // A signed-out session has no private channel to listen on, so this ends without a log line.
    if (userId_.isEmpty() || !service) {
        co_return;
    }
    const QString channel = SocketChannels::privateUser(userId_);
    const ReverbHandlerMap handlers = this->handlers();
    std::exception_ptr failure;
    try {
        // The callback subscribes and returns the matching teardown, which carries its own copy of
        // the subscription to dispose of later.
        QCoro::Task<bool> acquiring = slot_.acquire(
            [service, channel, handlers]() -> QCoro::Task<ChannelSubscriptionSlot::Teardown> {
                QCoro::Task<ReverbChannelSubscription> subscribing =
                    service->subscribeWithAutoReconnect(channel, handlers);
                const ReverbChannelSubscription subscription = co_await subscribing;
                co_return [subscription] { subscription.dispose(); };
            });
        co_await acquiring;
    } catch (...) {
        // A failed subscription ends here and does not reach the caller; the source stays, but
        // receives no events from this attempt.
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<LocalPushSource>(QStringLiteral("not listening: ") + exceptionText(failure));
    }
}

std::optional<QJsonObject> LocalPushSource::notificationPayload(const QJsonValue& data) {
    if (!data.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = data.toObject();
    // The order matters: "notification" wins over "data", and one level is unwrapped. An event
    // like {"data": "x"} has no inner object and is returned whole.
    for (const char* key : {"notification", "data"}) {
        const QJsonValue inner = object.value(QLatin1String(key));
        if (inner.isObject()) {
            return inner.toObject();
        }
    }
    return object;
}

void LocalPushSource::onNotificationCreated(const QJsonValue& data) const {
    if (const std::optional<QJsonObject> payload = notificationPayload(data)) {
        sink_(*payload);
    }
}

void LocalPushSource::onConversationModified(const QJsonValue& data) const {
    if (!data.isObject()) {
        return;
    }
    // The session's user is the viewer and startedAt_ the cut-off: for a source started at 10:00,
    // renaming a conversation whose latest message is from 9:59 yields nothing.
    if (const std::optional<QJsonObject> payload =
            messagePushPayload(data.toObject(), userId_, startedAt_)) {
        sink_(*payload);
    }
}

const Provider<std::shared_ptr<LocalPushSource>> localPushSourceProvider(
    [](Ref& ref) -> std::shared_ptr<LocalPushSource> {
        const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
        const QString userId = ref.read(sessionProvider).state().userId();
        auto source = std::make_shared<LocalPushSource>(userId, ref.container().timeSource().now());
        // Called after make_shared has finished, since weak_from_this() needs an owner. The task
        // is not awaited, so the source may be returned before it is subscribed.
        QCoro::Task<void> starting = source->start(service);
        Q_UNUSED(starting);
        return source;
    },
    {.name = "localPushSource"});
