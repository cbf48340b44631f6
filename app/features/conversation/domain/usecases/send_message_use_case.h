#pragma once

#include "features/conversation/domain/repositories/message_repository.h"

#include <memory>

// Sends a message; an empty text without uploads, or an empty slug, is refused without a
// request.
class SendMessageUseCase {
public:
    static constexpr char emptyMessage[] = "Message cannot be empty";
    static constexpr char emptySlug[] = "Slug cannot be empty";

    explicit SendMessageUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    // The text goes out trimmed, the slug as given. Spotlight uploads alone do not make a
    // message worth sending.
    QCoro::Task<Result<ChatMessageModel>> call(QString slug, QString message,
                                               MessageType messageType,
                                               std::optional<QString> replyToId = {},
                                               std::optional<QStringList> uploadIds = {},
                                               std::optional<QStringList> spotlightUploadIds = {},
                                               std::optional<int> autoDeleteSeconds = {}) const;

private:
    std::shared_ptr<MessageRepository> repository_;
};
