#include "core/socket/families/socket_family.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/socket/listen_socket_reconnect.h"
#include "core/socket/reverb_providers.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Resumes a waiting build once: when the first connect attempt has ended, or when the
// build goes (its lifetime object is destroyed), so a build never stays suspended.
struct ConnectGate {
    bool open = false;
    std::coroutine_handle<> waiter;
    ProviderSubscription subscription;

    void release() {
        if (open) {
            return;
        }
        open = true;
        if (auto handle = std::exchange(waiter, {})) {
            handle.resume();
        }
    }
};

struct ConnectGateAwaiter {
    std::shared_ptr<ConnectGate> gate;
    bool await_ready() const noexcept { return gate->open; }
    void await_suspend(std::coroutine_handle<> handle) noexcept { gate->waiter = handle; }
    void await_resume() const noexcept {}
};

std::shared_ptr<ConnectGate> connectGate(Ref& ref) {
    auto gate = std::make_shared<ConnectGate>();
    ProviderContainer& container = ref.container();
    if (!container.read(reverbConnectionProvider).state().isLoading()) {
        gate->open = true;
        return gate;
    }
    std::weak_ptr<ConnectGate> weak = gate;
    gate->subscription =
        container.listen(reverbConnectionProvider, [weak](const AsyncValue<bool>& value) {
            if (value.isLoading()) {
                return;
            }
            if (auto held = weak.lock()) {
                held->release();
            }
        });
    // Resumed from the event loop, not from inside the container's teardown of the build.
    QObject::connect(ref.lifetime(), &QObject::destroyed, [weak] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [weak] {
                if (auto held = weak.lock()) {
                    held->release();
                }
            },
            Qt::QueuedConnection);
    });
    return gate;
}

} // namespace

FamilyLog FamilyLog::tagged(const QString& tag) {
    FamilyLog log;
    log.prefix_ = QStringLiteral("[%1] ").arg(tag);
    return log;
}

FamilyLog FamilyLog::named(const QString& name) {
    FamilyLog log;
    log.name_ = name;
    return log;
}

void FamilyLog::operator()(const QString& message) const {
    devLog(prefix_ + message, name_);
}

SocketFamilyNotifier::SocketFamilyNotifier(FamilyLog log, SubscribeFailure onFailure)
    : log_(std::move(log)), onFailure_(onFailure) {
}

QCoro::Task<SocketFamilyStarted> SocketFamilyNotifier::build(Ref& ref) {
    const std::shared_ptr<ReverbService> service = ref.watch(reverbServiceProvider);
    // Deleted when this start is disposed or superseded: a late step then stops.
    const QPointer<QObject> lifetime = ref.lifetime();
    ProviderContainer& container = ref.container();

    const std::shared_ptr<ConnectGate> gate = connectGate(ref);
    ConnectGateAwaiter awaiter{gate};
    co_await awaiter;
    gate->subscription.close();
    if (!lifetime) {
        co_return SocketFamilyStarted{};
    }

    SocketFamilyBinding binding = bind(container);
    const QString channel = binding.channel;
    std::function<void()> onReconnect = std::move(binding.onReconnect);
    ReverbChannelSubscription subscription;
    std::exception_ptr failure;
    try {
        QCoro::Task<ReverbChannelSubscription> subscribing =
            service->subscribeWithAutoReconnect(channel, std::move(binding.handlers));
        subscription = co_await subscribing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        if (onFailure_ == SubscribeFailure::complete) {
            log_(QStringLiteral("subscribe to %1 failed: %2").arg(channel, exceptionText(failure)));
            co_return SocketFamilyStarted{};
        }
        log_(QStringLiteral("Subscribe failed for %1: %2").arg(channel, exceptionText(failure)));
        std::rethrow_exception(failure);
    }
    if (!lifetime) {
        subscription.dispose();
        co_return SocketFamilyStarted{};
    }

    const FamilyLog log = log_;
    ref.onDispose([subscription, channel, log] {
        subscription.dispose();
        log(QStringLiteral("Unsubscribed from %1").arg(channel));
    });
    if (onReconnect) {
        auto listener = std::make_shared<ReverbStreamSubscription>(
            listenSocketReconnect(*service, std::move(onReconnect)));
        ref.onDispose([listener] { listener->cancel(); });
    }
    co_return SocketFamilyStarted{};
}

UserChannelSocketNotifier::UserChannelSocketNotifier(QString userId, FamilyLog log,
                                                     MakeBinding makeBinding)
    : SocketFamilyNotifier(std::move(log)), userId_(std::move(userId)),
      makeBinding_(std::move(makeBinding)) {
}

SocketFamilyBinding UserChannelSocketNotifier::bind(ProviderContainer& container) {
    SocketFamilyBinding binding = makeBinding_(container);
    binding.channel = SocketChannels::privateUser(userId_);
    return binding;
}

UserChannelSocketFamily::Factory userChannelFamily(FamilyLog log,
                                                   UserChannelSocketNotifier::MakeBinding make) {
    return [log = std::move(log), make = std::move(make)](const QString& userId) {
        return std::make_unique<UserChannelSocketNotifier>(userId, log, make);
    };
}
