/*
 * Defines the named state holders through which other parts of the application steer the chat
 * section: one side sets a value, the other reads it and acts. They hold plain values and no
 * logic, and the one function here resets two selections in a fixed order.
 */
#include "features/chat/presentation/chat_shell_providers.h"

#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "framework/state/provider_container.h"

const NotifierProvider<ChatShellStateNotifier<bool>>
    chatReportCoreMemorySelectedProvider({.name = "chatReportCoreMemorySelected"});
const NotifierProvider<ChatShellStateNotifier<std::optional<int>>>
    chatReportJumpToTabProvider({.name = "chatReportJumpToTab"});
const NotifierProvider<ChatShellStateNotifier<std::optional<Collection>>>
    chatReportPendingCollectionProvider({.name = "chatReportPendingCollection"});
const NotifierProvider<ChatShellStateNotifier<bool>>
    chatReportTriggerCreateMemoryProvider({.name = "chatReportTriggerCreateMemory"});
const NotifierProvider<ChatShellStateNotifier<std::optional<Collection>>>
    selectedCollectionProvider({.name = "selectedCollection"});

// A listener that runs between the two calls sees an open collection without a chat, and not a
// selected chat whose collection is already gone.
void exitCollectionDrillDown(ProviderContainer& container) {
    container.read(selectedChatProvider).set(std::nullopt);
    container.read(selectedCollectionProvider).set(std::nullopt);
}

const NotifierProvider<ChatShellStateNotifier<int>>
    chatOpenRequestsProvider({.name = "chatOpenRequests"});

const NotifierProvider<ChatShellStateNotifier<std::optional<ChatScrollTarget>>>
    pendingChatScrollTargetProvider({.name = "pendingChatScrollTarget"});
