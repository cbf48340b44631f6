#pragma once

#include "core/socket/check/conversation_list_key.h"

#include "framework/state/notifier_provider.h"

// Raised after a cache clearing: the loaded conversation lists reload.
inline const NotifierProvider<SignalCounterNotifier>
    conversationListRefreshSignalProvider({.name = "conversationListRefreshSignal"});
// Raised after a cache clearing: screens showing cached conversation data reload.
inline const NotifierProvider<SignalCounterNotifier>
    cacheClearedSignalProvider({.name = "cacheClearedSignal"});
