/*
 * The contract between the collection feature and its data. A typical refresh asks
 * checkCollections, tests the answer with hasChangesSince, fetches pages with syncCollections
 * while hasNext is set, and stores rows and cursor through the cache calls. These steps are
 * separate calls, so their order is up to the caller.
 */
#pragma once

#include "core/types/result.h"
#include "features/collection/domain/entities/collection_sync.h"
#include "features/collection/domain/entities/collection_with_chats.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/domain/entities/conversation_check_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// Collections: the server, the collection cache with its cursor and the two freshness
// whispers. Server calls complete with a Result; cache calls never fail.
class CollectionRepository {
public:
    // Virtual so that an implementation can be destroyed through a pointer to this interface.
    virtual ~CollectionRepository() = default;

    virtual QCoro::Task<Result<QList<Collection>>> getCollections() = 0;
    // Arguments are taken by value because the methods are coroutines: a reference could dangle
    // once the call is suspended and the caller's string is gone.
    virtual QCoro::Task<Result<CollectionWithChats>> getCollectionDetail(QString id) = 0;
    virtual QCoro::Task<Result<Collection>> createCollection(QString colorCode,
                                                             std::optional<QString> conversationId,
                                                             QString icon, QString title) = 0;
    // Four strings in a row, with the id third: a swapped pair compiles without complaint.
    virtual QCoro::Task<Result<Collection>> updateCollection(QString colorCode, QString icon,
                                                             QString id, QString title) = 0;
    // Concerns the server; a cached copy is removed by deleteCachedCollection.
    virtual QCoro::Task<Result<void>> deleteCollection(QString id) = 0;
    virtual QCoro::Task<Result<void>> addConversationToCollection(QString collectionId,
                                                                  QString conversationId) = 0;
    virtual QCoro::Task<Result<void>> removeConversationFromCollection(QString collectionId,
                                                                       QString conversationId) = 0;
    virtual QCoro::Task<Result<CollectionCheckResult>> checkCollections(QString since) = 0;
    // The id comes before the time here, the reverse of the field order in CollectionCursor, and
    // both have the same type. Continue a paged sync with nextSinceId and nextSince from the page
    // before.
    virtual QCoro::Task<Result<CollectionSyncResult>>
    syncCollections(std::optional<QString> sinceId, std::optional<QString> since) = 0;
    // Callers asking the same (collection, since) while one request runs share it.
    virtual QCoro::Task<Result<ConversationCheckResult>>
    checkCollectionConversations(QString collectionId, QString since) = 0;
    virtual QCoro::Task<Result<ConversationSyncResponseModel>>
    syncCollectionConversations(QString collectionId, std::optional<QString> sinceId,
                                std::optional<QString> since) = 0;

    // The cache calls name a company while the server calls above do not, so the caller must pass
    // the company the rows were fetched for.
    virtual QCoro::Task<QList<Collection>> getCachedCollections(QString companyId) = 0;
    virtual QCoro::Task<void> cacheCollections(QList<Collection> collections,
                                               QString companyId) = 0;
    virtual QCoro::Task<void> reconcileCachedCollections(QList<Collection> collections,
                                                         QString companyId) = 0;
    // Rows of a delta page can carry isDeleted, so this list is a set of changes and not the full
    // list of the company.
    virtual QCoro::Task<void> upsertDeltaPage(QList<Collection> collections, QString companyId) = 0;
    virtual QCoro::Task<void> deleteCachedCollection(QString collectionId, QString companyId) = 0;
    virtual QCoro::Task<std::optional<CollectionCursor>>
    getCollectionsCursor(QString companyId) = 0;
    // Writes only a newer cursor.
    virtual QCoro::Task<void> setCollectionsCursor(QString companyId, CollectionCursor cursor) = 0;
    virtual QCoro::Task<void> clearCollectionsCursor(QString companyId) = 0;

    // "client-collection-check" on the user's private channel; Success once it went out.
    virtual Result<bool> sendCollectionCheck(QString companyId, QString since, QString userId) = 0;
    // "client-collection-conversations-check".
    virtual Result<bool> sendCollectionConversationsCheck(QString collectionId, QString since,
                                                          std::optional<QString> userId) = 0;
};
