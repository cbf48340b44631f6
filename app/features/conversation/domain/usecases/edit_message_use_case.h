#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// Edits a message; an empty text or message id is refused without a request.
class EditMessageUseCase {
public:
    static constexpr char emptyMessage[] = "Message cannot be empty";
    static constexpr char emptyMessageId[] = "Message ID cannot be empty";

    explicit EditMessageUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    // The text goes out trimmed, the id as given.
    QCoro::Task<Result<ChatMessageModel>>
    call(QString message, QString messageId, QString slug,
         std::optional<QStringList> uploadIds = {},
         std::optional<QStringList> removeUploadIds = {}) const;

private:
    std::shared_ptr<MessageRepository> repository_;
};
