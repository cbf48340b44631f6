#pragma once

#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_cursor.h"
#include "features/conversation/domain/entities/seen_by.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CachedMessagesDao;
class PendingMessagesDao;
class SharedPrefUtils;
class TimeSource;

// What the conversation feature keeps of messages on this device: cached server
// messages (raw JSON per row), each conversation's sync cursor in the preferences
// ("msg_sync_cursor_" + slug), and the outbox of failed sends.
//
// Never throws: every operation logs a failure under "MessageLocalDataSource" and
// returns the neutral value, so callers treat a failed cache like an empty one.
class MessageLocalDataSource {
public:
    static constexpr const char* logName = "MessageLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "msg_sync_cursor_";
    static constexpr int maxCachedPerConversation = 2000;
    static constexpr qint64 retentionSeconds = 7 * 24 * 60 * 60;

    // `prefs` null means the process-wide store; `time` null the real clock.
    MessageLocalDataSource(CachedMessagesDao& cachedMessages, PendingMessagesDao& pendingMessages,
                           std::shared_ptr<SharedPrefUtils> prefs = nullptr,
                           TimeSource* time = nullptr);

    // ---- cached messages ----
    // Caches the server messages (optimistic "temp_" ones are skipped), then caps the
    // conversation at its 2000 newest rows.
    QCoro::Task<void> upsertMessages(QString slug, QList<ChatMessageModel> messages,
                                     QDateTime cachedAt);
    // Writes one authoritative server copy; a cached seen flag is kept.
    QCoro::Task<void> upsertReconciledMessage(QString slug, ChatMessageModel message,
                                              QDateTime cachedAt);
    // Newest first: the newest `limit`, or with `before` at most 15 created at or
    // before it. Rows that do not parse are dropped.
    QCoro::Task<QList<ChatMessageModel>> getMessages(QString slug, int limit,
                                                     std::optional<QString> currentUserId = {},
                                                     std::optional<QDateTime> before = {});
    QCoro::Task<std::optional<MessageCursor>> getCursor(QString slug);
    // Stores the cursor only when it is newer than the stored one.
    QCoro::Task<void> setSyncCursor(QString slug, MessageCursor cursor);
    QCoro::Task<void> clearSyncCursor(QString slug);
    QCoro::Task<void> clearCachedConversation(QString slug);
    QCoro::Task<void> markSeenUpTo(QString slug, QDateTime upTo);
    QCoro::Task<void> mergeSeenIntoCache(QString slug, QStringList messageIds, SeenBy reader);
    QCoro::Task<void> mergeReactionIntoCache(QString messageId, QString reactionId, QString userId,
                                             QString reactionType, bool added);
    // Conversations whose rows were all cached more than 7 days ago; returns how many.
    QCoro::Task<int> sweepIdleConversations();
    // Rows beyond the newest 500 of a conversation created more than 7 days ago.
    QCoro::Task<int> sweepAgedMessages();
    // Every cached message and every message cursor; the outbox stays.
    QCoro::Task<void> clearCachedOnly();

    // isMe from the sender (system messages unchanged); no user id: not mine.
    static ChatMessageModel withDerivedIsMe(const ChatMessageModel& message,
                                            const std::optional<QString>& currentUserId);

    // ---- outbox ----
    QCoro::Task<void> savePending(ChatMessage message, QString slug);
    // Oldest first, as failed messages of the current user; rows whose uploads are
    // 7 days or more old are deleted instead.
    QCoro::Task<QList<ChatMessage>> pendingForSlug(QString slug, QString currentUserId,
                                                   QString currentUserName,
                                                   std::optional<QString> currentUserAvatar);
    QCoro::Task<void> removePending(QString tempId);
    QCoro::Task<bool> hasPendingMessages();
    QCoro::Task<int> sweepExpiredPendingUploads();
    QCoro::Task<void> clearOutboxOnly();

private:
    SharedPrefUtils& prefs() const;
    QDateTime retentionCutoff() const;
    std::optional<MessageCursor> readPersistedCursor(const QString& slug) const;
    // The cursor as getCursor() gives it; throws on database errors.
    QCoro::Task<std::optional<MessageCursor>> effectiveCursor(QString slug);
    QCoro::Task<void> writeCursorIfNewer(QString slug, MessageCursor cursor);

    CachedMessagesDao& cachedMessages_;
    PendingMessagesDao& pendingMessages_;
    std::shared_ptr<SharedPrefUtils> prefs_;
    TimeSource& time_;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
