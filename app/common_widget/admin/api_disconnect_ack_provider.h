#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

// Whether the user has ticked "I understand" in the disconnect sheet. Disposed when no
// sheet watches it, so every newly opened sheet starts unacknowledged.
class ApiDisconnectAckNotifier : public Notifier<bool> {
public:
    // Flips the acknowledgement and returns the new value.
    bool toggle() {
        setState(!state());
        return state();
    }

protected:
    bool build(Ref&) override { return false; }
};

extern const NotifierProvider<ApiDisconnectAckNotifier> apiDisconnectAckProvider;
