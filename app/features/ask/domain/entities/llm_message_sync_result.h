#pragma once

#include "features/ask/domain/entities/chat_message.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ask {

// One delta page of a personal AI chat session.
struct LlmMessageSyncResult {
    QList<ChatMessage> messages;
    QStringList deletedIds;
    bool hasNext = false;
    std::optional<QString> nextSince;
    bool reset = false;
};

// The `updated_at` text of a provider's newest cached session, as stored in its JSON.
struct LlmSessionCursor {
    QString updatedAt;
    bool operator==(const LlmSessionCursor&) const = default;
};

// The `created_at` text of a session's newest cached message, as stored in its JSON.
struct LlmMessageCursor {
    QString createdAt;
    bool operator==(const LlmMessageCursor&) const = default;
};

} // namespace ask
