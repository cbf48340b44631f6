#pragma once

#include "features/conversation/domain/entities/archived_by.h"
#include "features/conversation/domain/entities/latest_message.h"
#include "features/conversation/domain/entities/participant_status.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// A chat conversation as the rest of the app sees it.
struct Conversation {
    QString id;
    std::optional<QString> name;
    std::optional<QString> creatorId;
    std::optional<QString> reporterId;
    QString slug; // every per-chat path, channel and cache key uses it
    QString lastMessage;
    QString lastMessageType = QStringLiteral("text");
    QString timestamp; // ISO-8601 text
    int unreadCount = 0;
    std::optional<QString> photo;
    QList<QJsonValue> participants; // as received, not decoded
    QDateTime createdAt;
    QDateTime updatedAt; // the cache orders and cursors by it
    std::optional<int> participantCount;
    std::optional<ParticipantStatus> participantStatus;
    std::optional<QString> aiAction; // "feed" for report conversations
    bool isBaseConversation = false;
    bool isExternalEnabled = false;
    bool isConfidential = false;
    std::optional<QDateTime> confidentialAt;
    std::optional<LatestMessage> latestMessage;
    bool isChatRoleParticipant = false;
    bool isBanned = false;
    std::optional<QString> type;
    std::optional<int> retentionDays;
    std::optional<QString> collectionId;
    bool isArchived = false;
    std::optional<QDateTime> archivedAt;
    std::optional<ArchivedBy> archivedBy;

    // First character of the name in upper case; "?" without a name.
    QString avatarLetter() const;
    // Nothing without a user id or a latest message sender id.
    std::optional<bool> latestMessageIsMine(const std::optional<QString>& userId) const;

    bool operator==(const Conversation&) const = default;
};

size_t qHash(const Conversation& conversation, size_t seed = 0);
