#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The collection a conversation from a notification sits in: an id, or no collection.
struct ConversationCollectionHint {
    std::optional<QString> collectionId;

    friend bool operator==(const ConversationCollectionHint&,
                           const ConversationCollectionHint&) = default;
};

// What the notification list knows of a notification. Until the notification list
// exists only the collection hint is asked for.
class NotificationModel {
public:
    // From `collection_id`: a non-empty text names the collection; null or an empty text
    // says the conversation is in none; a missing key (or a value of another kind) gives
    // no hint, the membership being unknown.
    static std::optional<ConversationCollectionHint> collectionHintFrom(const QJsonObject& payload);
};
