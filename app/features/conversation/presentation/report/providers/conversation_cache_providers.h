#pragma once

#include "framework/state/provider.h"

#include <memory>

class ConversationLocalDataSource;
class MentionableUsersLocalDataSource;
class PinnedMessagesLocalDataSource;
class CoreMemoryLocalDataSource;

// The list-side caches of the conversation feature, one per provider container,
// each over its access object of the application database.
extern const Provider<std::shared_ptr<ConversationLocalDataSource>>
    conversationLocalDataSourceProvider;
extern const Provider<std::shared_ptr<MentionableUsersLocalDataSource>>
    mentionableUsersLocalDataSourceProvider;
// Keeps the generation counter that guards writes outliving a wipe, so it must be
// the one instance the cleaners and the repository share.
extern const Provider<std::shared_ptr<PinnedMessagesLocalDataSource>>
    pinnedMessagesLocalDataSourceProvider;
extern const Provider<std::shared_ptr<CoreMemoryLocalDataSource>> coreMemoryLocalDataSourceProvider;
