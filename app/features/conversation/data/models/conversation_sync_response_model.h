#pragma once

#include "features/conversation/data/models/conversation_model.h"
#include "features/conversation/domain/entities/conversation_sync_result.h"

#include <QList>
#include <QString>

#include <optional>

struct ConversationSyncResponseModel {
    QList<ConversationModel> conversations; // reply order
    bool hasNext = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;

    // The page may come wrapped once in "data"; its "data" list holds the conversations
    // (non-object entries skipped). Throws JsonShapeError on a wrong kind.
    static ConversationSyncResponseModel fromJson(const QJsonObject& json);
    ConversationSyncResult toEntity() const;
};
