#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A conversation as a socket frame carries it: the fields the socket families route by,
// and the object itself (`data`), from which the conversation feature builds its model.
struct ConversationFrame {
    QString id;
    QString slug;
    std::optional<QString> aiAction;
    bool isExternalEnabled = false;
    bool isArchived = false;
    bool isConfidential = false;
    // The id of the newest message, when the frame has one.
    std::optional<QString> latestMessageId;
    QDateTime updatedAt;
    QJsonObject data;

    // Reads a conversation object (or its `data` object). `id` and `slug` must be texts;
    // typed keys of another type, and a `created_at` or `updated_at` that is not an
    // ISO-8601 time, throw PayloadFormatError. A missing `updated_at` is `now`.
    static ConversationFrame fromJson(const QJsonObject& json, const QDateTime& now);
};
