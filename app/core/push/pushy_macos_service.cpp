/*
 * Talks to the host over two channels: a method call that registers the machine, and an event
 * stream of received pushes. Registration races the host's answer against a timer; whichever comes
 * first settles a shared record and resumes the waiting coroutine, and a late answer finds the
 * record settled and is dropped. Pushes arrive through one subscription, opened with the first
 * listener and passed on to the listeners in the order they were added.
 */
#include "core/push/pushy_macos_service.h"

#include "core/logging/dev_log.h"
#include "shared/app_messenger.h"

#include "framework/async/real_time_source.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/event_channel.h"
#include "framework/channels/event_subscription.h"
#include "framework/channels/method_channel.h"

#include <coroutine>
#include <stdexcept>

namespace {

const QString kPushyMacosLog = QStringLiteral("PushyService");
const QString kMethodChannel = QStringLiteral("com.velmora.pushy");
const QString kEventChannel = QStringLiteral("com.velmora.pushy_notifications");

// The host's answer or the time limit, whichever comes first.
struct InitRace {
    bool done = false;
    bool timedOut = false;
    MethodCallOutcome outcome;
    std::coroutine_handle<> waiter;
    TimeSource::TimerId timer = 0;

    // The handle is cleared before it is resumed, so it cannot be resumed twice. If the race is
    // settled before anyone waits, the flag alone is enough: the awaiter sees it and does not
    // suspend.
    void settle() {
        done = true;
        if (waiter) {
            std::exchange(waiter, {}).resume();
        }
    }
};

struct InitRaceAwaiter {
    std::shared_ptr<InitRace> race;
    bool await_ready() const noexcept { return race->done; }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const {}
};

} // namespace

PushyMacosService::PushyMacosService(BinaryMessenger* messenger, TimeSource* timeSource)
    : messenger_(messenger), useAppMessenger_(messenger == nullptr), timeSource_(timeSource) {
}

// Defined here because the header only forward-declares EventSubscription, and destroying the
// unique_ptr to it needs the complete type.
PushyMacosService::~PushyMacosService() = default;

// The choice was fixed in the constructor: a messenger that was passed in and has since been
// destroyed gives null here, not the app's messenger.
BinaryMessenger* PushyMacosService::messenger() const {
    return useAppMessenger_ ? appMessenger() : messenger_.data();
}

QCoro::Task<std::optional<QString>> PushyMacosService::initPushy(QString appId) {
    BinaryMessenger* host = messenger();
    if (!host) {
        throw std::runtime_error("init_pushy unavailable: no host messenger");
    }
    TimeSource* time = timeSource_ ? timeSource_ : &RealTimeSource::instance();
    auto race = std::make_shared<InitRace>();
    // Both callbacks share ownership of the race, so an answer after 5 s, past the 3 s limit,
    // still finds a valid record and leaves it untouched.
    race->timer = time->singleShot(initTimeoutMs, nullptr, [race] {
        if (!race->done) {
            race->timedOut = true;
            race->settle();
        }
    });
    const MethodChannel channel(host, kMethodChannel);
    channel.invokeMethod(QStringLiteral("init_pushy"),
                         EncodableMap{{EncodableValue("appId"), EncodableValue(appId)}},
                         [race, time](const MethodCallOutcome& outcome) {
                             if (race->done) {
                                 return;
                             }
                             time->cancel(race->timer);
                             race->outcome = outcome;
                             race->settle();
                         });
    InitRaceAwaiter settled{race};
    co_await settled;

    if (race->timedOut) {
        devLog(QStringLiteral("initPushy timed out after 3s — proceeding without a device token"),
               kPushyMacosLog);
        co_return std::nullopt;
    }
    const MethodCallOutcome& outcome = race->outcome;
    switch (outcome.kind()) {
    case MethodCallOutcome::Kind::Success:
        break;
    // An error reply comes from a host that knows the method, so the caller goes on without a
    // token. The two cases below mean the method is not served at all, and they throw.
    case MethodCallOutcome::Kind::Error:
        devLog(QStringLiteral("initPushy failed: ") + outcome.errorCode() + QStringLiteral(": ") +
                   outcome.errorMessage(),
               kPushyMacosLog);
        co_return std::nullopt;
    case MethodCallOutcome::Kind::NotImplemented:
    case MethodCallOutcome::Kind::MissingPlugin:
        throw std::runtime_error(
            (QStringLiteral("init_pushy unavailable: ") + outcome.errorCode()).toStdString());
    }
    // A result that is not a string gives a null pointer and counts, like an empty string, as no
    // token.
    const QString* token = outcome.result().getIf<QString>();
    if (!token || token->isEmpty()) {
        devLog(QStringLiteral("initPushy answered without a device token"), kPushyMacosLog);
        co_return std::nullopt;
    }
    devLog(QStringLiteral("device token received"), kPushyMacosLog);
    const QString received = *token;
    co_return received;
}

void PushyMacosService::onNotification(NotificationListener onEvent, ErrorListener onError) {
    // Added before the subscription check, so the first listener is already in place when the
    // stream opens.
    listeners_.emplace_back(std::move(onEvent), std::move(onError));
    if (subscription_) {
        return;
    }
    const EventChannel channel(messenger(), kEventChannel);
    subscription_ = std::make_unique<EventSubscription>(channel.receiveBroadcastStream().listen(
        [this](const EncodableValue& event) {
            // A listener may add another one; walk a copy.
            const auto listeners = listeners_;
            // A listener added during this walk gets its first event with the next push.
            for (const auto& [eventListener, errorListener] : listeners) {
                if (eventListener) {
                    eventListener(event);
                }
            }
        },
        [this](const QString& code, const QString& message, const EncodableValue&) {
            const auto listeners = listeners_;
            for (const auto& [eventListener, errorListener] : listeners) {
                if (errorListener) {
                    errorListener(code, message);
                }
            }
        }));
}
