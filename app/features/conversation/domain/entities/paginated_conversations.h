#pragma once

#include "core/types/page_meta.h"
#include "features/conversation/data/models/conversation_model.h"

#include <QList>

// One page of a page-numbered conversation list. The rows keep the server's objects so
// that a caller can cache them.
struct PaginatedConversations {
    QList<ConversationModel> conversations;
    PageMeta meta;

    bool operator==(const PaginatedConversations&) const = default;
};
