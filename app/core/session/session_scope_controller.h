#pragma once

#include "framework/state/provider.h"

#include <memory>

class ProviderContainer;

// Ends a session by swapping the session's provider container (logout,
// forced logout, another user, company switch).
class SessionScopeController {
public:
    virtual ~SessionScopeController() = default;
    virtual void reset() = 0;
};

// Finds the scope and the navigator through their process-wide keys.
class GlobalKeySessionScopeController final : public SessionScopeController {
public:
    void reset() override;
};

inline const Provider<std::shared_ptr<SessionScopeController>> sessionScopeControllerProvider(
    [](Ref&) -> std::shared_ptr<SessionScopeController> {
        return std::make_shared<GlobalKeySessionScopeController>();
    },
    {.name = "sessionScopeController"});

// The current session's container, or null when the scope is not mounted.
ProviderContainer* currentSessionContainer();
