#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace ask {

// One assistant conversation of the server (kind "ask"); the slug keys its message list and
// its channel "presence-chat.<slug>". Not the conversation feature's record.
struct ChatConversation {
    QString id;
    QString name;
    QString slug;
    // Preview of the latest message.
    QString lastMessage;
    // ISO-8601 text of the latest activity.
    QString timestamp;
    int unreadCount = 0;
    bool isOnline = false;
    std::optional<QString> avatarUrl;
    // As the server sent them.
    QList<QJsonValue> participants;
    QDateTime createdAt;
    QDateTime updatedAt;
    bool isBaseConversation = false;
    // Automatic clean-up period of the messages, in days.
    std::optional<int> retentionDays;
    bool supportsVision = true;

    bool operator==(const ChatConversation&) const = default;
};

} // namespace ask
