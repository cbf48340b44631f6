#pragma once

#include "features/conversation/data/models/chat_message_model.h"

#include <QList>
#include <QString>

#include <optional>

// The cached first page of a conversation's pinned list.
struct PinnedMessagesPage {
    std::optional<QString> cursor;
    QList<ChatMessageModel> messages;
    qint64 total = 0;
};
