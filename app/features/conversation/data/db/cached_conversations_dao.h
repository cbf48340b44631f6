#pragma once

#include "features/conversation/data/db/cached_conversations_table.h"

#include <QCoroTask>
#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// Statements on cached_conversations. Errors reach the caller.
class CachedConversationsDao {
public:
    explicit CachedConversationsDao(AppDatabase& db);

    // One batch; nothing for an empty list. Overwrites rows with the same key.
    QCoro::Task<void> upsertAll(std::vector<CachedConversationsCompanion> rows);
    QCoro::Task<void> upsert(CachedConversationsCompanion row);
    // One transaction: upserts `rows`, then deletes the list's rows whose id is
    // not kept and, with a floor, whose updated_at is at or after it (seconds).
    QCoro::Task<void> reconcileList(QString companyId, QSet<QString> keepIds, QString listType,
                                    std::vector<CachedConversationsCompanion> rows,
                                    std::optional<QDateTime> floor);
    QCoro::Task<int> deleteFlatRowsForConversations(QString companyId, QStringList conversationIds);
    QCoro::Task<QSet<QString>> collectionMemberIds(QString companyId);
    QCoro::Task<std::vector<CachedConversationRow>>
    conversationsForList(QString companyId, int limit, QString listType);
    // The newest row that is not a membership marker.
    QCoro::Task<std::optional<CachedConversationRow>> newestRowForList(QString companyId,
                                                                       QString listType);
    QCoro::Task<int> deleteForList(QString companyId, QString listType);
    QCoro::Task<int> deleteById(QString companyId, QString conversationId, QString listType);
    QCoro::Task<int> deleteByIds(QString companyId, QStringList ids, QString listType);
    QCoro::Task<int> deleteBySlugs(QString companyId, QString listType, QStringList slugs);
    QCoro::Task<int> deleteBySlug(QString companyId, QString listType, QString slug);
    QCoro::Task<std::optional<CachedConversationRow>> rowForSlug(QString companyId,
                                                                 QString listType, QString slug);
    QCoro::Task<std::optional<CachedConversationRow>>
    flatRowForConversation(QString companyId, QString conversationId);
    // A collection row of the conversation, matched by id, or by slug when the id
    // is empty; none without a query when both are empty.
    QCoro::Task<std::optional<CachedConversationRow>>
    collectionRowForConversation(QString companyId, std::optional<QString> conversationId,
                                 std::optional<QString> slug);
    // INSERT OR IGNORE of a membership marker in "collection:<collectionId>".
    QCoro::Task<void> markConversationInCollection(QString collectionId, QString companyId,
                                                   QString conversationId, QDateTime time);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
