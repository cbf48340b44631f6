#pragma once

#include <QString>
#include <QStringList>

// The personal AI chat sessions per provider's history list. No foreign key to
// their messages: the writer removes a session's messages itself.
class CachedLlmSessionsTable {
public:
    static constexpr const char* tableName = "cached_llm_sessions";

    // The incoming row of an insert-or-update, the only alias the writers use.
    static constexpr const char* excludedAlias = "excluded";

    // In table order.
    static QStringList columnNames() {
        return {QStringLiteral("session_id"),    QStringLiteral("provider"),
                QStringLiteral("llm_config_id"), QStringLiteral("title"),
                QStringLiteral("updated_at"),    QStringLiteral("raw_json"),
                QStringLiteral("cached_at")};
    }
    static QStringList primaryKey() { return {QStringLiteral("session_id")}; }
    // "<table>.<column>", or "<alias>.<column>" for an alias such as excludedAlias.
    static QString qualified(const QString& column, const QString& alias = {}) {
        return (alias.isEmpty() ? QString::fromLatin1(tableName) : alias) + QLatin1Char('.') +
               column;
    }

    static QString declaration() {
        return QStringLiteral("session_id TEXT NOT NULL, "
                              "provider TEXT NOT NULL, "
                              "llm_config_id TEXT NOT NULL, "
                              "title TEXT NOT NULL, "
                              "updated_at INTEGER NOT NULL, "
                              "raw_json TEXT NOT NULL, "
                              "cached_at INTEGER NOT NULL, "
                              "PRIMARY KEY (session_id)");
    }
};
