#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The first page of each conversation's pinned list, kept as one JSON array.
class CachedPinnedMessagesTable {
public:
    static constexpr const char* tableName = "cached_pinned_messages";

    static QString declaration() {
        return QStringLiteral("conversation_slug TEXT NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "total INTEGER NOT NULL, "
                              "latest_updated_at TEXT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (conversation_slug)");
    }
};

struct CachedPinnedMessagesRow {
    QString conversationSlug;
    QString rawJson;
    qint64 total = 0;
    std::optional<QString> latestUpdatedAt;
    QDateTime cachedAt;

    bool operator==(const CachedPinnedMessagesRow&) const = default;
};

// A row to insert or update; absent columns keep their stored values on update.
// `latestUpdatedAt` present with no value writes NULL.
struct CachedPinnedMessagesCompanion {
    std::optional<QString> conversationSlug;
    std::optional<QString> rawJson;
    std::optional<qint64> total;
    std::optional<std::optional<QString>> latestUpdatedAt;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedPinnedMessagesCompanion&) const = default;
};
