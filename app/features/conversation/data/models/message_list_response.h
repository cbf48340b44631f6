#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/data/models/chat_message_model.h"
#include "features/conversation/domain/entities/message_check_result.h"
#include "features/conversation/domain/entities/paginated_messages.h"

#include <QJsonObject>
#include <QList>

#include <optional>

// The reader's last seen message as the server sends it.
struct LastSeenModel : LastSeen {
    // Needs "message_id" and an ISO-8601 "message_created_at"; anything less gives none.
    static std::optional<LastSeenModel> fromJson(const QJsonObject& json);
    LastSeen toEntity() const { return *this; }
};

// One page of the message list, the search or the pinned list.
struct MessageListResponse {
    QList<ChatMessageModel> messages;
    PageMeta meta;
    std::optional<LastSeenModel> lastSeen;

    // The one-page meta of replies without paging figures.
    static PageMeta singlePageMeta();

    PaginatedMessages toEntity() const;
};
