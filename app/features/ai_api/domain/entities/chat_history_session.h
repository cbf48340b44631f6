#pragma once

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

// One session of a personal AI chat.
struct ChatHistorySession {
    QString id;
    QString llmConfigId;
    QString provider;
    QString title;
    // Absent or unreadable: the local time of reading.
    QDateTime createdAt;
    QDateTime updatedAt;

    static ChatHistorySession fromJson(const QJsonObject& json);
    bool operator==(const ChatHistorySession&) const = default;
};

// The session with the object it was read from, kept unchanged for the cache.
struct ChatHistorySessionModel : ChatHistorySession {
    QJsonObject sourceJson;

    static ChatHistorySessionModel fromJson(const QJsonObject& json);
    // The read values, times in UTC with fraction and "Z".
    QJsonObject toJson() const;
    bool operator==(const ChatHistorySessionModel&) const = default;
};

struct ChatHistoryPage {
    QList<ChatHistorySessionModel> items;
    PageMeta meta;
};
