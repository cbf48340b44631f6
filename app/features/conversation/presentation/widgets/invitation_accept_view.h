#pragma once

#include "core/socket/check/conversation_list_key.h"
#include "features/conversation/domain/entities/conversation.h"

#include <QWidget>

#include <functional>

class ProviderContainer;

// A pending invitation to a conversation, with accept and decline.
class InvitationAcceptView : public QWidget {
    Q_OBJECT
public:
    InvitationAcceptView(ProviderContainer& container, Conversation conversation,
                         ConversationListKey listKey, std::function<void()> onDone = {},
                         QWidget* parent = nullptr);

    // The list an invitation of `conversation` belongs to: the client list for a
    // conversation with outside companies, else the company's chat list.
    static ConversationListKey chatListKeyFor(const QString& companyId,
                                              const Conversation& conversation);

    const Conversation& conversation() const { return conversation_; }
    const ConversationListKey& listKey() const { return listKey_; }

private:
    Conversation conversation_;
    ConversationListKey listKey_;
};
