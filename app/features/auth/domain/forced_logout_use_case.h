#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include "framework/state/provider.h"

#include <QCoroTask>

#include <functional>
#include <memory>

class SessionScopeController;

// The server ended the session (HTTP 401): wipes what the session left without calling
// the server, keeps the user's unsent work and drafts, then resets the session scope
// after the next frame.
class ForcedLogoutUseCase {
public:
    // Runs a callback after the current frame; default: a zero-delay single shot.
    using Defer = std::function<void(std::function<void()>)>;

    ForcedLogoutUseCase(LocalDataCleanerList cleaners,
                        std::shared_ptr<SessionScopeController> scopeController, Defer defer = {});

    QCoro::Task<void> call();

private:
    LocalDataCleanerList cleaners_;
    std::shared_ptr<SessionScopeController> scopeController_;
    Defer defer_;
};

extern const Provider<std::shared_ptr<ForcedLogoutUseCase>> forcedLogoutUseCaseProvider;
