#pragma once

#include "core/socket/check/conversation_check_port.h"

#include <memory>

class ConversationRepository;

// The conversation check coordinator's side of the conversation repository: the list's
// cached cursor and the "client-conversation-check" whisper.
class ConversationCheckPortImpl final : public ConversationCheckPort {
public:
    explicit ConversationCheckPortImpl(std::shared_ptr<ConversationRepository> repository);

    QCoro::Task<std::optional<QString>> getCachedConversationCursor(QString companyId,
                                                                    QString listType) override;
    QCoro::Task<Result<bool>> sendConversationCheck(QString filter, QString companyId,
                                                    bool isExternalEnabled, QString since,
                                                    QString userId) override;

private:
    std::shared_ptr<ConversationRepository> repository_;
};
