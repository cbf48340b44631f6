/*
 * Refuses blank text or a blank message id with a Failure, and otherwise awaits the repository's
 * edit and returns its result.
 */
#include "features/conversation/domain/usecases/edit_message_use_case.h"

QCoro::Task<Result<ChatMessageModel>>
EditMessageUseCase::call(QString message, QString messageId, QString slug,
                         std::optional<QStringList> uploadIds,
                         std::optional<QStringList> removeUploadIds) const {
    const QString trimmed = message.trimmed();
    if (trimmed.isEmpty()) {
        co_return Failure{QString::fromLatin1(emptyMessage)};
    }
    if (messageId.trimmed().isEmpty()) {
        co_return Failure{QString::fromLatin1(emptyMessageId)};
    }
    const std::shared_ptr<MessageRepository> repository = repository_;
    // The order differs from call's: removeUploadIds goes third and uploadIds last. Both have the
    // same type, so swapping them would still compile.
    QCoro::Task<Result<ChatMessageModel>> editing =
        repository->editMessage(trimmed, std::move(messageId), std::move(removeUploadIds),
                                std::move(slug), std::move(uploadIds));
    Result<ChatMessageModel> result = co_await editing;
    co_return result;
}
