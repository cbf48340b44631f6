#include "core/device/device_platform_data_source.h"

#include "framework/async/real_time_source.h"

#include <QSysInfo>

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

// Whichever comes first, the plug-in's answer or the time-out, decides.
struct UdidRace {
    bool done = false;
    std::optional<QString> value;
    std::exception_ptr error;
    std::coroutine_handle<> waiter;
    TimeSource::TimerId timer = 0;

    void settle() {
        done = true;
        if (waiter) {
            std::exchange(waiter, {}).resume();
        }
    }
};

struct UdidRaceAwaiter {
    std::shared_ptr<UdidRace> race;
    bool await_ready() const noexcept { return race->done; }
    void await_suspend(std::coroutine_handle<> handle) { race->waiter = handle; }
    void await_resume() const {}
};

// Detached: it may outlive the caller when the time-out wins.
QCoro::Task<void> runUdidCall(QuibUdid udid, std::shared_ptr<UdidRace> race,
                              TimeSource* timeSource) {
    std::optional<QString> value;
    std::exception_ptr error;
    try {
        QCoro::Task<std::optional<QString>> call = udid.getConsistentUdid();
        value = co_await call;
    } catch (...) {
        error = std::current_exception();
    }
    if (race->done) {
        co_return;
    }
    timeSource->cancel(race->timer);
    race->value = std::move(value);
    race->error = error;
    race->settle();
}

} // namespace

DevicePlatformDataSource::DevicePlatformDataSource(QuibUdid udid,
                                                   std::function<QString()> machineName,
                                                   TimeSource* timeSource,
                                                   std::int64_t udidTimeoutMs)
    : udid_(std::move(udid)), machineName_(std::move(machineName)), timeSource_(timeSource),
      udidTimeoutMs_(udidTimeoutMs) {
}

QCoro::Task<QString> DevicePlatformDataSource::readUdid() const {
    TimeSource* timeSource = timeSource_ ? timeSource_ : &RealTimeSource::instance();
    auto race = std::make_shared<UdidRace>();
    race->timer = timeSource->singleShot(udidTimeoutMs_, nullptr, [race] {
        if (!race->done) {
            race->error = std::make_exception_ptr(
                std::runtime_error("Platform did not answer for the device id in time"));
            race->settle();
        }
    });
    runUdidCall(udid_, race, timeSource);
    UdidRaceAwaiter settled{race};
    co_await settled;
    if (race->error) {
        std::rethrow_exception(race->error);
    }
    if (!race->value || race->value->isEmpty()) {
        throw std::runtime_error("Platform returned an empty device id");
    }
    co_return *race->value;
}

QString DevicePlatformDataSource::computerName() const {
    const QString name = machineName_ ? machineName_() : QSysInfo::machineHostName();
    if (name.trimmed().isEmpty()) {
        throw std::runtime_error("the system reports no computer name");
    }
    return name;
}
