/*
 * Forwards the check coordinator's two needs, reading the cached cursor and sending the check
 * whisper, to the conversation repository. It keeps no state besides the repository pointer, which
 * must not be null.
 */
#include "features/conversation/data/repositories/conversation_check_port_impl.h"

#include "features/conversation/domain/repositories/conversation_repository.h"

ConversationCheckPortImpl::ConversationCheckPortImpl(
    std::shared_ptr<ConversationRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<std::optional<QString>>
ConversationCheckPortImpl::getCachedConversationCursor(QString companyId, QString listType) {
    // The local copy lives in the coroutine frame, so the repository outlasts the await even if
    // this port is destroyed meanwhile.
    const std::shared_ptr<ConversationRepository> repository = repository_;
    QCoro::Task<std::optional<ConversationCursor>> reading =
        repository->getCachedConversationCursor(std::move(companyId), std::move(listType));
    const std::optional<ConversationCursor> cursor = co_await reading;
    if (!cursor) {
        co_return std::nullopt;
    }
    // Just the time part of the cursor goes into the check.
    const QString since = cursor->updatedSince;
    co_return since;
}

QCoro::Task<Result<bool>> ConversationCheckPortImpl::sendConversationCheck(
    QString filter, QString companyId, bool isExternalEnabled, QString since, QString userId) {
    const std::shared_ptr<ConversationRepository> repository = repository_;
    // since is a plain text here, so the repository receives it as present, even when empty.
    QCoro::Task<Result<bool>> sending =
        repository->sendConversationCheck(std::move(filter), std::move(companyId),
                                          isExternalEnabled, std::move(since), std::move(userId));
    Result<bool> sent = co_await sending;
    co_return sent;
}
