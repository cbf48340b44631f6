#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The company's AI mention keywords, one row per keyword.
class CachedMentionableKeywordsTable {
public:
    static constexpr const char* tableName = "cached_mentionable_keywords";

    static QString declaration() {
        return QStringLiteral("keyword_id TEXT NOT NULL, "
                              "updated_at INTEGER NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (keyword_id)");
    }
};

struct CachedMentionableKeywordRow {
    QString keywordId;
    std::optional<QDateTime> updatedAt;
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedMentionableKeywordRow&) const = default;
};

// A row to insert or update. `updatedAt` present with no value writes NULL.
struct CachedMentionableKeywordsCompanion {
    std::optional<QString> keywordId;
    std::optional<std::optional<QDateTime>> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedMentionableKeywordsCompanion&) const = default;
};
