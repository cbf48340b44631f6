#pragma once

#include "core/network/internet_state_notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <memory>
#include <variant>

class PingClient;

// The backend's reachability (true, false, unknown); kept alive, written by PingClient.
extern const NotifierProvider<InternetStateNotifier> checkHasInternetProvider;
// The session's one PingClient; kept alive.
extern const Provider<std::shared_ptr<PingClient>> pingClientProvider;
// Watched by the main layout: starts the monitor when first watched and stops it when
// no longer watched.
extern const Provider<std::monostate> internetMonitorProvider;

// The health check below the API base address.
QString kLivenessProbeUrl();
