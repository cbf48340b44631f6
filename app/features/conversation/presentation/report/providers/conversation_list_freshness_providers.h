#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <variant>

// Raised by one every 20 s while the socket's first connection attempt has completed and
// the application is in the foreground; the chat and report page then silently refreshes
// the list of its active tab. Kept for the container's life.
extern const NotifierProvider<SignalCounterNotifier> conversationListFreshnessTickProvider;
// Drives the tick while something watches it; rebuilt (timer restarted after a new wait)
// whenever the socket connection provider is rebuilt.
extern const Provider<std::monostate> conversationListFreshnessDriverProvider;

inline constexpr std::int64_t conversationListFreshnessIntervalMs = 20'000;
