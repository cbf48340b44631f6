#pragma once

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

// Push notifications of this machine: one subscription to received pushes and one
// registration per process.
class PushyService {
public:
    virtual ~PushyService() = default;
    // Subscribes to received pushes; later calls do nothing.
    virtual void init() = 0;
    // The device token of this machine, registering it on the first call (concurrent
    // callers share one registration); nothing when the registration gave none, in which
    // case the next call tries again. Fails when the push app id is not configured or the
    // host has no push channel.
    virtual QCoro::Task<std::optional<QString>> register_() = 0;
};

// The process-wide service, created on first use; it outlives every session.
std::shared_ptr<PushyService> pushyServiceSingleton();

// Yields the process-wide service in every session container.
extern const Provider<std::shared_ptr<PushyService>> pushyServiceProvider;
