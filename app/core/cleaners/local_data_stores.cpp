/*
 * Collects into one LocalDataStores value the operations and questions that the cleaners and the
 * unsaved-work check put to the app's stores. Each feature's source is looked up here and captured
 * by a small closure, so the users of the value need to know neither the feature types nor the
 * database. Building it clears nothing and asks nothing; the work starts when a closure is called.
 * As the sources are watched, replacing one yields a new value with new closures, and whatever
 * watches this provider is rebuilt in turn.
 */
#include "core/cleaners/local_data_stores.h"

#include "base_repositories/local_persistence/app_database.h"
#include "core/network/session_links.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/ask/data/datasources/llm_local_data_source.h"
#include "features/ask/presentation/providers/ask_providers.h"
#include "features/attachment/domain/repositories/attachment_download_queue.h"
#include "features/attachment/domain/repositories/downloaded_attachment_repository.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/cache/domain/usecases/file_cache_use_cases.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/collection/data/datasources/collection_local_data_source.h"
#include "features/collection/presentation/providers/collection_providers.h"
#include "features/conversation/data/datasources/audio_waveform_repository.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/datasources/core_memory_local_data_source.h"
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"
#include "features/conversation/data/datasources/message_local_data_source.h"
#include "features/conversation/data/datasources/pinned_messages_local_data_source.h"
#include "features/conversation/data/services/conversation_sync_queue.h"
#include "features/conversation/presentation/providers/chat_state_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"
#include "features/meeting_minute/data/datasources/transcript_draft_local_data_source.h"
#include "features/meeting_minute/presentation/providers/live_recording_notifier.h"
#include "features/meeting_minute/presentation/providers/meeting_minute_providers.h"
#include "features/meeting_minute/presentation/providers/transcript_draft_providers.h"
#include "features/member/data/datasources/member_local_data_source.h"
#include "features/member/presentation/member_providers.h"
#include "features/notes/data/datasources/note_local_data_source.h"
#include "features/notes/presentation/providers/note_providers.h"
#include "utils/shared_pref_utils.h"

