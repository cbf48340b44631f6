/*
 * Defines the storage shape of cached core memories: the column list for creating the table, a
 * fully read row, and a companion holding values to write. Rows carry plain values because the
 * columns are NOT NULL, while the companion wraps each one in an optional so that a writer can
 * tell a supplied value from a missing one.
 */
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Core memories (company memories and announcements) per company and list
// ("feed", "pending").
class CachedCoreMemoriesTable {
public:
    static constexpr const char* tableName = "cached_core_memories";

    static QString declaration() {
        // The key spans three columns, so the same memory_id under "feed" and "pending" makes two
        // rows, each with its own status and raw_json.
        return QStringLiteral("memory_id TEXT NOT NULL, "
                              "company_id TEXT NOT NULL, "
                              "list_type TEXT NOT NULL, "
                              "status TEXT NOT NULL, "
                              "type TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (memory_id, company_id, list_type)");
    }
};

struct CachedCoreMemoryRow {
    QString memoryId;
    QString companyId;
    QString listType;
    QString status;
    QString type;
    QDateTime createdAt;
    QDateTime updatedAt;
    QString rawJson;
    QDateTime cachedAt;

    bool operator==(const CachedCoreMemoryRow&) const = default;
};

// A row to insert or update; every column is required on insert.
struct CachedCoreMemoriesCompanion {
    // An empty optional means the value was not supplied; it cannot ask for NULL, which these
    // columns would refuse.
    std::optional<QString> memoryId;
    std::optional<QString> companyId;
    std::optional<QString> listType;
    std::optional<QString> status;
    std::optional<QString> type;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;

    bool operator==(const CachedCoreMemoriesCompanion&) const = default;
};
