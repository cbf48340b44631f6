/*
 * Plain values for parsed replies that list, sync and check messages; flags start false and
 * optionals empty until a reader fills them.
 */
#pragma once

#include "features/ask/data/models/chat_message_model.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

namespace ask {

struct MessageListResponse {
    QList<ChatMessageModel> data;
};

struct MessageSyncResponse {
    QList<ChatMessageModel> messages;
    bool hasMore = false;
    // Empty when the reply carries none.
    QString nextSince;
    QString nextSinceId;
    bool reset = false;
};

struct MessageCheckResponse {
    std::optional<QDateTime> latestUpdatedAt;
    bool reset = false;
    // Empty is a third answer besides true and false.
    std::optional<bool> needToSync;
};

} // namespace ask