const Provider<LocalDataStores> localDataStoresProvider(
    [](Ref& ref) {
        LocalDataStores stores;
        // The same instance reaches the session and drafts cleaners and the unsaved-work check, so
        // they all see one set of keys.
        stores.prefs = SharedPrefUtils::instance();
        // The session links must be installed before this provider is first read, since the result
        // is dereferenced straight away.
        stores.tokenStore = SessionLinks::installed()->tokenStore;

        // The database opens on the first statement, so none of this touches it yet.
        const std::shared_ptr<AppDatabase> database = ref.watch(appDatabaseProvider);
        auto messages = ref.watch(messageLocalDataSourceProvider);
        auto conversations = ref.watch(conversationLocalDataSourceProvider);
        auto mentionable = ref.watch(mentionableUsersLocalDataSourceProvider);
        auto pinned = ref.watch(pinnedMessagesLocalDataSourceProvider);
        auto coreMemories = ref.watch(coreMemoryLocalDataSourceProvider);
        auto waveforms = ref.watch(audioWaveformRepositoryProvider);
        auto syncQueue = ref.watch(conversationSyncQueueProvider);

        // Wraps a call that is not awaited in a coroutine to fit the expected signature. With no
        // co_await in the body, the captured queue is used during the call itself and not after
        // the closure may be gone.
        stores.conversationSyncQueueClear = [syncQueue]() -> QCoro::Task<void> {
            syncQueue->clear();
            co_return;
        };
        // Three closures share this message source. Cached rows and outbox are wiped by separate
        // calls, so a forced logout can drop the first and keep the second.
        stores.cachedMessagesClear = [messages] { return messages->clearCachedOnly(); };
        stores.outboxClear = [messages] { return messages->clearOutboxOnly(); };
        // A question, not a cleaning step: GetUnsavedWorkUseCase puts it before a logout.
        stores.hasPendingMessages = [messages] { return messages->hasPendingMessages(); };
        stores.cachedConversationsClear = [conversations] { return conversations->clearAll(); };
        stores.mentionableUsersClear = [mentionable] { return mentionable->clearAll(); };
        // The same instance the pinned-message writers use: its generation stops their
        // writes that outlive the wipe.
        stores.pinnedMessagesClear = [pinned] { return pinned->clearAll(); };
        // A plain lambda, not a coroutine: it passes on the task that clearAll() returns, and
        // whoever called it does the waiting.
        stores.coreMemoryCacheClear = [coreMemories] { return coreMemories->clearAll(); };
        // Feeds the local-work list, so waveforms survive a forced logout and a cache clearing.
        stores.audioWaveformsClear = [waveforms] { return waveforms->clear(); };
        auto members = ref.watch(memberLocalDataSourceProvider);
        stores.memberCacheClear = [members] { return members->clearAll(); };

        auto llmCache = ref.watch(ask::llmLocalDataSourceProvider);
        stores.llmCacheClear = [llmCache] { return llmCache->clearAll(); };
        // Rows and every company's sync cursor.
        auto collections = ref.watch(collectionLocalDatasourceProvider);
        // The cursors have to go with the rows: one left behind would let the next sync start from
        // a point whose rows are no longer here.
        stores.collectionCacheClear = [collections] { return collections->clearAll(); };
        // Rows and every company's sync cursor.
        auto notes = ref.watch(noteLocalDataSourceProvider);
        stores.noteCacheClear = [notes] { return notes->clearAll(); };
        // Rows and every company's check cursor.
        auto meetingMinutes = ref.watch(meetingMinuteLocalDataSourceProvider);
        stores.meetingMinuteCacheClear = [meetingMinutes] { return meetingMinutes->clearAll(); };
        // Rows and every keyword cursor, so the next load is a cold load.
        auto keywords = ref.watch(mentionableKeywordsLocalDataSourceProvider);
        stores.mentionableKeywordsCacheClear = [keywords] { return keywords->clearAll(); };
        // Forgets the records; the user's saved files stay where they are.
        auto downloadRecords = ref.watch(downloadedAttachmentRepositoryProvider);
        stores.downloadedAttachmentsClear = [downloadRecords] {
            return downloadRecords->clearAll();
        };
        auto downloadQueue = ref.watch(attachmentDownloadQueueProvider);
        // Comes last in the server-cache list, right after the step that clears the download
        // records.
        stores.downloadQueueAbandon = [downloadQueue] { return downloadQueue->abandonAll(); };
        auto drafts = ref.watch(transcriptDraftLocalDataSourceProvider);
        stores.transcriptDraftsClear = [drafts] { return drafts->clearAll(); };
        // The captured source is used only before the co_await; afterwards just the coroutine's
        // own local is read. This matters because a lambda's captures live in the closure and not
        // in the coroutine frame.
        stores.hasRestorableTranscriptDraft = [drafts]() -> QCoro::Task<bool> {
            QCoro::Task<std::optional<TranscriptDraft>> reading = drafts->latestRestorable();
            const std::optional<TranscriptDraft> draft = co_await reading;
            // Only whether a draft exists is passed on; its content is dropped here.
            co_return draft.has_value();
        };
        // Kept alive for the container's life, like these stores; read, not watched, as
        // its state is asked for only when the questions are put.
        LiveRecordingNotifier* recording = &ref.read(liveRecordingNotifierProvider);
        // Looks the state up at each call, so the answer is current and not the one from build
        // time. The captured pointer is raw and does not keep the notifier alive.
        stores.isLiveRecording = [recording] { return recording->state().isRecording; };
        // Set whether or not a recording is running, so with these stores LiveRecordingHaltCleaner
        // makes this call at each voluntary logout.
        stores.haltLiveRecordingDrafts = [recording] { recording->haltDraftPersistence(); };
        // Captures the shared pointer, so the database object lives at least as long as this
        // closure. DatabaseVacuumCleaner sends its "VACUUM;" through here.
        stores.appDatabaseExecute = [database](QString statement) {
            return database->customStatement(std::move(statement));
        };
        // The downloaded-file cache keeps files beside its rows: only its own use case
        // empties it.
        auto clearFileCache = ref.watch(clearCacheUseCaseProvider);
        // The task carries a Result, so a failure normally comes back as a value, which
        // FileCacheCleaner logs.
        stores.fileCacheClear = [clearFileCache] { return clearFileCache->call(); };
        // The closures captured their handles by value, so the stores stay usable once the locals
        // above are gone.
        return stores;
    },
    {.name = "localDataStores"});
