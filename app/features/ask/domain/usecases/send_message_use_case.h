/*
 * Passes a question on to the shared message repository and returns the stream it gives out, not a
 * task, so the caller has nothing to co_await.
 */
#pragma once

#include "features/ask/domain/repositories/message_repository.h"

#include <memory>

namespace ask {

// Asks the company assistant; the answer comes as a stream.
class SendMessageUseCase {
public:
    explicit SendMessageUseCase(std::shared_ptr<MessageRepository> repository)
        : repository_(std::move(repository)) {}

    std::shared_ptr<AskAnswerStream> call(std::optional<QStringList> askTypes, QString content,
                                          MessageType type, QString slug,
                                          std::optional<QStringList> uploadIds) {
        // The parameters are held by value and not used again here, so they can be moved from.
        return repository_->sendMessageStream(std::move(askTypes), std::move(content), type,
                                              std::move(slug), std::move(uploadIds));
    }

private:
    std::shared_ptr<MessageRepository> repository_;
};

} // namespace ask
