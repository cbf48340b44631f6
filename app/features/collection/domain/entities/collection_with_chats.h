#pragma once

#include "features/collection/domain/entities/collection.h"
#include "features/conversation/data/models/conversation_model.h"

#include <QList>

// One opened collection with its conversations. The rows keep the server's objects so the
// detail can write them to the conversation cache.
struct CollectionWithChats {
    Collection collection;
    QList<ConversationModel> conversations;
};
