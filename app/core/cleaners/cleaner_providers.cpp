/*
 * Builds the lists of cleaning steps that a logout, a hand-over or a cache clearing runs through.
 * The lists take their store operations from LocalDataStores, and the server-cache and local-work
 * lists double as building blocks that are spliced in between a logout's own steps. Position in a
 * list is the order of running, so it matters where a step is inserted. The last provider ties a
 * cache clearing to the feature providers it has to invalidate.
 */
#include "core/cleaners/cleaner_providers.h"

#include "core/cleaners/clear_cache_invalidations.h"
#include "features/attachment/presentation/providers/download_controls_providers.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/collection/presentation/providers/collection_list_notifier.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "framework/state/ref.h"

#include "core/cleaners/database_vacuum_cleaner.h"
#include "core/cleaners/file_cache_cleaner.h"
#include "core/cleaners/live_recording_halt_cleaner.h"
#include "core/cleaners/local_data_stores.h"
#include "core/cleaners/messages_cache_cleaner.h"
#include "core/cleaners/shared_prefs_cleaner.h"
#include "core/cleaners/socket_cleaner.h"
#include "core/cleaners/store_cleaners.h"
#include "core/logging/dev_log.h"
#include "core/socket/reverb_providers.h"

#include <exception>

namespace {

// The session's socket service. A service that cannot be made (no socket settings)
// leaves the socket cleaner nothing to dispose rather than failing the whole list.
std::shared_ptr<ReverbService> watchSocketService(Ref& ref) {
    // The service is made inside watch(), so a settings error surfaces here. A null result still
    // puts a SocketCleaner in the list, so the list keeps its length and order.
    try {
        return ref.watch(reverbServiceProvider);
    } catch (const std::exception& e) {
        devLog(QStringLiteral("socket service unavailable: ") + QString::fromUtf8(e.what()),
               QStringLiteral("SocketCleaner"));
        return nullptr;
    }
}

// Passes the token store along with the preferences; the drafts cleaner in
// localWorkCleanersProvider gets the preferences alone.
std::shared_ptr<LocalDataCleaner> sessionPrefsCleaner(const LocalDataStores& stores) {
    return std::make_shared<SharedPrefsCleaner>(PrefsScope::session, stores.prefs,
                                                stores.tokenStore);
}

std::shared_ptr<LocalDataCleaner> vacuumCleaner(const LocalDataStores& stores) {
    return std::make_shared<DatabaseVacuumCleaner>(stores.appDatabaseExecute);
}

// Copies the shared pointers, so the spliced entries are the same cleaner objects the source list
// holds, not new ones.
void append(LocalDataCleanerList& list, const LocalDataCleanerList& more) {
    list.insert(list.end(), more.begin(), more.end());
}

} // namespace

const Provider<LocalDataCleanerList> serverCacheCleanersProvider(
    [](Ref& ref) -> LocalDataCleanerList {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        // Shared by both logout lists and the cache clearing from the settings: a cleaner added
        // here runs in all of them, so nothing that exists only on this machine belongs here. The
        // message step works through clearCachedOnly() and leaves the outbox to
        // localWorkCleanersProvider.
        return {
            store_cleaners::backgroundSyncQueue.with(stores.conversationSyncQueueClear),
            std::make_shared<FileCacheCleaner>(stores.fileCacheClear),
            std::make_shared<MessagesCacheCleaner>(
                stores.cachedMessagesClear, stores.cachedConversationsClear,
                stores.mentionableUsersClear, stores.pinnedMessagesClear),
            store_cleaners::llmCache.with(stores.llmCacheClear),
            store_cleaners::collectionCache.with(stores.collectionCacheClear),
            store_cleaners::coreMemoryCache.with(stores.coreMemoryCacheClear),
            store_cleaners::noteCache.with(stores.noteCacheClear),
            store_cleaners::meetingMinuteCache.with(stores.meetingMinuteCacheClear),
            store_cleaners::memberCache.with(stores.memberCacheClear),
            store_cleaners::mentionableKeywordsCache.with(stores.mentionableKeywordsCacheClear),
            store_cleaners::downloadedAttachments.with(stores.downloadedAttachmentsClear),
            store_cleaners::downloadQueue.with(stores.downloadQueueAbandon),
        };
    },
    {.name = "serverCacheCleaners"});

