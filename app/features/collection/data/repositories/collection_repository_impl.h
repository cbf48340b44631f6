/*
 * Declares a repository whose three collaborators are handed in and never call each other through
 * it. Fetched collections are not written to the cache on the way: the caller passes them on to
 * the cache methods and moves the cursor itself. The exception to plain forwarding is
 * checkCollectionConversations, which works with runCheck and the hash of flights to let
 * overlapping equal requests share one reply.
 */
#pragma once

#include "features/collection/domain/repositories/collection_repository.h"

#include <QHash>

#include <memory>

class CollectionLocalDataSource;
class CollectionRemoteDatasource;
class ReverbService;
// A declaration is enough here because the header merely names the type and holds it through
// shared_ptr. Code that creates, finishes or awaits a flight needs the full definition.
template <class T> class SharedFlight;

// The REST client, the collection cache and the realtime socket behind
// CollectionRepository. Its only state is the conversation checks under way.
class CollectionRepositoryImpl final : public CollectionRepository {
public:
    static constexpr char logName[] = "CollectionRepository";

    // `socket` may be null: no whisper is sent.
    CollectionRepositoryImpl(std::shared_ptr<CollectionRemoteDatasource> remote,
                             std::shared_ptr<CollectionLocalDataSource> local,
                             std::shared_ptr<ReverbService> socket);
    ~CollectionRepositoryImpl() override;

    QCoro::Task<Result<QList<Collection>>> getCollections() override;
    QCoro::Task<Result<CollectionWithChats>> getCollectionDetail(QString id) override;
    QCoro::Task<Result<Collection>> createCollection(QString colorCode,
                                                     std::optional<QString> conversationId,
                                                     QString icon, QString title) override;
    QCoro::Task<Result<Collection>> updateCollection(QString colorCode, QString icon, QString id,
                                                     QString title) override;
    QCoro::Task<Result<void>> deleteCollection(QString id) override;
    QCoro::Task<Result<void>> addConversationToCollection(QString collectionId,
                                                          QString conversationId) override;
    QCoro::Task<Result<void>> removeConversationFromCollection(QString collectionId,
                                                               QString conversationId) override;
    QCoro::Task<Result<CollectionCheckResult>> checkCollections(QString since) override;
    QCoro::Task<Result<CollectionSyncResult>>
    syncCollections(std::optional<QString> sinceId, std::optional<QString> since) override;
    // Sharing lasts as long as the request: once the result is in, the entry is gone and the next
    // equal call asks the server again. Results are not kept.
    QCoro::Task<Result<ConversationCheckResult>>
    checkCollectionConversations(QString collectionId, QString since) override;
    QCoro::Task<Result<ConversationSyncResponseModel>>
    syncCollectionConversations(QString collectionId, std::optional<QString> sinceId,
                                std::optional<QString> since) override;

    QCoro::Task<QList<Collection>> getCachedCollections(QString companyId) override;
    QCoro::Task<void> cacheCollections(QList<Collection> collections, QString companyId) override;
    QCoro::Task<void> reconcileCachedCollections(QList<Collection> collections,
                                                 QString companyId) override;
    QCoro::Task<void> upsertDeltaPage(QList<Collection> collections, QString companyId) override;
    QCoro::Task<void> deleteCachedCollection(QString collectionId, QString companyId) override;
    QCoro::Task<std::optional<CollectionCursor>> getCollectionsCursor(QString companyId) override;
    QCoro::Task<void> setCollectionsCursor(QString companyId, CollectionCursor cursor) override;
    QCoro::Task<void> clearCollectionsCursor(QString companyId) override;

    // Neither whisper is a coroutine; the outcome is known when the call returns.
    Result<bool> sendCollectionCheck(QString companyId, QString since, QString userId) override;
    Result<bool> sendCollectionConversationsCheck(QString collectionId, QString since,
                                                  std::optional<QString> userId) override;

    // Conversation checks still under way.
    int pendingConversationChecks() const { return int(pendingChecks_.size()); }

private:
    using CheckFlight = SharedFlight<Result<ConversationCheckResult>>;

    // Static so that it cannot reach members through this. Whatever it needs after its suspension
    // comes in as a parameter and lives in its own frame.
    static QCoro::Task<void>
    runCheck(std::shared_ptr<CollectionRemoteDatasource> remote,
             std::shared_ptr<QHash<QString, std::shared_ptr<CheckFlight>>> pending, QString key,
             std::shared_ptr<CheckFlight> flight, QString collectionId, QString since);

    // Shared ownership lets a suspended call keep its own copy of a data source beyond the
    // repository's lifetime.
    std::shared_ptr<CollectionRemoteDatasource> remote_;
    std::shared_ptr<CollectionLocalDataSource> local_;
    std::shared_ptr<ReverbService> socket_;
    // Running checks per "collectionId|since" key. Each runCheck in progress holds a share too, so
    // it can still remove its entry after the repository has been destroyed.
    std::shared_ptr<QHash<QString, std::shared_ptr<CheckFlight>>> pendingChecksPtr_;
    // Shorthand for the hash above. It has to stay declared after pendingChecksPtr_, because it is
    // initialised by dereferencing that pointer, and the pointer must not be given another hash
    // later, or the two would refer to different ones.
    QHash<QString, std::shared_ptr<CheckFlight>>& pendingChecks_;
};
