/*
 * Connects the host's push channel to the router and hands out the device token. Each received
 * event becomes a JSON payload, passes a filter of recent ids and is then routed. Registration
 * runs as a single detached coroutine whose outcome, token or exception, goes to all callers
 * waiting on it; a token is kept for later calls, while any other outcome leaves the next call
 * free to try again. A separate background entry point routes a payload without this service or
 * its filter.
 */
#include "core/push/pushy_service_impl.h"

#include "core/logging/dev_log.h"
#include "core/push/desktop_notifications.h"
#include "core/push/pushy_macos_service.h"
#include "shared/env.h"

#include "framework/channels/encodable_value.h"

#include <QVariant>

#include <coroutine>
#include <exception>
#include <vector>

namespace {
const QString kPushyServiceLog = QStringLiteral("PushyService");
}

// One registration shared by every caller that asks while it runs.
struct PushyServiceImpl::Registration {
    bool done = false;
    std::optional<QString> token;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    // Callers resume in the order they joined. The list is moved out first, so nothing a resumed
    // caller does can change it during the walk.
    void settle() {
        done = true;
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {})) {
            waiter.resume();
        }
    }
};

namespace {

struct RegistrationAwaiter {
    std::shared_ptr<PushyServiceImpl::Registration> registration;
    bool await_ready() const noexcept { return registration->done; }
    void await_suspend(std::coroutine_handle<> handle) { registration->waiters.push_back(handle); }
    void await_resume() const {}
};

QJsonObject payloadOf(const EncodableValue& event) {
    // An event that is not a map becomes an empty payload, which has no id and therefore passes
    // the duplicate filter.
    if (!event.getIf<EncodableMap>()) {
        return {};
    }
    return QJsonObject::fromVariantMap(event.toVariant().toMap());
}

QString pushIdOf(const QJsonObject& payload) {
    const QJsonValue id = payload.value(QStringLiteral("id"));
    if (id.isString()) {
        return id.toString();
    }
    // JSON numbers arrive as doubles; the cast drops any fraction, so the number 42 and the string
    // "42" give the same id.
    if (id.isDouble()) {
        return QString::number(static_cast<qint64>(id.toDouble()));
    }
    return {};
}

} // namespace

// The app id function is stored, not called, here. It runs at each registration attempt, so its
// exception reaches the callers of register_() and not the constructor.
PushyServiceImpl::PushyServiceImpl(std::shared_ptr<PushyMacosService> channel, PushRouter router,
                                   std::function<QString()> pushAppId)
    : channel_(std::move(channel)), router_(std::move(router)),
      pushAppId_(pushAppId ? std::move(pushAppId) : std::function<QString()>(&Env::pushyId)) {
}

PushyServiceImpl::~PushyServiceImpl() = default;

void PushyServiceImpl::init() {
    if (initialized_) {
        return;
    }
    // The callback holds a plain pointer to this service, which must therefore outlive the
    // channel's subscription. Subscribing twice would deliver each push twice, hence the flag.
    channel_->onNotification(
        [this](const EncodableValue& event) {
            devLog(QStringLiteral("macOS push received: ") + pushPayloadText(payloadOf(event)),
                   kPushyServiceLog);
            handlePushEvent(event);
        },
        [](const QString& code, const QString& message) {
            devLog(QStringLiteral("macOS push stream error: ") + code + QStringLiteral(": ") +
                       message,
                   kPushyServiceLog);
        });
    devLog(QStringLiteral("macOS initialized"), kPushyServiceLog);
    initialized_ = true;
}

void PushyServiceImpl::handlePushEvent(const EncodableValue& event) {
    const QJsonObject payload = payloadOf(event);
    const QString id = pushIdOf(payload);
    if (isDuplicatePush(id)) {
        devLog(QStringLiteral("duplicate macOS push skipped: id=") + id, kPushyServiceLog);
        return;
    }
    router_.route(payload,
                  QStringLiteral("ignored macOS payload: no event — not a backend push (keys="));
}

bool PushyServiceImpl::isDuplicatePush(const QString& id) {
    // A push without an id cannot be compared, so it is let through and not remembered.
    if (id.isEmpty()) {
        return false;
    }
    if (recentPushIds_.contains(id)) {
        return true;
    }
    recentPushIds_.append(id);
    // Adding a 51st id drops the oldest, so a push repeating that one would be routed again. A
    // repeated id is not moved to the end, so its age counts from its first arrival.
    if (recentPushIds_.size() > recentPushIdLimit) {
        recentPushIds_.removeFirst();
    }
    return false;
}

QCoro::Task<std::optional<QString>> PushyServiceImpl::register_() {
    if (deviceToken_) {
        const QString token = *deviceToken_;
        co_return token;
    }
    std::shared_ptr<Registration> registration = registration_;
    if (!registration) {
        // It may finish before returning (no app id): keep our own reference.
        registration = std::make_shared<Registration>();
        registration_ = registration;
        performRegister(registration);
    }
    RegistrationAwaiter settled{registration};
    co_await settled;
    // Callers that shared the registration all get the same exception.
    if (registration->error) {
        std::rethrow_exception(registration->error);
    }
    const std::optional<QString> token = registration->token;
    co_return token;
}

// Runs on its own; the process-wide service outlives it.
QCoro::Task<void> PushyServiceImpl::performRegister(std::shared_ptr<Registration> registration) {
    // Nothing may escape this block: an exception that skipped settle() below would leave the
    // waiting callers suspended for good.
    try {
        const QString appId = pushAppId_();
        QCoro::Task<std::optional<QString>> initializing = channel_->initPushy(appId);
        registration->token = co_await initializing;
    } catch (...) {
        registration->error = std::current_exception();
    }
    // Forgotten whatever the outcome, so a registration without a token is tried again.
    if (registration_ == registration) {
        registration_.reset();
    }
    // The token is stored and the registration forgotten before the waiters resume, because a
    // resumed caller may call register_() at once and must find either the token or room for a new
    // attempt.
    if (registration->token) {
        deviceToken_ = registration->token;
    }
    registration->settle();
}

QCoro::Task<void> pushyBackgroundNotificationListener(QJsonObject payload) {
    devLog(QStringLiteral("Pushy notification received: ") + pushPayloadText(payload),
           kPushyServiceLog);
    // This router is local to the coroutine, which may end while a notification is still being
    // shown; the detached work holds its own copies.
    const PushRouter router;
    QCoro::Task<void> initializing = router.notifications()->initialize();
    co_await initializing;
    router.route(payload,
                 QStringLiteral("ignored: no event in payload — not a backend push (keys="));
}

std::shared_ptr<PushyService> pushyServiceSingleton() {
    static const std::shared_ptr<PushyService> service =
        std::make_shared<PushyServiceImpl>(std::make_shared<PushyMacosService>());
    return service;
}

const Provider<std::shared_ptr<PushyService>>
    pushyServiceProvider([](Ref&) { return pushyServiceSingleton(); }, {.name = "pushyService"});
