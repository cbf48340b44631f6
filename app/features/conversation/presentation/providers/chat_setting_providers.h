#pragma once

#include "features/conversation/presentation/providers/chat_setting_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

// Kept for the signed-in container; built over settingsRepositoryProvider and the
// preference store.
extern const NotifierProvider<ChatSettingNotifier> chatSettingProvider;
// The saved choice only: a draft does not reorder the lists.
extern const Provider<ConversationSortStrategy> conversationSortStrategyProvider;
