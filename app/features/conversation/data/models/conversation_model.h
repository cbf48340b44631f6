#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QJsonObject>

// The fields ConversationModel::copyWith may replace; unset keeps the old value.
struct ConversationChanges {
    std::optional<QString> creatorId;
    std::optional<bool> isConfidential;
    std::optional<QString> reporterId;
    std::optional<int> unreadCount;
};

// A conversation with the object it was parsed from.
struct ConversationModel : Conversation {
    // The server's object (after unwrapping "data"); the cache stores it, so a cached
    // conversation decodes to exactly what was received. Not part of equality.
    QJsonObject data;

    // Throws JsonShapeError on a wrong kind, a missing or non-text "id"/"slug", or a
    // "created_at"/"updated_at" that is not an ISO-8601 date-time.
    static ConversationModel fromJson(const QJsonObject& json);
    // Not read back: it has no latest message.
    QJsonObject toJson() const;
    // `data` stays as it was.
    ConversationModel copyWith(const ConversationChanges& changes) const;

    bool operator==(const ConversationModel& other) const {
        return static_cast<const Conversation&>(*this) == other;
    }
};
