/*
 * Puts the server calls, the local cache and the socket whispers for conversations behind one
 * repository. Server methods await remote_ and hand its Result back, some after a conversion or a
 * log line. None of them writes the cache, so a caller that wants a reply stored calls a cache
 * method afterwards. Cache methods await local_ and return no Result. Arguments come by value, so
 * they sit in the coroutine frame and stay valid through the await.
 */
#include "features/conversation/data/repositories/conversation_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/socket/reverb_service.h"
#include "core/socket/socket_channels.h"
#include "features/conversation/data/datasources/conversation_remote_data_source.h"

#include <QDateTime>
#include <QJsonObject>

namespace {

// Builds the scope part of the whisper's log lines: company "7", action "chat" and no externals
// give "company 7 ai_action=chat external=false". An empty company id is written as "unscoped".
QString checkScope(const QString& companyId, const QString& aiAction, bool isExternalEnabled) {
    const QString company =
        companyId.isEmpty() ? QStringLiteral("unscoped") : QStringLiteral("company ") + companyId;
    return company + QStringLiteral(" ai_action=") + aiAction + QStringLiteral(" external=") +
           (isExternalEnabled ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

// remote_ and local_ are used without a null check and must be set; socket_ may be null, which
// makes whispers fail or be skipped.
ConversationRepositoryImpl::ConversationRepositoryImpl(
    std::shared_ptr<ConversationRemoteDataSource> remote,
    std::shared_ptr<ConversationLocalDataSource> local, std::shared_ptr<ReverbService> socket)
    : remote_(std::move(remote)), local_(std::move(local)), socket_(std::move(socket)) {
}

QCoro::Task<Result<QList<ConversationModel>>>
ConversationRepositoryImpl::getConversations(QString aiAction, QString companyId,
                                             bool isExternalEnabled, int page, int /*perPage*/,
                                             std::optional<QString> search) {
    // The cached list is neither read nor used as a fallback here, so a failed request comes back
    // as a failure.
    QCoro::Task<Result<QList<ConversationModel>>> call =
        remote_->getConversations(aiAction, companyId, isExternalEnabled, page, search);
    Result<QList<ConversationModel>> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ConversationSyncResponseModel>> ConversationRepositoryImpl::syncConversations(
    QString aiAction, QString companyId, bool isExternalEnabled, int /*perPage*/,
    std::optional<QString> sinceId, std::optional<QString> updatedSince) {
    // The data source takes updatedSince before sinceId, the reverse of this method's order. Both
    // have the same type, so a swap would still compile. The stored cursor is not read here; the
    // caller passes it in.
    QCoro::Task<Result<ConversationSyncResponseModel>> call =
        remote_->syncConversations(aiAction, companyId, isExternalEnabled, updatedSince, sinceId);
    Result<ConversationSyncResponseModel> result = co_await call;
    co_return result;
}

QCoro::Task<Result<ConversationCheckResult>> ConversationRepositoryImpl::checkConversations(
    QString aiAction, QString companyId, bool isExternalEnabled, std::optional<QString> since) {
    QCoro::Task<Result<ConversationCheckResponseModel>> call =
        remote_->checkConversations(aiAction, companyId, isExternalEnabled, since);
    const Result<ConversationCheckResponseModel> result = co_await call;
    // The Failure is returned as it is, because the two Result types differ in their success data.
    // Past this point success() can be read without a test.
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    co_return Success<ConversationCheckResult>{result.success()->data.toEntity()};
}

QCoro::Task<Result<HttpResponse>>
ConversationRepositoryImpl::createConversation(QString aiAction, QString companyId,
                                               bool includeCompanyOwner, bool isExternalEnabled,
                                               QString name, QString /*type*/) {
    // includeCompanyOwner and isExternalEnabled are neighbouring flags of one type, so their order
    // has to be kept by hand. The caller gets the HTTP response itself and not a
    // ConversationModel.
    QCoro::Task<Result<HttpResponse>> call = remote_->createConversation(
        aiAction, companyId, includeCompanyOwner, isExternalEnabled, name);
    Result<HttpResponse> result = co_await call;
    // The status is read on success and the message on failure, since each exists in just one of
    // the two cases.
    const QString outcome =
        result.isSuccess()
            ? QStringLiteral("success (status %1)").arg(result.success()->data.statusCode)
            : QStringLiteral("failure - ") + result.failure()->message;
    devLog(QStringLiteral("create conversation: ") + outcome);
    co_return result;
}

QCoro::Task<Result<ConversationModel>>
ConversationRepositoryImpl::updateConversation(QString slug, std::optional<QString> name,
                                               std::optional<QString> uploadId) {
    devLog(QStringLiteral("ConversationRepository: updateConversation slug=") + slug);
    // Absent name and uploadId are passed on as absent, not replaced by empty texts. The updated
    // model is returned but the cached row stays as it was.
    QCoro::Task<Result<ConversationModel>> call = remote_->updateConversation(slug, name, uploadId);
    Result<ConversationModel> result = co_await call;
    if (const Failure* failure = result.failure()) {
        devLog(QStringLiteral("ConversationRepository: updateConversation failure - ") +
               failure->message);
    } else {
        devLog(QStringLiteral("ConversationRepository: updateConversation success"));
    }
    co_return result;
}

QCoro::Task<Result<PaginatedConversations>>
ConversationRepositoryImpl::getArchivedConversations(int page, int /*perPage*/) {
    // The paging figures travel inside the result, so this answer needs no separate meta.
    QCoro::Task<Result<PaginatedConversations>> call = remote_->getArchivedConversations(page);
    Result<PaginatedConversations> result = co_await call;
    co_return result;
}

// Converts the data source's models to domain entities in the order received. An empty list is a
// success with no targets, while a failure is passed on before any conversion.
QCoro::Task<Result<QList<ForwardTarget>>> ConversationRepositoryImpl::getForwardTargets() {
    QCoro::Task<Result<QList<ForwardTargetModel>>> call = remote_->getForwardTargets();
    const Result<QList<ForwardTargetModel>> result = co_await call;
    if (const Failure* failure = result.failure()) {
        co_return *failure;
    }
    QList<ForwardTarget> targets;
    for (const ForwardTargetModel& model : result.success()->data) {
        targets.append(model.toEntity());
    }
    co_return Success<QList<ForwardTarget>>{std::move(targets)};
}

// Archives on the server and leaves cached rows alone; dropping the conversation from a cached
// list takes a separate delete call.
QCoro::Task<Result<ConversationModel>>
ConversationRepositoryImpl::archiveConversation(QString slug) {
    QCoro::Task<Result<ConversationModel>> call = remote_->archiveConversation(slug);
    Result<ConversationModel> result = co_await call;
    // The log pairs the slug that was asked for with the id from the reply. A failure is not
    // logged here and reaches the caller through the result.
    if (const auto* success = result.success()) {
        devLogAs<ConversationRepositoryImpl>(
            QStringLiteral("Archived conversation slug=%1 id=%2").arg(slug, success->data.id));
    }
    co_return result;
}

// The counterpart of archiveConversation, with the same rule: the returned model has to be cached
// by the caller if a list is to show it.
QCoro::Task<Result<ConversationModel>>
ConversationRepositoryImpl::unarchiveConversation(QString slug) {
    QCoro::Task<Result<ConversationModel>> call = remote_->unarchiveConversation(slug);
    Result<ConversationModel> result = co_await call;
    if (const auto* success = result.success()) {
        devLogAs<ConversationRepositoryImpl>(
            QStringLiteral("Unarchived conversation slug=%1 id=%2").arg(slug, success->data.id));
    }
    co_return result;
}

QCoro::Task<Result<QJsonValue>>
ConversationRepositoryImpl::declineInvitation(QString conversationId) {
    // Invitations are addressed by conversation id, whereas archiving and updating take the slug;
    // both are plain texts, so the compiler does not catch a mix-up. The reply's JSON is returned
    // without being interpreted.
    QCoro::Task<Result<QJsonValue>> call = remote_->declineInvitation(conversationId);
    Result<QJsonValue> result = co_await call;
    co_return result;
}

QCoro::Task<Result<QJsonValue>>
ConversationRepositoryImpl::acceptInvitation(QString conversationId) {
    // As with declining, the JSON goes back unread and no cached row changes.
    QCoro::Task<Result<QJsonValue>> call = remote_->acceptInvitation(conversationId);
    Result<QJsonValue> result = co_await call;
    co_return result;
}

// Success carries no conversation, so a caller that shows the new state has to update or reload
// its own copy.
QCoro::Task<Result<void>> ConversationRepositoryImpl::setConfidential(QString slug) {
    QCoro::Task<Result<void>> call = remote_->setConfidential(slug);
    Result<void> result = co_await call;
    if (result.isSuccess()) {
        devLogAs<ConversationRepositoryImpl>(
            QStringLiteral("Confidentiality activated for conversation slug=") + slug);
    }
    co_return result;
}

// Whispers a check request on the user's private channel. The user id is tested first because the
// channel name is built from it. Success means the socket took the event; unlike
// checkConversations, this method does not return the check's answer.
QCoro::Task<Result<bool>>
ConversationRepositoryImpl::sendConversationCheck(QString aiAction, QString companyId,
                                                  bool isExternalEnabled,
                                                  std::optional<QString> since, QString userId) {
    const QString scope = checkScope(companyId, aiAction, isExternalEnabled);
    if (userId.isEmpty()) {
        devLog(QStringLiteral("ConversationRepository: conversation-check whisper skipped for ") +
               scope + QStringLiteral(" — no userId"));
        co_return Failure{QString::fromUtf8(checkNoUser)};
    }
    QJsonObject payload;
    // Without a company the key is left out entirely, while "since" below is written in both
    // cases. No company, action "chat" and no since give
    // {"ai_action":"chat","since":null,"is_external_enabled":false}.
    if (!companyId.isEmpty()) {
        payload.insert(QStringLiteral("company_id"), companyId);
    }
    payload.insert(QStringLiteral("ai_action"), aiAction);
    // No time is sent as JSON null; a present but empty text is sent as "".
    payload.insert(QStringLiteral("since"), since ? QJsonValue(*since) : QJsonValue());
    payload.insert(QStringLiteral("is_external_enabled"), isExternalEnabled);
    // A null socket and a refused send both leave this false and end in the same failure.
    const bool sent =
        socket_ && socket_->sendClientEvent(SocketChannels::privateUser(userId), payload,
                                            QStringLiteral("client-conversation-check"));
    if (!sent) {
        devLog(QStringLiteral("ConversationRepository: conversation-check whisper not sent for ") +
               scope + QStringLiteral(" — socket unavailable"));
        co_return Failure{QString::fromUtf8(checkNotSent)};
    }
    devLog(QStringLiteral("ConversationRepository: conversation-check whisper sent for ") + scope +
           QStringLiteral(" since=") + since.value_or(QStringLiteral("null")));
    co_return Success<bool>{true};
}

// Ends in Success in each case, also when there is no user id, no socket or a refused whisper, so
// the result does not tell whether anything was sent. The channel is named by the conversation's
// slug and the user id travels in the payload.
QCoro::Task<Result<void>> ConversationRepositoryImpl::sendTyping(bool isTyping, QString slug,
                                                                 std::optional<QString> userId) {
    if (userId && !userId->isEmpty() && socket_) {
        // Typing is best effort: a refused whisper is logged by the socket and not retried.
        socket_->sendClientEvent(SocketChannels::presenceChat(slug),
                                 QJsonObject{{QStringLiteral("user_id"), *userId},
                                             {QStringLiteral("is_typing"), isTyping}},
                                 QStringLiteral("client-user-typing"));
    }
    co_return Success<void>{};
}

QCoro::Task<void> ConversationRepositoryImpl::cacheConversations(
    QString companyId, QList<ConversationModel> conversations, QString listType) {
    // One timestamp is taken for the whole call, so the rows of a batch are not stamped at
    // different moments here. The list is moved, so it must not be used after this line.
    QCoro::Task<void> writing = local_->upsertConversations(QDateTime::currentDateTime(), companyId,
                                                            std::move(conversations), listType);
    co_await writing;
}

// Hands a fetched list to the cache's reconcile step instead of the plain upsert. isComplete is
// passed on as given and not derived from the list's size, so the caller must know whether it
// holds.
QCoro::Task<void> ConversationRepositoryImpl::reconcileCachedConversations(
    QString companyId, QList<ConversationModel> conversations, bool isComplete, QString listType) {
    QCoro::Task<void> writing = local_->reconcileConversations(
        QDateTime::currentDateTime(), companyId, std::move(conversations), isComplete, listType);
    co_await writing;
}

QCoro::Task<QList<ConversationModel>>
ConversationRepositoryImpl::getCachedConversations(QString companyId, int limit, QString listType) {
    QCoro::Task<QList<ConversationModel>> reading =
        local_->getConversations(companyId, limit, listType);
    QList<ConversationModel> rows = co_await reading;
    co_return rows;
}

// None means the cache has no cursor for this company and list, which ConversationCheckPortImpl
// passes on as no cursor.
QCoro::Task<std::optional<ConversationCursor>>
ConversationRepositoryImpl::getCachedConversationCursor(QString companyId, QString listType) {
    QCoro::Task<std::optional<ConversationCursor>> reading = local_->getCursor(companyId, listType);
    std::optional<ConversationCursor> cursor = co_await reading;
    co_return cursor;
}

// Stores the position for a later sync. Nothing here orders this write against cacheConversations,
// so a caller must await the row write first if the cursor is not to run ahead of the rows.
QCoro::Task<void> ConversationRepositoryImpl::persistConversationSyncCursor(
    QString companyId, ConversationCursor cursor, QString listType) {
    QCoro::Task<void> writing = local_->setSyncCursor(companyId, cursor, listType);
    co_await writing;
}

// Makes no call that deletes rows; emptying the list is a separate step.
QCoro::Task<void> ConversationRepositoryImpl::clearConversationSyncCursor(QString companyId,
                                                                          QString listType) {
    QCoro::Task<void> writing = local_->clearSyncCursor(companyId, listType);
    co_await writing;
}

// The reverse case: it asks for the rows of one list to go and makes no call to clear that list's
// cursor.
QCoro::Task<void> ConversationRepositoryImpl::deleteCachedConversationsForList(QString companyId,
                                                                               QString listType) {
    QCoro::Task<void> writing = local_->deleteForList(companyId, listType);
    co_await writing;
}

QCoro::Task<void> ConversationRepositoryImpl::deleteCachedConversationById(QString companyId,
                                                                           QString conversationId,
                                                                           QString listType) {
    // The id comes before the list type here, while the delete by slug takes the list type first.
    // All are QStrings, so a swapped call compiles and looks for the wrong row.
    QCoro::Task<void> writing = local_->deleteById(companyId, conversationId, listType);
    co_await writing;
}

// Removes several rows through one cache call, named by ids, by slugs or by both. The two lists
// are not matched by position or length here, and empty ones are passed on as well.
QCoro::Task<void> ConversationRepositoryImpl::deleteCachedConversationsBatch(QString companyId,
                                                                             QStringList ids,
                                                                             QString listType,
                                                                             QStringList slugs) {
    QCoro::Task<void> writing = local_->deleteBatch(companyId, ids, listType, slugs);
    co_await writing;
}

QCoro::Task<void> ConversationRepositoryImpl::deleteCachedConversationBySlug(QString companyId,
                                                                             QString listType,
                                                                             QString slug) {
    // Serves callers that know just the slug; the list type is the second argument.
    QCoro::Task<void> writing = local_->deleteBySlug(companyId, listType, slug);
    co_await writing;
}

// The collection id comes first and the company id second, unlike the other cache methods, which
// start with the company.
QCoro::Task<void> ConversationRepositoryImpl::moveCachedConversationToCollection(
    QString collectionId, QString companyId, QString conversationId) {
    QCoro::Task<void> writing = local_->moveToCollection(collectionId, companyId, conversationId);
    co_await writing;
}

QCoro::Task<void> ConversationRepositoryImpl::markCachedConversationInCollection(
    QString collectionId, QString companyId, QString conversationId) {
    // Takes the same arguments as the move above but calls a different cache operation, so the two
    // must not be exchanged.
    QCoro::Task<void> writing =
        local_->markConversationInCollection(collectionId, companyId, conversationId);
    co_await writing;
}

QCoro::Task<std::optional<ConversationCollectionMembership>>
ConversationRepositoryImpl::findCachedCollectionMembership(QString companyId,
                                                           std::optional<QString> conversationId,
                                                           std::optional<QString> slug) {
    // Both keys are optional and are passed on even when both are absent; this method does not
    // require either.
    QCoro::Task<std::optional<ConversationCollectionMembership>> reading =
        local_->findCollectionMembership(companyId, conversationId, slug);
    std::optional<ConversationCollectionMembership> membership = co_await reading;
    co_return membership;
}

// Changes the local cache alone. The server is not told here, so a caller that needs it to know
// must send that separately.
QCoro::Task<void> ConversationRepositoryImpl::markConversationRead(QString companyId,
                                                                   QString listType, QString slug) {
    QCoro::Task<void> writing = local_->markConversationRead(companyId, listType, slug);
    co_await writing;
}
