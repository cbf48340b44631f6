/*
 * Holds the two value types for cached messages: a complete row as read from the table, and a
 * companion for writes in which a column may be left out. The insert factory takes the values a
 * new row needs as plain arguments and leaves the other two absent unless given.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One row of cached_messages.
struct CachedMessageRow {
    QString messageId;
    QString conversationSlug;
    QDateTime createdAt;
    std::optional<QDateTime> updatedAt;
    bool isDeleted = false;
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedMessageRow&) const = default;
};

// Insert-and-update values of cached_messages: each column present or absent.
// An absent column takes its default on insert and keeps the stored value on update.
struct CachedMessagesCompanion {
    std::optional<QString> messageId;
    std::optional<QString> conversationSlug;
    std::optional<QDateTime> createdAt;
    // Present-and-null writes NULL.
    std::optional<std::optional<QDateTime>> updatedAt;
    std::optional<bool> isDeleted;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    // Passing an empty std::optional<QDateTime> as `updatedAt` counts as present and writes NULL,
    // whereas omitting it or passing std::nullopt leaves the column out. Omitting `isDeleted`
    // likewise keeps a stored flag when the row already exists.
    static CachedMessagesCompanion insert(QString messageId, QString conversationSlug,
                                          QDateTime createdAt, QString rawJson, QDateTime cachedAt,
                                          std::optional<std::optional<QDateTime>> updatedAt = {},
                                          std::optional<bool> isDeleted = {}) {
        CachedMessagesCompanion companion;
        companion.messageId = std::move(messageId);
        companion.conversationSlug = std::move(conversationSlug);
        companion.createdAt = std::move(createdAt);
        companion.rawJson = std::move(rawJson);
        companion.cachedAt = std::move(cachedAt);
        companion.updatedAt = std::move(updatedAt);
        companion.isDeleted = isDeleted;
        return companion;
    }

    bool operator==(const CachedMessagesCompanion&) const = default;
};
