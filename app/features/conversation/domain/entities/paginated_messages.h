#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/domain/entities/chat_message.h"
#include "features/conversation/domain/entities/message_check_result.h"

#include <QList>

#include <optional>

// One page of a conversation's messages (or of a search), with the reader's last seen
// message when the server sent one.
struct PaginatedMessages {
    QList<ChatMessage> messages;
    PageMeta meta;
    std::optional<LastSeen> lastSeen;
};
