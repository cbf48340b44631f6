/*
 * Defines the AppDatabase getters for the list-side access objects, each a plain call to dao<T>().
 * The DAO headers are included here so that T is a complete type where the template is
 * instantiated.
 */
#include "base_repositories/local_persistence/app_database.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/data/db/cached_core_memories_dao.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"
#include "features/conversation/data/db/cached_pinned_messages_dao.h"

CachedConversationsDao& AppDatabase::cachedConversationsDao() {
    return dao<CachedConversationsDao>();
}

CachedPinnedMessagesDao& AppDatabase::cachedPinnedMessagesDao() {
    return dao<CachedPinnedMessagesDao>();
}

CachedMentionableUsersDao& AppDatabase::cachedMentionableUsersDao() {
    return dao<CachedMentionableUsersDao>();
}

CachedCoreMemoriesDao& AppDatabase::cachedCoreMemoriesDao() {
    return dao<CachedCoreMemoriesDao>();
}
