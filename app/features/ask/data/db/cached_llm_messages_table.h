#pragma once

#include <QString>
#include <QStringList>

// The newest messages of each personal AI chat session.
class CachedLlmMessagesTable {
public:
    static constexpr const char* tableName = "cached_llm_messages";

    // The incoming row of an insert-or-update, the only alias the writers use.
    static constexpr const char* excludedAlias = "excluded";

    // In table order.
    static QStringList columnNames() {
        return {QStringLiteral("message_id"), QStringLiteral("session_id"),
                QStringLiteral("created_at"), QStringLiteral("raw_json"),
                QStringLiteral("cached_at")};
    }
    static QStringList primaryKey() { return {QStringLiteral("message_id")}; }
    // "<table>.<column>", or "<alias>.<column>" for an alias such as excludedAlias.
    static QString qualified(const QString& column, const QString& alias = {}) {
        return (alias.isEmpty() ? QString::fromLatin1(tableName) : alias) + QLatin1Char('.') +
               column;
    }

    static QString declaration() {
        return QStringLiteral("message_id TEXT NOT NULL, "
                              "session_id TEXT NOT NULL, "
                              "created_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (message_id)");
    }
};
