#pragma once

#include "features/conversation/domain/entities/pinned_messages_check_result.h"

#include <QJsonObject>

// The pinned list's check reply, by HTTP or by socket. Values of another kind are
// ignored, never an error.
struct PinnedMessagesCheckResponseModel : PinnedMessagesCheckResult {
    static PinnedMessagesCheckResponseModel fromJson(const QJsonObject& reply);
    PinnedMessagesCheckResult toEntity() const { return *this; }
};
