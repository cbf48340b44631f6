#pragma once

#include <QString>

// Whoever lists the conversation open on screen (a conversation list, or the collection
// that holds it); the chat page clears or sets its badge through it.
class ConversationBadgeOwner {
public:
    virtual ~ConversationBadgeOwner() = default;
    virtual void markConversationReadBySlug(const QString& slug) = 0;
    virtual void setConversationUnreadBySlug(const QString& slug, int count) = 0;
};
