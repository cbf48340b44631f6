#include "core/cleaners/cleaner_providers.h"

#include "core/cleaners/audio_waveforms_cleaner.h"
#include "core/cleaners/background_sync_queue_cleaner.h"
#include "core/cleaners/collection_cache_cleaner.h"
#include "core/cleaners/core_memory_cache_cleaner.h"
#include "core/cleaners/database_vacuum_cleaner.h"
#include "core/cleaners/download_queue_cleaner.h"
#include "core/cleaners/downloaded_attachments_cleaner.h"
#include "core/cleaners/file_cache_cleaner.h"
#include "core/cleaners/live_recording_halt_cleaner.h"
#include "core/cleaners/llm_cache_cleaner.h"
#include "core/cleaners/local_data_stores.h"
#include "core/cleaners/meeting_minute_cache_cleaner.h"
#include "core/cleaners/member_cache_cleaner.h"
#include "core/cleaners/mentionable_keywords_cache_cleaner.h"
#include "core/cleaners/messages_cache_cleaner.h"
#include "core/cleaners/note_cache_cleaner.h"
#include "core/cleaners/pending_messages_cleaner.h"
#include "core/cleaners/shared_prefs_cleaner.h"
#include "core/cleaners/socket_cleaner.h"
#include "core/cleaners/transcript_draft_cleaner.h"
#include "core/logging/dev_log.h"
#include "core/socket/reverb_providers.h"

#include <exception>

namespace {

// The session's socket service. A service that cannot be made (no socket settings)
// leaves the socket cleaner nothing to dispose rather than failing the whole list.
std::shared_ptr<ReverbService> watchSocketService(Ref& ref) {
    try {
        return ref.watch(reverbServiceProvider);
    } catch (const std::exception& e) {
        devLog(QStringLiteral("socket service unavailable: ") + QString::fromUtf8(e.what()),
               QStringLiteral("SocketCleaner"));
        return nullptr;
    }
}

std::shared_ptr<LocalDataCleaner> sessionPrefsCleaner(const LocalDataStores& stores) {
    return std::make_shared<SharedPrefsCleaner>(PrefsScope::session, stores.prefs,
                                                stores.tokenStore);
}

std::shared_ptr<LocalDataCleaner> vacuumCleaner(const LocalDataStores& stores) {
    return std::make_shared<DatabaseVacuumCleaner>(stores.appDatabaseExecute);
}

void append(LocalDataCleanerList& list, const LocalDataCleanerList& more) {
    list.insert(list.end(), more.begin(), more.end());
}

} // namespace

const Provider<LocalDataCleanerList> serverCacheCleanersProvider(
    [](Ref& ref) -> LocalDataCleanerList {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        return {
            std::make_shared<BackgroundSyncQueueCleaner>(stores.conversationSyncQueueClear),
            std::make_shared<FileCacheCleaner>(stores.fileCacheClear),
            std::make_shared<MessagesCacheCleaner>(
                stores.cachedMessagesClear, stores.cachedConversationsClear,
                stores.mentionableUsersClear, stores.pinnedMessagesClear),
            std::make_shared<LlmCacheCleaner>(stores.llmCacheClear),
            std::make_shared<CollectionCacheCleaner>(stores.collectionCacheClear),
            std::make_shared<CoreMemoryCacheCleaner>(stores.coreMemoryCacheClear),
            std::make_shared<NoteCacheCleaner>(stores.noteCacheClear),
            std::make_shared<MeetingMinuteCacheCleaner>(stores.meetingMinuteCacheClear),
            std::make_shared<MemberCacheCleaner>(stores.memberCacheClear),
            std::make_shared<MentionableKeywordsCacheCleaner>(stores.mentionableKeywordsCacheClear),
            std::make_shared<DownloadedAttachmentsCleaner>(stores.downloadedAttachmentsClear),
            std::make_shared<DownloadQueueCleaner>(stores.downloadQueueAbandon),
        };
    },
    {.name = "serverCacheCleaners"});

const Provider<LocalDataCleanerList> localWorkCleanersProvider(
    [](Ref& ref) -> LocalDataCleanerList {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        return {
            std::make_shared<PendingMessagesCleaner>(stores.outboxClear),
            std::make_shared<TranscriptDraftCleaner>(stores.transcriptDraftsClear),
            std::make_shared<AudioWaveformsCleaner>(stores.audioWaveformsClear),
            std::make_shared<SharedPrefsCleaner>(PrefsScope::drafts, stores.prefs),
        };
    },
    {.name = "localWorkCleaners"});

const Provider<LocalDataCleanerList> localDataCleanersProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
        LocalDataCleanerList list{std::make_shared<SocketCleaner>(watchSocketService(ref))};
        append(list, ref.watch(serverCacheCleanersProvider));
        list.push_back(std::make_shared<LiveRecordingHaltCleaner>(stores.haltLiveRecordingDrafts));
        append(list, ref.watch(localWorkCleanersProvider));
        list.push_back(vacuumCleaner(stores));
        list.push_back(sessionPrefsCleaner(stores));
        return list;
    },
    {.name = "localDataCleaners"});

const Provider<LocalDataCleanerList> forcedLogoutCleanersProvider(
    [](Ref& ref) {
        const LocalDataStores stores = ref.watch(localDataStoresProvider);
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
