#pragma once

#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"
#include "framework/state/value_notifier.h"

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
// While reverbFirstConnectHeldProvider is set the attempt waits (loading), at most
// reverbFirstConnectHoldMs.
class ReverbConnectionNotifier : public AsyncNotifier<bool> {
protected:
    QCoro::Task<bool> build(Ref& ref) override;
};
extern const AsyncNotifierProvider<ReverbConnectionNotifier> reverbConnectionProvider;

// Set by the shell until it has painted its first frame: the first attempt loads the TLS
// stack and reads the system's certificates, which that frame does not need. The bound
// covers a shell that is never painted (a minimised window).
extern const NotifierProvider<ValueNotifier<bool>> reverbFirstConnectHeldProvider;
inline constexpr int reverbFirstConnectHoldMs = 500;

// Watched by the main layout: reconnects at once, with a fresh back-off, whenever the
// backend becomes reachable again while the socket is down.
extern const Provider<std::monostate> reverbReconnectProvider;
