#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "core/socket/check/socket_check_coordinator.h"

class ConversationCheckPort;

// The conversation lists' check coordinator. A check for another list than the one awaiting
// its reply does not wait: it runs the HTTP fallback at once (a silent resync of every
// loaded list).
class ConversationSocketCheckCoordinator final : public SocketCheckCoordinator {
public:
    ConversationSocketCheckCoordinator(Ref& ref, std::shared_ptr<ConversationCheckPort> port);

    QCoro::Task<void> requestCheck(ConversationListKey key);
    // The common form is not used by this member: it needs the list key.
    QCoro::Task<void> requestCheck() override;

    const std::optional<ConversationListKey>& lastRequestedKey() const { return lastKey_; }

protected:
    void runHttpFallback() override;
    void onNoReply() override;

private:
    void clearPendingKey();

    std::shared_ptr<ConversationCheckPort> conversationPort_;
    std::optional<ConversationListKey> lastKey_;
};
