#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/conversation/data/db/cached_conversations_table.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/domain/entities/conversation_cursor.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class CachedConversationsDao;
class SharedPrefUtils;

// The collection a conversation is in, and the cached conversation when the row is
// full (a membership marker has none).
struct ConversationCollectionMembership {
    QString collectionId;
    std::optional<ConversationModel> conversation;

    bool operator==(const ConversationCollectionMembership&) const = default;
};

// The cached conversation lists per company and list type, and their sync cursors
// ("conv_sync_cursor_<company>_<type>"). A conversation in a collection lives only
// in its collection rows, never in a flat list of the same company.
//
// Never throws: a failure is logged under "ConversationLocalDataSource" and gives
// the neutral value, so callers treat it like an empty cache.
class ConversationLocalDataSource {
public:
    static constexpr const char* logName = "ConversationLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "conv_sync_cursor_";
    static constexpr const char* collectionPrefix = "collection:";

    // `prefs` null means the process-wide store.
    explicit ConversationLocalDataSource(CachedConversationsDao& dao,
                                         std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Writes a page; deletes nothing of the list itself.
    QCoro::Task<void> upsertConversations(QDateTime cachedAt, QString companyId,
                                          QList<ConversationModel> conversations, QString listType);
    // Writes the list's first page and prunes the rows the page no longer lists
    // (only those at or after the page's oldest time unless `isComplete`).
    QCoro::Task<void> reconcileConversations(QDateTime cachedAt, QString companyId,
                                             QList<ConversationModel> conversations,
                                             bool isComplete, QString listType);
    QCoro::Task<QList<ConversationModel>> getConversations(QString companyId, int limit,
                                                           QString listType);
    QCoro::Task<std::optional<ConversationCursor>> getCursor(QString companyId, QString listType);
    // Stores the cursor only when it is newer than the stored one.
    QCoro::Task<void> setSyncCursor(QString companyId, ConversationCursor cursor, QString listType);
    QCoro::Task<void> clearSyncCursor(QString companyId, QString listType);
    QCoro::Task<void> deleteForList(QString companyId, QString listType);
    QCoro::Task<void> deleteById(QString companyId, QString conversationId, QString listType);
    QCoro::Task<void> deleteBatch(QString companyId, QStringList ids, QString listType,
                                  QStringList slugs);
    QCoro::Task<void> deleteBySlug(QString companyId, QString listType, QString slug);
    // Sets "unseen_messages_count" to 0 in the cached JSON; nothing else changes.
    QCoro::Task<void> markConversationRead(QString companyId, QString listType, QString slug);
    QCoro::Task<void> moveToCollection(QString collectionId, QString companyId,
                                       QString conversationId);
    QCoro::Task<void> markConversationInCollection(QString collectionId, QString companyId,
                                                   QString conversationId);
    QCoro::Task<std::optional<ConversationCollectionMembership>>
    findCollectionMembership(QString companyId, std::optional<QString> conversationId,
                             std::optional<QString> slug);
    // Every row and every "conv_sync_cursor_" preference.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& companyId, const QString& listType);

private:
    std::optional<ConversationCursor> readPersistedCursor(const QString& key) const;
    std::optional<ConversationModel> rowToModel(const CachedConversationRow& row) const;
    static bool isCollectionList(const QString& listType);
    static std::optional<CachedConversationsCompanion>
    toCompanion(const ConversationModel& conversation, const QString& companyId,
                const QString& listType, const QDateTime& cachedAt);

    CachedConversationsDao& dao_;
    CachedListSupport cache_;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
