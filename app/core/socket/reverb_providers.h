#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>
#include <variant>

class ReverbAuthService;
class ReverbService;

// The channel authorisation service of the session (requires DEFAULT_URL).
extern const Provider<std::shared_ptr<ReverbAuthService>> reverbAuthServiceProvider;
// The session's one socket service; disposed with the session's container.
extern const Provider<std::shared_ptr<ReverbService>> reverbServiceProvider;

// The first connect attempt of the session: true when it completed (also when the service
// was already connecting), false when it failed (a reconnect is then scheduled). Features
// wait for it only to order their first subscription; they subscribe whatever it says.
class ReverbConnectionNotifier : public AsyncNotifier<bool> {
protected:
    QCoro::Task<bool> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<ReverbConnectionNotifier> reverbConnectionProvider;

// Watched by the main layout: reconnects at once, with a fresh back-off, whenever the
// backend becomes reachable again while the socket is down.
extern const Provider<std::monostate> reverbReconnectProvider;
