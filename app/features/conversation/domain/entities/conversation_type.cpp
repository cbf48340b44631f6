/*
 * Gives the conversation type's text; the argument goes unread because the enum has one value.
 */
#include "features/conversation/domain/entities/conversation_type.h"

QString conversationTypeKey(ConversationType) {
    return QStringLiteral("group");
}
