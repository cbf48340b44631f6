#pragma once

#include "core/cleaners/operation_cleaner.h"

#include <memory>

// The cleaners whose whole work is one operation of the store they empty: one row each,
// the name the lists know and the name their log lines carry.
struct StoreCleaner {
    const char* name;
    const char* logName;

    std::shared_ptr<LocalDataCleaner> with(StoreClearOperation operation) const {
        return std::make_shared<OperationCleaner>(
            QString::fromLatin1(name), QString::fromLatin1(logName), std::move(operation));
    }
};

namespace store_cleaners {

// Drops the queued background catch-up of conversations (ConversationSyncQueue.clear).
inline constexpr StoreCleaner backgroundSyncQueue{"background_message_sync_queue",
                                                  "BackgroundSyncQueueCleaner"};
// Deletes the cached AI chat sessions and their messages.
inline constexpr StoreCleaner llmCache{"llm_cache", "LlmCacheCleaner"};
// Deletes the cached collections and their sync cursor.
inline constexpr StoreCleaner collectionCache{"collection_cache", "CollectionCacheCleaner"};
// Deletes the cached core memories and their sync cursor.
inline constexpr StoreCleaner coreMemoryCache{"core_memory_cache", "CoreMemoryCacheCleaner"};
// Deletes the cached notes and their sync cursor.
inline constexpr StoreCleaner noteCache{"note_cache", "NoteCacheCleaner"};
// Deletes the cached meeting minutes and their sync cursor.
inline constexpr StoreCleaner meetingMinuteCache{"meeting_minute_cache",
                                                 "MeetingMinuteCacheCleaner"};
// Deletes the cached company members and their sync cursor.
inline constexpr StoreCleaner memberCache{"member_cache", "MemberCacheCleaner"};
// Deletes the cached AI mention keywords and their sync cursor.
inline constexpr StoreCleaner mentionableKeywordsCache{"mentionable_keywords_cache",
                                                       "MentionableKeywordsCacheCleaner"};
// Deletes the downloaded attachment files and their records.
inline constexpr StoreCleaner downloadedAttachments{"downloaded_attachments",
                                                    "DownloadedAttachmentsCleaner"};
// Abandons every queued and running attachment download.
inline constexpr StoreCleaner downloadQueue{"attachment_download_queue", "DownloadQueueCleaner"};
// Empties the outbox of unsent messages.
inline constexpr StoreCleaner pendingMessages{"pending_messages", "PendingMessagesCleaner"};
// Deletes every transcript draft.
inline constexpr StoreCleaner transcriptDraft{"transcript_drafts", "TranscriptDraftCleaner"};
// Deletes every stored audio waveform.
inline constexpr StoreCleaner audioWaveforms{"audio_waveforms", "AudioWaveformsCleaner"};

} // namespace store_cleaners
