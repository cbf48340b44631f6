#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The conversation lists per company and list type ("chat", "report", "client",
// "collection:<id>"). A collection row is either the full conversation or a
// membership marker (empty slug and raw_json).
class CachedConversationsTable {
public:
    static constexpr const char* tableName = "cached_conversations";

    static QString declaration() {
        return QStringLiteral("conversation_id TEXT NOT NULL, "
                              "company_id TEXT NOT NULL, "
                              "list_type TEXT NOT NULL, "
                              "slug TEXT NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (conversation_id, company_id, list_type)");
    }
};

struct CachedConversationRow {
    QString conversationId;
    QString companyId;
    QString listType;
    QString slug;
    QDateTime updatedAt;
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedConversationRow&) const = default;
};

// A row to insert or update; absent columns keep their stored values on update.
struct CachedConversationsCompanion {
    std::optional<QString> conversationId;
    std::optional<QString> companyId;
    std::optional<QString> listType;
    std::optional<QString> slug;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedConversationsCompanion&) const = default;
};
