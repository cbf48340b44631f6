#pragma once

#include "features/conversation/data/models/message_list_response.h"
#include "features/conversation/domain/entities/message_check_result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The reply of the message check, by HTTP or by the socket's check whisper.
struct MessageCheckResponseModel {
    std::optional<QDateTime> latestUpdatedAt;
    // "latest_updated_at" as the server wrote it (empty when absent).
    QString latestUpdatedAtText;
    bool reset = false;
    std::optional<bool> needToSync;
    // The reply carried "last_seen", even as null.
    bool lastSeenPresent = false;
    std::optional<LastSeenModel> lastSeen;

    // Reads the "data" object when there is one. An unparsable "latest_updated_at" gives
    // none; flags of another kind throw JsonShapeError.
    static MessageCheckResponseModel fromJson(const QJsonObject& reply);
    MessageCheckResult toEntity() const;
    bool hasChangesSince(const std::optional<QDateTime>& cursorTime) const;
};
