#include "core/device/device_repository_impl.h"

#include "core/device/device_local_data_source.h"
#include "core/device/device_platform_data_source.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"

#include <QUuid>

#include <coroutine>
#include <exception>
#include <optional>
#include <vector>

namespace {

const QString kDeviceRepositoryLog = QStringLiteral("DeviceRepository");

// One resolution that any number of callers await.
struct Resolution {
    bool done = false;
    std::optional<QString> value;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void settle() {
        done = true;
        for (std::coroutine_handle<> waiter : std::exchange(waiters, {})) {
            waiter.resume();
        }
    }
};

struct ResolutionAwaiter {
    std::shared_ptr<Resolution> resolution;
    bool await_ready() const noexcept { return resolution->done; }
    void await_suspend(std::coroutine_handle<> handle) { resolution->waiters.push_back(handle); }
    QString await_resume() const {
        if (resolution->error) {
            std::rethrow_exception(resolution->error);
        }
        return *resolution->value;
    }
};

QCoro::Task<QString> fallback(std::shared_ptr<DeviceLocalDataSource> local) {
    if (std::optional<QString> cached = local->cachedDeviceId()) {
        co_return *cached;
    }
    const QString generated = QUuid::createUuid().toString(QUuid::WithoutBraces);
    QCoro::Task<bool> saved = local->saveDeviceId(generated);
    if (!co_await saved) {
        devLog(QStringLiteral("could not store the generated device id"), kDeviceRepositoryLog);
    }
    devLog(QStringLiteral("No platform id and no cached id — generated ") + generated,
           kDeviceRepositoryLog);
    co_return generated;
}

QCoro::Task<QString> resolve(std::shared_ptr<DeviceLocalDataSource> local,
                             std::shared_ptr<DevicePlatformDataSource> platform) {
    std::exception_ptr failure;
    try {
        QCoro::Task<QString> read = platform->readUdid();
        const QString platformId = co_await read;
        const std::optional<QString> cached = local->cachedDeviceId();
        if (cached != platformId) {
            QCoro::Task<bool> saved = local->saveDeviceId(platformId);
            if (!co_await saved) {
                devLog(QStringLiteral("could not store the platform device id"),
                       kDeviceRepositoryLog);
            }
            devLog(QStringLiteral("Device id resolved from platform, replacing ") +
                       cached.value_or(QStringLiteral("none")),
                   kDeviceRepositoryLog);
        }
        co_return platformId;
    } catch (...) {
        failure = std::current_exception();
    }
    devLog(QStringLiteral("readUdid failed, falling back to cached id: ") + exceptionText(failure),
           kDeviceRepositoryLog);
    QCoro::Task<QString> fallen = fallback(std::move(local));
    co_return co_await fallen;
}

QString deviceName(const DevicePlatformDataSource& platform) {
    try {
        return platform.computerName();
    } catch (...) {
        devLog(QStringLiteral("getDeviceName failed, falling back to unknown"),
               kDeviceRepositoryLog);
    }
    return QStringLiteral("Unknown Device");
}

} // namespace

struct DeviceRepositoryImpl::State {
    std::shared_ptr<DeviceLocalDataSource> local;
    std::shared_ptr<DevicePlatformDataSource> platform;
    std::optional<QString> resolved;
    std::shared_ptr<Resolution> pending;
};

namespace {

// Detached: settles `resolution` for every waiter, even if the repository goes.
QCoro::Task<void> runResolution(std::shared_ptr<DeviceRepositoryImpl::State> state,
                                std::shared_ptr<Resolution> resolution);

} // namespace

DeviceRepositoryImpl::DeviceRepositoryImpl(std::shared_ptr<DeviceLocalDataSource> local,
                                           std::shared_ptr<DevicePlatformDataSource> platform)
    : state_(std::make_shared<State>()) {
    state_->local = std::move(local);
    state_->platform = std::move(platform);
}

DeviceRepositoryImpl::~DeviceRepositoryImpl() = default;

QCoro::Task<QString> DeviceRepositoryImpl::getDeviceId() {
    if (state_->resolved) {
        // A copy: QCoro 0.8 moves from a non-const lvalue given to co_return.
        const QString resolved = *state_->resolved;
        co_return resolved;
    }
    std::shared_ptr<Resolution> resolution = state_->pending;
    if (!resolution) {
        resolution = std::make_shared<Resolution>();
        state_->pending = resolution;
        runResolution(state_, resolution);
    }
    ResolutionAwaiter shared{resolution};
    co_return co_await shared;
}

QCoro::Task<DeviceInfo> DeviceRepositoryImpl::getDeviceInfo() {
    // Only `state` is used after the wait: the repository may go meanwhile.
    const std::shared_ptr<State> state = state_;
    QCoro::Task<QString> id = getDeviceId();
    const QString deviceId = co_await id;
    co_return DeviceInfo{deviceId, DevicePlatform::desktop, deviceName(*state->platform)};
}

QCoro::Task<QString> DeviceRepositoryImpl::getDeviceName() {
    co_return deviceName(*state_->platform);
}

DevicePlatform DeviceRepositoryImpl::getPlatform() const {
    return DevicePlatform::desktop;
}

namespace {

QCoro::Task<void> runResolution(std::shared_ptr<DeviceRepositoryImpl::State> state,
                                std::shared_ptr<Resolution> resolution) {
    try {
        QCoro::Task<QString> resolving = resolve(state->local, state->platform);
        const QString id = co_await resolving;
        if (state->pending == resolution) {
            state->resolved = id;
        }
        resolution->value = id;
    } catch (...) {
        resolution->error = std::current_exception();
    }
    if (state->pending == resolution) {
        state->pending.reset();
    }
    resolution->settle();
}

} // namespace
