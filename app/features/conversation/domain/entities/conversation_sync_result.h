#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QList>
#include <QString>

#include <optional>

// One delta page of a conversation list.
struct ConversationSyncResult {
    QList<Conversation> conversations; // reply order
    bool hasNext = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;

    bool operator==(const ConversationSyncResult&) const = default;
};
