/*
 * Checks a message, then sends it through the repository and returns that result. The text is
 * checked before the slug, so when both are blank the caller gets emptyMessage.
 */
#include "features/conversation/domain/usecases/send_message_use_case.h"

QCoro::Task<Result<ChatMessageModel>>
SendMessageUseCase::call(QString slug, QString message, MessageType messageType,
                         std::optional<QString> replyToId, std::optional<QStringList> uploadIds,
                         std::optional<QStringList> spotlightUploadIds,
                         std::optional<int> autoDeleteSeconds) const {
    const QString trimmed = message.trimmed();
    // A missing list and an empty one count alike, so a text of two spaces passes with one upload
    // and fails with an empty list.
    const bool hasUploads = uploadIds && !uploadIds->isEmpty();
    if (trimmed.isEmpty() && !hasUploads) {
        co_return Failure{QString::fromLatin1(emptyMessage)};
    }
    if (slug.trimmed().isEmpty()) {
        co_return Failure{QString::fromLatin1(emptySlug)};
    }
    // Held here: the repository may go while the request runs.
    const std::shared_ptr<MessageRepository> repository = repository_;
    // Both upload lists have the same type, so swapping them would still compile.
    QCoro::Task<Result<ChatMessageModel>> sending = repository->sendMessage(
        autoDeleteSeconds, trimmed, messageType, std::move(replyToId), std::move(slug),
        std::move(spotlightUploadIds), std::move(uploadIds));
    Result<ChatMessageModel> result = co_await sending;
    co_return result;
}