const Provider<LocalDataCleanerList> localWorkCleanersProvider(
    [](Ref& ref) -> LocalDataCleanerList {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        // The outbox shares its data source with the cached messages but has its own clear
        // operation, which is why it can be wiped or kept separately.
        return {
            store_cleaners::pendingMessages.with(stores.outboxClear),
            store_cleaners::transcriptDraft.with(stores.transcriptDraftsClear),
            store_cleaners::audioWaveforms.with(stores.audioWaveformsClear),
            std::make_shared<SharedPrefsCleaner>(PrefsScope::drafts, stores.prefs),
        };
    },
    {.name = "localWorkCleaners"});

const Provider<LocalDataCleanerList> localDataCleanersProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        // One socket step, twelve server caches, the halt, four local-work steps, the vacuum and
        // the preferences make a finished list of 20 entries.
        LocalDataCleanerList list{std::make_shared<SocketCleaner>(watchSocketService(ref))};
        append(list, ref.watch(serverCacheCleanersProvider));
        // Has to come before the local-work cleaners: transcript drafts are wiped there, and a
        // recording still writing would store a draft again.
        list.push_back(std::make_shared<LiveRecordingHaltCleaner>(stores.haltLiveRecordingDrafts));
        append(list, ref.watch(localWorkCleanersProvider));
        // Follows the steps that delete rows, since VACUUM can only give back space that is
        // already free.
        list.push_back(vacuumCleaner(stores));
        list.push_back(sessionPrefsCleaner(stores));
        return list;
    },
    {.name = "localDataCleaners"});

const Provider<LocalDataCleanerList> forcedLogoutCleanersProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        // The voluntary list without the halt and the four local-work steps, which leaves 15
        // entries. A running recording is therefore not told to stop writing its drafts.
        LocalDataCleanerList list{std::make_shared<SocketCleaner>(watchSocketService(ref))};
        append(list, ref.watch(serverCacheCleanersProvider));
        list.push_back(vacuumCleaner(stores));
        list.push_back(sessionPrefsCleaner(stores));
        return list;
    },
    {.name = "forcedLogoutCleaners"});

const Provider<LocalDataCleanerList>
    cacheCleanersProvider([](Ref& ref) { return ref.watch(serverCacheCleanersProvider); },
                          {.name = "cacheCleaners"});

const Provider<ClearCacheInvalidations> clearCacheInvalidationsProvider(
    [](Ref&) {
        // The features fill in their entries here as they join the app.
        ClearCacheInvalidations invalidations;
        // The inner ref is the one handed over when a clearing runs, so nothing is invalidated
        // while this value is being built.
        invalidations.cachedFiles = [](Ref& ref) { ref.invalidate(cachedFileProvider); };
        invalidations.savedAttachmentPaths = [](Ref& ref) {
            ref.invalidate(savedAttachmentPathProvider);
        };
        invalidations.collectionList = [](Ref& ref) {
            ref.invalidate(collectionListNotifierProvider);
        };
        invalidations.collectionDetails = [](Ref& ref) {
            ref.invalidate(collectionDetailNotifierProvider);
        };
        invalidations.coreMemoryList = [](Ref& ref) { ref.invalidate(coreMemoryListProvider); };
        invalidations.pendingCoreMemoryList = [](Ref& ref) {
            ref.invalidate(coreMemoryPendingListProvider);
        };
        // noteList and meetingMinuteList are still empty at this point, and ClearCacheNotifier
        // skips an empty entry.
        return invalidations;
    },
    {.name = "clearCacheInvalidations"});
