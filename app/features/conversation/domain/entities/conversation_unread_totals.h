#pragma once

#include <QList>

struct Conversation;

class ConversationUnreadTotals {
public:
    // Sum of the unread counts; pending invitations count 0.
    static int unreadTotal(const QList<Conversation>& conversations);
};
