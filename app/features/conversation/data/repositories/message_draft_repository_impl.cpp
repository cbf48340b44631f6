/*
 * Lists, creates, updates, deletes and sends message drafts through a remote data source, turning
 * its models into domain entities on the way out. Each call runs in a try block: a returned
 * Failure is logged and passed on, while a thrown exception becomes a Failure through
 * caughtRemoteFailure, so callers have one error path to handle. Nothing is cached, so each read
 * goes to the remote source.
 */
#include "features/conversation/data/repositories/message_draft_repository_impl.h"

#include "core/logging/dev_log.h"
#include "features/conversation/data/datasources/message_draft_remote_data_source.h"
#include "features/conversation/data/datasources/remote_call_failure.h"

namespace {

// A null failure means success. An empty but present text is still logged as failed, because the
// test is on the optional and not on its content.
void logOutcome(const QString& operation, const std::optional<QString>& failure) {
    devLog(QStringLiteral("MessageDraftRepository: ") + operation +
           (failure ? QStringLiteral(" failed - ") + *failure : QStringLiteral(" succeeded")));
}

// The Failure is rebuilt because the two Result types differ; message and exception are both
// carried over so the cause is not lost.
Result<MessageDraft> toDraft(const Result<MessageDraftModel>& result) {
    if (const Failure* failure = result.failure()) {
        return Failure{failure->message, failure->exception};
    }
    return Success<MessageDraft>{result.success()->data.toEntity()};
}

} // namespace

MessageDraftRepositoryImpl::MessageDraftRepositoryImpl(
    std::shared_ptr<MessageDraftRemoteDataSource> remote)
    : remote_(std::move(remote)) {
}

// A null page or slug is forwarded as null, leaving the choice to the remote source.
QCoro::Task<Result<PaginatedMessageDrafts>>
MessageDraftRepositoryImpl::getMessageDrafts(std::optional<int> page, std::optional<QString> slug) {
    try {
        QCoro::Task<Result<MessageDraftListResponse>> call = remote_->getMessageDrafts(page, slug);
        const Result<MessageDraftListResponse> result = co_await call;
        if (const Failure* failure = result.failure()) {
            logOutcome(QStringLiteral("getMessageDrafts"), failure->message);
            co_return Failure{failure->message, failure->exception};
        }
        const MessageDraftListResponse& list = result.success()->data;
        PaginatedMessageDrafts paged;
        // Converts the drafts one by one and keeps their order. An empty list is a success with no
        // drafts, and the paging data is still copied.
        for (const MessageDraftModel& model : list.drafts) {
            paged.drafts.append(model.toEntity());
        }
        paged.meta = list.meta;
        logOutcome(QStringLiteral("getMessageDrafts"), std::nullopt);
        co_return Success<PaginatedMessageDrafts>{std::move(paged)};
    } catch (...) {
        // Must be called inside the handler: it takes no argument, and the exception is current
        // only here. This path leaves without a logOutcome line.
        co_return caughtRemoteFailure();
    }
}

QCoro::Task<Result<MessageDraft>> MessageDraftRepositoryImpl::createMessageDraft(
    QString slug, QString message, std::optional<QStringList> uploadIds,
    std::optional<QString> replyToId, std::optional<QString> scheduledAt) {
    try {
        QCoro::Task<Result<MessageDraftModel>> call = remote_->createMessageDraft(
            MessageDraftContent{slug, message, uploadIds, replyToId, scheduledAt});
        const Result<MessageDraftModel> result = co_await call;
        logOutcome(QStringLiteral("createMessageDraft"), result.error());
        co_return toDraft(result);
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Takes the full content and not just the changed parts; a null optional is sent on as null.
QCoro::Task<Result<MessageDraft>> MessageDraftRepositoryImpl::updateMessageDraft(
    QString draftId, QString slug, QString message, std::optional<QStringList> uploadIds,
    std::optional<QString> replyToId, std::optional<QString> scheduledAt) {
    try {
        QCoro::Task<Result<MessageDraftModel>> call = remote_->updateMessageDraft(
            draftId, MessageDraftContent{slug, message, uploadIds, replyToId, scheduledAt});
        const Result<MessageDraftModel> result = co_await call;
        logOutcome(QStringLiteral("updateMessageDraft"), result.error());
        co_return toDraft(result);
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// The QString result needs no conversion, so the remote Result is returned as it is.
QCoro::Task<Result<QString>> MessageDraftRepositoryImpl::deleteMessageDraft(QString draftId) {
    try {
        QCoro::Task<Result<QString>> call = remote_->deleteMessageDraft(draftId);
        Result<QString> result = co_await call;
        logOutcome(QStringLiteral("deleteMessageDraft"), result.error());
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}

// Sends the content passed in along with the draft id, so the caller need not call
// updateMessageDraft first to hand over its latest text.
QCoro::Task<Result<QString>> MessageDraftRepositoryImpl::sendMessageDraft(
    QString draftId, QString slug, QString message, std::optional<QStringList> uploadIds,
    std::optional<QString> replyToId, std::optional<QString> scheduledAt) {
    try {
        QCoro::Task<Result<QString>> call = remote_->sendMessageDraft(
            draftId, MessageDraftContent{slug, message, uploadIds, replyToId, scheduledAt});
        Result<QString> result = co_await call;
        logOutcome(QStringLiteral("sendMessageDraft"), result.error());
        co_return result;
    } catch (...) {
        co_return caughtRemoteFailure();
    }
}
