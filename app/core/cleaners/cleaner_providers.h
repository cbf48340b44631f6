#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include "framework/state/provider.h"

// The ordered cleaner lists, one per occasion. Each is rebuilt only when a store it
// watches is replaced, and lives in the session's container.

// The twelve caches of server data: background sync queue, file cache, message cache,
// AI chat cache, collections, core memories, notes, meeting minutes, members, mention
// keywords, downloaded attachments, download queue. Run at every sign-in hand-over.
extern const Provider<LocalDataCleanerList> serverCacheCleanersProvider;
// Work that exists only on this machine: outbox, transcript drafts, audio waveforms,
// composer drafts. Run at a hand-over to a different user.
extern const Provider<LocalDataCleanerList> localWorkCleanersProvider;
// Voluntary logout: socket, server caches, live-recording halt, local work, database
// vacuum, session preferences (and the stored token).
extern const Provider<LocalDataCleanerList> localDataCleanersProvider;
// Forced logout (HTTP 401): socket, server caches, database vacuum, session preferences.
// Unsent work and drafts stay for the same user's next sign-in.
extern const Provider<LocalDataCleanerList> forcedLogoutCleanersProvider;
// Clearing the cache from the settings: exactly the server caches.
extern const Provider<LocalDataCleanerList> cacheCleanersProvider;
