#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The people who can be mentioned in a conversation, per slug.
class CachedMentionableUsersTable {
public:
    static constexpr const char* tableName = "cached_mentionable_users";

    static QString declaration() {
        return QStringLiteral("conversation_slug TEXT NOT NULL, "
                              "user_id TEXT NOT NULL, "
                              "updated_at INTEGER NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (conversation_slug, user_id)");
    }
};

struct CachedMentionableUserRow {
    QString conversationSlug;
    QString userId;
    std::optional<QDateTime> updatedAt;
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedMentionableUserRow&) const = default;
};

// A row to insert or update. `updatedAt` present with no value writes NULL.
struct CachedMentionableUsersCompanion {
    std::optional<QString> conversationSlug;
    std::optional<QString> userId;
    std::optional<std::optional<QDateTime>> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedMentionableUsersCompanion&) const = default;
};
