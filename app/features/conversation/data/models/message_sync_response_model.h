#pragma once

#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/message_sync_result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// One delta page of the message or pinned-message sync.
struct MessageSyncResponseModel {
    QList<ChatMessageModel> messages;
    bool hasMore = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;
    std::optional<qint64> total;
    // Whether the reply had any paging figures; a page without them is refused.
    bool hasMeta = false;

    // Rows are read on the calling thread; a row that does not parse throws.
    static MessageSyncResponseModel fromJson(const QJsonObject& reply);
    // The same with rows the caller already parsed (on a worker) from rowObjects().
    static MessageSyncResponseModel fromJson(const QJsonObject& reply,
                                             QList<ChatMessageModel> messages);
    // The page's message objects; elements that are not objects are skipped.
    static QJsonArray rowObjects(const QJsonObject& reply);
    MessageSyncResult toEntity() const;
};

// A cursor field as the next request sends it: texts unchanged, numbers as decimal text.
std::optional<QString> syncCursorText(const QJsonValue& value);
