/*
 * Holds the two shapes of an outbox entry: PendingMessageRow is what a read returns, and
 * PendingMessagesCompanion is what a write takes. The DAO turns the companion's present fields
 * into columns and fills the row from a SELECT.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of pending_messages (the outbox).
struct PendingMessageRow {
    QString tempId;
    QString conversationSlug;
    QString content;
    std::optional<QString> replyToId;
    std::optional<QString> replyToSenderName;
    std::optional<QString> replyToContent;
    QDateTime createdAt;
    std::optional<QString> messageType;
    std::optional<QString> uploadIds;
    std::optional<QString> attachmentsJson;

    bool operator==(const PendingMessageRow&) const = default;
};

// Insert-and-update values of pending_messages: each column present or absent.
struct PendingMessagesCompanion {
    using Nullable = std::optional<std::optional<QString>>;

    std::optional<QString> tempId;
    std::optional<QString> conversationSlug;
    std::optional<QString> content;
    // Three states: absent leaves the column out of the statement, present but empty writes NULL,
    // and present with a text writes that text.
    Nullable replyToId;
    Nullable replyToSenderName;
    Nullable replyToContent;
    std::optional<QDateTime> createdAt;
    Nullable messageType;
    Nullable uploadIds;
    Nullable attachmentsJson;

    // Takes exactly the four values the DAO requires, so its result passes that check; the
    // nullable fields start absent and can be set afterwards.
    static PendingMessagesCompanion insert(QString tempId, QString conversationSlug,
                                           QString content, QDateTime createdAt) {
        PendingMessagesCompanion companion;
        companion.tempId = std::move(tempId);
        companion.conversationSlug = std::move(conversationSlug);
        companion.content = std::move(content);
        companion.createdAt = std::move(createdAt);
        return companion;
    }

    bool operator==(const PendingMessagesCompanion&) const = default;
};
