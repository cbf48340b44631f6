/*
 * Declares the network side of collections as coroutines built on the request methods of
 * BaseAPIRepo, whose constructors it takes over. The sync calls fetch one page of changes, the
 * check calls ask about a given time, and the others read or change a collection or its
 * conversations. The class adds no data members, so calls share nothing here beyond what the base
 * class holds.
 */
#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/collection/domain/entities/collection_sync.h"
#include "features/collection/domain/entities/collection_with_chats.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/domain/entities/conversation_check_result.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

// The "/collections" endpoints. Every call completes with a Result and never throws. Ids go
// into paths through ApiConstants, which encodes them and refuses an empty one (a Failure,
// no request).
class CollectionRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "CollectionDatasource";
    // Sent as per_page by both sync calls; getCollections does not use it.
    static constexpr int perPage = 30;

    using BaseAPIRepo::BaseAPIRepo;

    QCoro::Task<Result<QList<Collection>>> getCollections();
    // The id comes before the time, and both are optional text, so a swap compiles.
    QCoro::Task<Result<CollectionSyncResult>> syncCollections(std::optional<QString> sinceId,
                                                              std::optional<QString> since);
    QCoro::Task<Result<CollectionCheckResult>> checkCollections(QString since);
    QCoro::Task<Result<CollectionWithChats>> getCollectionDetail(QString id);
    // Without a conversationId the request leaves that field out.
    QCoro::Task<Result<Collection>> createCollection(QString colorCode,
                                                     std::optional<QString> conversationId,
                                                     QString icon, QString title);
    // Replaces title, colour and icon together; pass the current value for what should not change.
    QCoro::Task<Result<Collection>> updateCollection(QString colorCode, QString icon, QString id,
                                                     QString title);
    QCoro::Task<Result<void>> deleteCollection(QString id);
    QCoro::Task<Result<void>> addConversationToCollection(QString collectionId,
                                                          QString conversationId);
    // Takes only the membership away; deleteCollection is the call for the collection itself.
    QCoro::Task<Result<void>> removeConversationFromCollection(QString collectionId,
                                                               QString conversationId);
    // The rows stay models so the detail can cache them.
    QCoro::Task<Result<ConversationSyncResponseModel>>
    syncCollectionConversations(QString collectionId, std::optional<QString> sinceId,
                                std::optional<QString> since);
    QCoro::Task<Result<ConversationCheckResult>> checkCollectionConversations(QString collectionId,
                                                                              QString since);
};
