#pragma once

#include "core/socket/check/llm_check_result.h"
#include "features/ask/domain/entities/llm_message_sync_result.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace ask {

// A check reply; read from its `data` object when it has one. Throws JsonShapeError when a
// member has another type than stated.
struct LlmCheckResponseModel : LlmCheckResult {
    static LlmCheckResponseModel fromJson(const QJsonObject& json);
    LlmCheckResult toEntity() const { return *this; }
};

// A delta page of a session's messages.
struct LlmMessageSyncResponseModel : LlmMessageSyncResult {
    std::optional<QString> nextSinceId;

    // Flagged elements with a non-empty id are deletions; other object elements messages.
    static LlmMessageSyncResponseModel fromJson(const QJsonObject& json, const QString& sessionId);
    LlmMessageSyncResult toEntity() const { return *this; }
};

} // namespace ask
