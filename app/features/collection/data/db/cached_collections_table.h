#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The collection list of each company, in display order.
class CachedCollectionsTable {
public:
    static constexpr const char* tableName = "cached_collections";

    static QString declaration() {
        return QStringLiteral("collection_id TEXT NOT NULL, "
                              "company_id TEXT NOT NULL, "
                              "title TEXT NOT NULL, "
                              "color_code TEXT NOT NULL, "
                              "icon TEXT NOT NULL, "
                              "is_password_protected INTEGER NOT NULL DEFAULT 0 CHECK "
                              "(is_password_protected IN (0, 1)), "
                              "conversations_count INTEGER NULL, "
                              "created_at INTEGER NULL, "
                              "position INTEGER NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (collection_id, company_id)");
    }
};

// One cached collection of one company. The table keeps no update time.
struct CachedCollectionRow {
    QString collectionId;
    QString companyId;
    QString title;
    QString colorCode;
    QString icon;
    bool isPasswordProtected = false;
    std::optional<int> conversationsCount;
    std::optional<QDateTime> createdAt;
    int position = 0;
    // Local time of the write.
    QDateTime cachedAt;

    bool operator==(const CachedCollectionRow&) const = default;
};

// A row to write; every column is written.
using CachedCollectionsCompanion = CachedCollectionRow;
