#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The collection a conversation from a notification sits in: an id, or none known.
struct ConversationCollectionHint {
    std::optional<QString> collectionId;

    friend bool operator==(const ConversationCollectionHint&,
                           const ConversationCollectionHint&) = default;
};

// What the notification list knows of a notification. Until the notification list
// exists only the collection hint is asked for, and no hint is given.
class NotificationModel {
public:
    static std::optional<ConversationCollectionHint>
    collectionHintFrom(const QJsonObject& conversation);
};
