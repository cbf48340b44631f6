/*
 * Maps a conversation list type to its cache name and to the filter its check sends.
 */
#include "core/socket/check/conversation_list_key.h"

QString conversationListTypeName(ConversationListType type) {
    switch (type) {
    case ConversationListType::client:
        return QStringLiteral("client");
    case ConversationListType::report:
        return QStringLiteral("report");
    case ConversationListType::chat:
        // Chat shares the return below, so a value outside the enum also yields "chat".
        break;
    }
    return QStringLiteral("chat");
}

QString conversationListTypeFilter(ConversationListType type) {
    return type == ConversationListType::report ? QStringLiteral("feed") : QStringLiteral("none");
}
