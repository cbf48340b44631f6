#pragma once

#include "features/conversation/domain/entities/latest_message.h"

class QJsonObject;

struct LatestMessageModel : LatestMessage {
    LatestMessageModel() = default;
    explicit LatestMessageModel(LatestMessage value) : LatestMessage(std::move(value)) {}

    // Throws JsonShapeError on a wrong kind, a missing or non-text "id", or a
    // "created_at"/"updated_at" that is not an ISO-8601 date-time. "seen", "reacts",
    // "profile" and "see_more" are checked and dropped.
    static LatestMessageModel fromJson(const QJsonObject& json);
};
