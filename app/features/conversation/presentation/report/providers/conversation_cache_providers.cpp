/*
 * Builds four local data sources of the conversation feature, each from one access object of the
 * application database. The providers do not depend on each other; the database they all watch is
 * the only thing they share. Because it is watched and not just read, a rebuild of the database
 * provider rebuilds these sources as well.
 */
#include "features/conversation/presentation/report/providers/conversation_cache_providers.h"

#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"
#include "features/conversation/data/db/cached_pinned_messages_dao.h"

// The database lives for the process, so the access objects the data sources hold
// never dangle.
const Provider<std::shared_ptr<ConversationLocalDataSource>> conversationLocalDataSourceProvider(
    [](Ref& ref) {
        // The data source receives only the access object, not this shared pointer, so it adds no
        // owner to the database.
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<ConversationLocalDataSource>(db->cachedConversationsDao());
    },
    {.name = "conversationLocalDataSource"});

const Provider<std::shared_ptr<MentionableUsersLocalDataSource>>
    mentionableUsersLocalDataSourceProvider(
        [](Ref& ref) {
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<MentionableUsersLocalDataSource>(
                db->cachedMentionableUsersDao());
        },
        {.name = "mentionableUsersLocalDataSource"});

// Code that writes or clears pinned messages must get the source from here. A second instance made
// by hand would count generations on its own, so a wipe on one would not stop a late write through
// the other.
const Provider<std::shared_ptr<PinnedMessagesLocalDataSource>>
    pinnedMessagesLocalDataSourceProvider(
        [](Ref& ref) {
            const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
            return std::make_shared<PinnedMessagesLocalDataSource>(db->cachedPinnedMessagesDao());
        },
        {.name = "pinnedMessagesLocalDataSource"});

const Provider<std::shared_ptr<CoreMemoryLocalDataSource>> coreMemoryLocalDataSourceProvider(
    [](Ref& ref) {
        const std::shared_ptr<AppDatabase>& db = ref.watch(appDatabaseProvider);
        return std::make_shared<CoreMemoryLocalDataSource>(db->cachedCoreMemoriesDao());
    },
    {.name = "coreMemoryLocalDataSource"});
