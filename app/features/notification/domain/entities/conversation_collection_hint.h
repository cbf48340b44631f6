#pragma once

#include <QString>

#include <optional>

// The collection a conversation from a notification sits in: an id, or no collection.
struct ConversationCollectionHint {
    std::optional<QString> collectionId;

    friend bool operator==(const ConversationCollectionHint&,
                           const ConversationCollectionHint&) = default;
};
