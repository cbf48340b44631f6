#pragma once

#include "features/conversation/domain/entities/chat_message.h"

#include <QList>
#include <QString>

#include <optional>

// One page of a conversation's message delta sync; nextSince and nextSinceId are what
// the next page sends as "since" and "since_id".
struct MessageSyncResult {
    QList<ChatMessage> messages;
    bool hasMore = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;
};
