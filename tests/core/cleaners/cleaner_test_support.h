/*
 * Gives the cleaner tests a small world to clean: real preferences, a token store holding a known
 * value, and store operations that append a label to one shared list when they run. A test takes
 * stores(), may replace single operations, hands the result to a container or cleaner, and
 * afterwards reads ran and keys().
 */
#pragma once

#include "test_dirs.h"

#include "core/cleaners/local_data_stores.h"
#include "core/network/in_memory_token_store.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"

#include <QStringList>

#include <memory>
#include <stdexcept>

// Real preferences in a temporary folder, an in-memory secure store and feature stores
// that note each operation run on them, in order.
struct CleanerWorld {
    // The preferences must finish init() before use. The path comes from dirs, which is ready here
    // because it is declared before prefs.
    CleanerWorld() {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath(QStringLiteral("prefs.json")));
        runTask(prefs->init());
    }

    void store(const QString& key, const QString& value = QStringLiteral("x")) {
        runTask(prefs->saveString(key, value));
    }
    QStringList keys() const { return prefs->keys(); }

    StoreClearOperation noting(const QString& what) {
        // The label is recorded when the operation runs, not when it is made. The coroutine reads
        // its captures through the lambda object, so both that object and this world have to live
        // until the task ends.
        return [this, what]() -> QCoro::Task<void> {
            ran.append(what);
            co_return;
        };
    }
    StoreClearOperation throwing(const QString& what) {
        return [this, what]() -> QCoro::Task<void> {
            // Noted before the throw, so a failed operation still shows in ran as attempted.
            ran.append(what);
            throw std::runtime_error("disk full");
            co_return;
        };
    }

    // Every feature store present, each noting its operation.
    LocalDataStores stores() {
        LocalDataStores s;
        s.prefs = prefs;
        s.tokenStore = tokens;
        s.conversationSyncQueueClear = noting("sync_queue");
        // Written out because this operation returns a Result, which noting() does not produce.
        s.fileCacheClear = [this]() -> QCoro::Task<Result<>> {
            ran.append("file_cache");
            co_return Success<>{};
        };
        s.cachedMessagesClear = noting("messages");
        s.cachedConversationsClear = noting("conversations");
        s.mentionableUsersClear = noting("mentionable_users");
        s.pinnedMessagesClear = noting("pinned_messages");
        s.llmCacheClear = noting("llm");
        s.collectionCacheClear = noting("collections");
        s.coreMemoryCacheClear = noting("core_memories");
        s.noteCacheClear = noting("notes");
        s.meetingMinuteCacheClear = noting("meeting_minutes");
        s.memberCacheClear = noting("members");
        s.mentionableKeywordsCacheClear = noting("keywords");
        s.downloadedAttachmentsClear = noting("downloaded_attachments");
        s.downloadQueueAbandon = noting("download_queue");
        s.haltLiveRecordingDrafts = [this] { ran.append("halt_live_recording"); };
        s.outboxClear = noting("outbox");
        s.transcriptDraftsClear = noting("transcript_drafts");
        s.audioWaveformsClear = noting("waveforms");
        // Records the SQL text itself, which is why tests look for "VACUUM;" in ran.
        s.appDatabaseExecute = [this](QString statement) -> QCoro::Task<void> {
            ran.append(statement);
            co_return;
        };
        return s;
    }

    // The 15 labels in the order the cleaners must run them. Renaming a label in stores() or
    // reordering the cleaners means changing this list too.
    static QStringList serverCacheOperations() {
        return {"sync_queue",
                "file_cache",
                "messages",
                "conversations",
                "mentionable_users",
                "pinned_messages",
                "llm",
                "collections",
                "core_memories",
                "notes",
                "meeting_minutes",
                "members",
                "keywords",
                "downloaded_attachments",
                "download_queue"};
    }

    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<InMemoryTokenStore> tokens =
        std::make_shared<InMemoryTokenStore>(QStringLiteral("bearer-secret"));
    QStringList ran;
};
