/*
 * Declares the repository that serves conversations from a remote data source, a local cache and a
 * socket service behind one domain interface. The return types split the methods: server calls and
 * whispers report through Result, while the cache methods return bare values, so a cache problem
 * cannot reach the caller as a Failure. Cache entries are addressed by companyId, mostly together
 * with a listType, and a caller has to use the same pair for writing, reading, cursors and
 * deletion.
 */
#pragma once

#include "features/conversation/domain/repositories/conversation_repository.h"

#include <memory>

// A forward declaration is enough for the shared_ptr members, because shared_ptr fixes its deleter
// when the pointer is first made. A unique_ptr in its place would need the full type wherever this
// class is destroyed.
class ConversationRemoteDataSource;
class ReverbService;

class ConversationRepositoryImpl final : public ConversationRepository {
public:
    static constexpr char logName[] = "ConversationRepository";
    // Holds a non-ASCII dash, as checkNotSent does, so it must be decoded as UTF-8 when turned
    // into a QString; Latin-1 decoding would garble it.
    static constexpr char checkNoUser[] = "Conversation check not sent — no user id";
    static constexpr char checkNotSent[] = "Conversation check not sent — socket unavailable";

    // `socket` null: whispers are never sent.
    ConversationRepositoryImpl(std::shared_ptr<ConversationRemoteDataSource> remote,
                               std::shared_ptr<ConversationLocalDataSource> local,
                               std::shared_ptr<ReverbService> socket);

    // Arguments are taken by value here and below so that the coroutine frame owns them. A
    // reference parameter could dangle once the coroutine suspends and the caller's temporary is
    // gone.
    QCoro::Task<Result<QList<ConversationModel>>>
    getConversations(QString aiAction, QString companyId, bool isExternalEnabled, int page,
                     int perPage, std::optional<QString> search) override;
    // sinceId and updatedSince share one type and stand side by side, so swapping them compiles
    // without a warning.
    QCoro::Task<Result<ConversationSyncResponseModel>>
    syncConversations(QString aiAction, QString companyId, bool isExternalEnabled, int perPage,
                      std::optional<QString> sinceId, std::optional<QString> updatedSince) override;
    // The answer comes back in the Result itself. sendConversationCheck takes the same filters but
    // yields only a bool, so its return value never carries check data.
    QCoro::Task<Result<ConversationCheckResult>>
    checkConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                       std::optional<QString> since) override;
    // Hands back the HttpResponse, unlike the update and archive calls, which give a
    // ConversationModel; the caller has to read the body itself.
    QCoro::Task<Result<HttpResponse>> createConversation(QString aiAction, QString companyId,
                                                         bool includeCompanyOwner,
                                                         bool isExternalEnabled, QString name,
                                                         QString type) override;
    QCoro::Task<Result<ConversationModel>>
    updateConversation(QString slug, std::optional<QString> name,
                       std::optional<QString> uploadId) override;
    QCoro::Task<Result<PaginatedConversations>> getArchivedConversations(int page,
                                                                         int perPage) override;
    QCoro::Task<Result<QList<ForwardTarget>>> getForwardTargets() override;
    QCoro::Task<Result<ConversationModel>> archiveConversation(QString slug) override;
    QCoro::Task<Result<ConversationModel>> unarchiveConversation(QString slug) override;
    // Invitations are keyed by conversation id, while archiving and updating are keyed by slug.
    // Both are plain QStrings, so the compiler will not catch a mix-up.
    QCoro::Task<Result<QJsonValue>> declineInvitation(QString conversationId) override;
    QCoro::Task<Result<QJsonValue>> acceptInvitation(QString conversationId) override;
    QCoro::Task<Result<void>> setConfidential(QString slug) override;

    QCoro::Task<Result<bool>> sendConversationCheck(QString aiAction, QString companyId,
                                                    bool isExternalEnabled,
                                                    std::optional<QString> since,
                                                    QString userId) override;
    // Here userId is optional, whereas sendConversationCheck demands a string.
    QCoro::Task<Result<void>> sendTyping(bool isTyping, QString slug,
                                         std::optional<QString> userId) override;

    QCoro::Task<void> cacheConversations(QString companyId, QList<ConversationModel> conversations,
                                         QString listType) override;
    QCoro::Task<void> reconcileCachedConversations(QString companyId,
                                                   QList<ConversationModel> conversations,
                                                   bool isComplete, QString listType) override;
    QCoro::Task<QList<ConversationModel>> getCachedConversations(QString companyId, int limit,
                                                                 QString listType) override;
    // An optional result lets the caller tell a missing cursor from a stored one.
    QCoro::Task<std::optional<ConversationCursor>>
    getCachedConversationCursor(QString companyId, QString listType) override;
    QCoro::Task<void> persistConversationSyncCursor(QString companyId, ConversationCursor cursor,
                                                    QString listType) override;
    QCoro::Task<void> clearConversationSyncCursor(QString companyId, QString listType) override;
    QCoro::Task<void> deleteCachedConversationsForList(QString companyId,
                                                       QString listType) override;
    QCoro::Task<void> deleteCachedConversationById(QString companyId, QString conversationId,
                                                   QString listType) override;
    // listType sits between the two lists; ids and slugs have the same type, so their order
    // matters.
    QCoro::Task<void> deleteCachedConversationsBatch(QString companyId, QStringList ids,
                                                     QString listType, QStringList slugs) override;
    QCoro::Task<void> deleteCachedConversationBySlug(QString companyId, QString listType,
                                                     QString slug) override;
    // collectionId comes before companyId here and in the next method, unlike the other cache
    // methods, which start with companyId.
    QCoro::Task<void> moveCachedConversationToCollection(QString collectionId, QString companyId,
                                                         QString conversationId) override;
    QCoro::Task<void> markCachedConversationInCollection(QString collectionId, QString companyId,
                                                         QString conversationId) override;
    QCoro::Task<std::optional<ConversationCollectionMembership>>
    findCachedCollectionMembership(QString companyId, std::optional<QString> conversationId,
                                   std::optional<QString> slug) override;
    QCoro::Task<void> markConversationRead(QString companyId, QString listType,
                                           QString slug) override;

private:
    std::shared_ptr<ConversationRemoteDataSource> remote_;
    std::shared_ptr<ConversationLocalDataSource> local_;
    std::shared_ptr<ReverbService> socket_;
};
