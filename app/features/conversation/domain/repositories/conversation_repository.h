/*
 * Abstract contract through which callers reach conversation data, as coroutines that may suspend.
 * Rows from the server calls come back to the caller, who can pass the same models on to the cache
 * calls. Most cache calls are addressed by company id plus list type, and the sync cursor is kept
 * under that same pair. Parameters are taken by value because a coroutine may still need them
 * after the caller's own variables are gone.
 */
#pragma once

#include "base_repositories/api/http_response.h"
#include "core/types/result.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/data/models/conversation_sync_response_model.h"
#include "features/conversation/domain/entities/conversation.h"
#include "features/conversation/domain/entities/conversation_check_result.h"
#include "features/conversation/domain/entities/conversation_cursor.h"
#include "features/conversation/domain/entities/forward_target.h"
#include "features/conversation/domain/entities/paginated_conversations.h"

#include <QCoroTask>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Conversations: the server, the conversation cache and the check and typing whispers.
// Nothing throws; server calls complete with a Result, cache calls with the cache's
// neutral value. Rows are handed out as models (a Conversation with the server's object)
// so that callers can write them to the cache.
class ConversationRepository {
public:
    virtual ~ConversationRepository() = default;

    // The page size is always 30, whatever `perPage` says.
    virtual QCoro::Task<Result<QList<ConversationModel>>>
    getConversations(QString aiAction, QString companyId, bool isExternalEnabled, int page,
                     int perPage, std::optional<QString> search) = 0;
    // The two optional anchors are both text and sinceId comes first, so swapped arguments would
    // still compile.
    virtual QCoro::Task<Result<ConversationSyncResponseModel>>
    syncConversations(QString aiAction, QString companyId, bool isExternalEnabled, int perPage,
                      std::optional<QString> sinceId, std::optional<QString> updatedSince) = 0;
    // Answers with a check result and no rows. sendConversationCheck asks over the socket instead,
    // and its Result only tells whether the question went out.
    virtual QCoro::Task<Result<ConversationCheckResult>>
    checkConversations(QString aiAction, QString companyId, bool isExternalEnabled,
                       std::optional<QString> since) = 0;
    // The whole reply: the caller reads the new slug or the server's message from it.
    virtual QCoro::Task<Result<HttpResponse>>
    createConversation(QString aiAction, QString companyId, bool includeCompanyOwner,
                       bool isExternalEnabled, QString name, QString type) = 0;
    // The name and the upload are independent optionals, so a caller can pass one without the
    // other; an absent value is distinct from an empty string.
    virtual QCoro::Task<Result<ConversationModel>>
    updateConversation(QString slug, std::optional<QString> name,
                       std::optional<QString> uploadId) = 0;
    // Unlike getConversations, which gives a bare list, the page data comes along with the rows.
    virtual QCoro::Task<Result<PaginatedConversations>> getArchivedConversations(int page,
                                                                                 int perPage) = 0;
    // These are not conversation models, so they cannot be handed to cacheConversations.
    virtual QCoro::Task<Result<QList<ForwardTarget>>> getForwardTargets() = 0;
    virtual QCoro::Task<Result<ConversationModel>> archiveConversation(QString slug) = 0;
    virtual QCoro::Task<Result<ConversationModel>> unarchiveConversation(QString slug) = 0;
    // Invitations are addressed by conversation id, while archiving goes by slug; both are plain
    // strings, so the compiler will not catch a mix-up. The reply is raw JSON and not a row to
    // cache.
    virtual QCoro::Task<Result<QJsonValue>> declineInvitation(QString conversationId) = 0;
    virtual QCoro::Task<Result<QJsonValue>> acceptInvitation(QString conversationId) = 0;
    // Success carries no updated row, so there is nothing in the reply to write to the cache.
    virtual QCoro::Task<Result<void>> setConfidential(QString slug) = 0;

    // "client-conversation-check" on the user's private channel; Success(true) when it went
    // out. `since` absent is sent as null.
    virtual QCoro::Task<Result<bool>> sendConversationCheck(QString aiAction, QString companyId,
                                                            bool isExternalEnabled,
                                                            std::optional<QString> since,
                                                            QString userId) = 0;
    // "client-user-typing" on the conversation's presence channel; never fails.
    virtual QCoro::Task<Result<void>> sendTyping(bool isTyping, QString slug,
                                                 std::optional<QString> userId) = 0;

    virtual QCoro::Task<void> cacheConversations(QString companyId,
                                                 QList<ConversationModel> conversations,
                                                 QString listType) = 0;
    // Takes one thing more than cacheConversations: whether the rows are the complete list, which
    // the rows themselves cannot show.
    virtual QCoro::Task<void> reconcileCachedConversations(QString companyId,
                                                           QList<ConversationModel> conversations,
                                                           bool isComplete, QString listType) = 0;
    // No Result here: a cache failure comes back as the neutral value, so the caller cannot tell
    // it from an empty cache.
    virtual QCoro::Task<QList<ConversationModel>>
    getCachedConversations(QString companyId, int limit, QString listType) = 0;
    virtual QCoro::Task<std::optional<ConversationCursor>>
    getCachedConversationCursor(QString companyId, QString listType) = 0;
    // Kept apart from cacheConversations, so storing rows and moving the cursor are two separate
    // steps for the caller.
    virtual QCoro::Task<void> persistConversationSyncCursor(QString companyId,
                                                            ConversationCursor cursor,
                                                            QString listType) = 0;
    virtual QCoro::Task<void> clearConversationSyncCursor(QString companyId, QString listType) = 0;
    virtual QCoro::Task<void> deleteCachedConversationsForList(QString companyId,
                                                               QString listType) = 0;
    // The list type comes last here but before the slug in deleteCachedConversationBySlug; all are
    // strings, so check the order at each call.
    virtual QCoro::Task<void>
    deleteCachedConversationById(QString companyId, QString conversationId, QString listType) = 0;
    // Ids and slugs are two lists of the same type with the list type between them; swapping the
    // lists would compile.
    virtual QCoro::Task<void> deleteCachedConversationsBatch(QString companyId, QStringList ids,
                                                             QString listType,
                                                             QStringList slugs) = 0;
    virtual QCoro::Task<void> deleteCachedConversationBySlug(QString companyId, QString listType,
                                                             QString slug) = 0;
    // The collection id comes first and the company id second, unlike the other cache calls, and
    // no list type is given.
    virtual QCoro::Task<void> moveCachedConversationToCollection(QString collectionId,
                                                                 QString companyId,
                                                                 QString conversationId) = 0;
    virtual QCoro::Task<void> markCachedConversationInCollection(QString collectionId,
                                                                 QString companyId,
                                                                 QString conversationId) = 0;
    // Either key may be left out, so a caller who knows only the id or only the slug can still
    // ask.
    virtual QCoro::Task<std::optional<ConversationCollectionMembership>>
    findCachedCollectionMembership(QString companyId, std::optional<QString> conversationId,
                                   std::optional<QString> slug) = 0;
    // Returns no Result, which by the rule above makes it a cache call: its completion says
    // nothing about the server.
    virtual QCoro::Task<void> markConversationRead(QString companyId, QString listType,
                                                   QString slug) = 0;
};
