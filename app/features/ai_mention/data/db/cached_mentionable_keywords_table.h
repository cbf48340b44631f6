#pragma once

#include <QString>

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
