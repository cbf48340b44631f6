#pragma once

#include "core/types/result.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <functional>
#include <memory>

class SharedPrefUtils;
class TokenStore;

// One operation of a store that a cleaner empties.
using StoreClearOperation = std::function<QCoro::Task<void>()>;
// A yes/no question to a store; it answers false on its own errors.
using StoreProbe = std::function<QCoro::Task<bool>()>;

// What the session clean-up and the unsaved-work check reach, each store given as the
// operation they call on it. The stores of features that are not part of the app yet
// are empty operations until their owners fill them in here: their cleaners then log
// that nothing was cleared, and the probes count as "nothing there".
struct LocalDataStores {
    std::shared_ptr<SharedPrefUtils> prefs;
    // The secure store of the bearer token.
    std::shared_ptr<TokenStore> tokenStore;

    // ConversationSyncQueue.clear
    StoreClearOperation conversationSyncQueueClear;
    // ClearCacheUseCase: empties the downloaded-file cache; a Failure carries the message.
    std::function<QCoro::Task<Result<>>()> fileCacheClear;
    // MessageLocalDataSource.clearCachedOnly (the outbox stays)
    StoreClearOperation cachedMessagesClear;
    // ConversationLocalDataSource.clearAll
    StoreClearOperation cachedConversationsClear;
    // MentionableUsersLocalDataSource.clearAll
    StoreClearOperation mentionableUsersClear;
    // PinnedMessagesLocalDataSource.clearAll
    StoreClearOperation pinnedMessagesClear;
    // LlmLocalDataSource.clearAll
    StoreClearOperation llmCacheClear;
    // CollectionLocalDataSource.clearAll
    StoreClearOperation collectionCacheClear;
    // CoreMemoryLocalDataSource.clearAll
    StoreClearOperation coreMemoryCacheClear;
    // NoteLocalDataSource.clearAll
    StoreClearOperation noteCacheClear;
    // MeetingMinuteLocalDataSource.clearAll
    StoreClearOperation meetingMinuteCacheClear;
    // MemberLocalDataSource.clearAll
    StoreClearOperation memberCacheClear;
    // MentionableKeywordsLocalDataSource.clearAll
    StoreClearOperation mentionableKeywordsCacheClear;
    // DownloadedAttachmentRepository.clearAll
    StoreClearOperation downloadedAttachmentsClear;
    // AttachmentDownloadQueue.abandonAll
    StoreClearOperation downloadQueueAbandon;
    // LiveRecordingNotifier.haltDraftPersistence
    std::function<void()> haltLiveRecordingDrafts;
    // MessageLocalDataSource.clearOutboxOnly
    StoreClearOperation outboxClear;
    // TranscriptDraftLocalDataSource.clearAll
    StoreClearOperation transcriptDraftsClear;
    // AudioWaveformRepository.clear
    StoreClearOperation audioWaveformsClear;
    // Runs one raw statement on the application database (AppDatabase).
    std::function<QCoro::Task<void>(QString statement)> appDatabaseExecute;

    // The live-recording state: whether a recording runs.
    std::function<bool()> isLiveRecording;
    // TranscriptDraftLocalDataSource.latestRestorable: whether there is one.
    StoreProbe hasRestorableTranscriptDraft;
    // MessageLocalDataSource.hasPendingMessages
    StoreProbe hasPendingMessages;
};

// The session's stores: the process-wide preferences, the installed token store and
// the operations of the feature stores built so far.
extern const Provider<LocalDataStores> localDataStoresProvider;
