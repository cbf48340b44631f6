#pragma once

#include "features/conversation/domain/entities/conversation_check_result.h"

class QJsonObject;

struct ConversationCheckResponseModel : ConversationCheckResult {
    // A "data" object is read instead. Throws JsonShapeError on a wrong kind; an
    // unparsable "latest_updated_at" only leaves latestUpdatedAt empty.
    static ConversationCheckResponseModel fromJson(const QJsonObject& json);
    ConversationCheckResult toEntity() const { return *this; }
};
