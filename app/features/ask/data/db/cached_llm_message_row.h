#pragma once

#include "base_repositories/local_persistence/db_statements.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>

namespace SQLite {
class Statement;
}

// One row of cached_llm_messages; every column is set.
struct CachedLlmMessageRow {
    QString messageId;
    QString sessionId;
    QDateTime createdAt;
    QString rawJson;
    QDateTime cachedAt;

    // Column name to stored value, in table order.
    db_statements::Columns toColumns() const;
    // Field names as keys; times as milliseconds since the epoch.
    QJsonObject toJson() const;
    QString toString() const;
    // Reads the result row by column name ("<prefix>.<column>" with a prefix); a missing
    // or NULL column throws.
    static CachedLlmMessageRow fromStatement(SQLite::Statement& statement,
                                             const QString& prefix = {});

    bool operator==(const CachedLlmMessageRow&) const = default;
};

size_t qHash(const CachedLlmMessageRow& row, size_t seed = 0);

// Insert-or-update values of cached_llm_messages: each column present or absent.
struct CachedLlmMessagesCompanion {
    std::optional<QString> messageId;
    std::optional<QString> sessionId;
    std::optional<QDateTime> createdAt;
    std::optional<QString> rawJson;
    std::optional<QDateTime> cachedAt;
    std::optional<std::int64_t> rowid;

    static CachedLlmMessagesCompanion insert(QString messageId, QString sessionId,
                                             QDateTime createdAt, QString rawJson,
                                             QDateTime cachedAt);

    // The present columns, in table order.
    db_statements::Columns toColumns() const;
    // The field name of the first column an insert lacks, none when complete.
    std::optional<QString> missingForInsert() const;
    // Throws std::invalid_argument naming the missing field.
    void checkInsert() const;
    QString toString() const;

    bool operator==(const CachedLlmMessagesCompanion&) const = default;
};
