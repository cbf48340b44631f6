#include "features/ask/data/db/cached_llm_sessions_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

using db_statements::Value;

namespace {

const QString kLlmSessionsLogName = QStringLiteral("CachedLlmSessionsDao");

QString llmSessionsSelect(const char* rest) {
    return QStringLiteral("SELECT session_id, provider, llm_config_id, title, updated_at, "
                          "raw_json, cached_at FROM cached_llm_sessions %1")
        .arg(QLatin1String(rest));
}

// Deletes the rows matching `condition` for the ids, in chunks below SQLite's parameter limit.
int llmSessionsDeleteIn(SQLite::Database& db, const char* condition, const QStringList& ids) {
    constexpr qsizetype chunk = 500;
    int deleted = 0;
    for (qsizetype start = 0; start < ids.size(); start += chunk) {
        const QStringList part = ids.mid(start, chunk);
        const std::vector<Value> values(part.cbegin(), part.cend());
        deleted += db_statements::execute(
            db,
            QStringLiteral("DELETE FROM cached_llm_sessions WHERE %1 (%2)")
                .arg(QLatin1String(condition),
                     QString::fromStdString(db_statements::placeholders(part.size()))),
            values);
    }
    return deleted;
}

} // namespace

void CachedLlmSessionsDao::upsert(SQLite::Database& db,
                                  const QList<CachedLlmSessionsCompanion>& companions) {
    db_statements::StatementCache cache(db);
    for (const CachedLlmSessionsCompanion& companion : companions) {
        companion.checkInsert();
        db_statements::upsert(cache, "cached_llm_sessions", "session_id", companion.toColumns());
    }
}

QCoro::Task<void> CachedLlmSessionsDao::upsertAll(QList<CachedLlmSessionsCompanion> companions) {
    if (companions.isEmpty()) {
        co_return;
    }
    const qsizetype count = companions.size();
    QCoro::Task<void> write = db_.transaction(
        [companions = std::move(companions)](SQLite::Database& db) { upsert(db, companions); });
    co_await write;
    devLog(QStringLiteral("[CachedLlmSessionsDao] upsertAll count=%1").arg(count),
           kLlmSessionsLogName);
}

QCoro::Task<int>
CachedLlmSessionsDao::reconcileProvider(QStringList idsToKeep, QString provider,
                                        QList<CachedLlmSessionsCompanion> companions) {
    const qsizetype upserts = companions.size();
    QCoro::Task<int> job =
        db_.transaction([idsToKeep = std::move(idsToKeep), provider,
                         companions = std::move(companions)](SQLite::Database& db) {
            upsert(db, companions);
            if (idsToKeep.isEmpty()) {
                return db_statements::execute(
                    db, QStringLiteral("DELETE FROM cached_llm_sessions WHERE provider = ?"),
                    {provider});
            }
            // A temporary list of kept ids keeps the statement's parameters bounded.
            db.exec("CREATE TEMP TABLE IF NOT EXISTS llm_sessions_keep (id TEXT PRIMARY KEY)");
            db.exec("DELETE FROM llm_sessions_keep");
            SQLite::Statement insert(db, "INSERT OR IGNORE INTO llm_sessions_keep (id) VALUES (?)");
            for (const QString& id : idsToKeep) {
                db_statements::bindText(insert, 1, id);
                insert.exec();
                insert.reset();
            }
            const int pruned = db_statements::execute(
                db,
                QStringLiteral("DELETE FROM cached_llm_sessions WHERE provider = ? AND session_id "
                               "NOT IN (SELECT id FROM llm_sessions_keep)"),
                {provider});
            db.exec("DELETE FROM llm_sessions_keep");
            return pruned;
        });
    const int pruned = co_await job;
    devLog(QStringLiteral("[CachedLlmSessionsDao] reconcileProvider provider=%1 upserts=%2 "
                          "pruned=%3")
               .arg(provider)
               .arg(upserts)
               .arg(pruned),
           kLlmSessionsLogName);
    co_return pruned;
}

QCoro::Task<QList<CachedLlmSessionRow>>
CachedLlmSessionsDao::sessionsForProvider(QString provider) {
    return db_.run([provider = std::move(provider)](SQLite::Database& db) {
        SQLite::Statement statement(
            db,
            llmSessionsSelect("WHERE provider = ? ORDER BY updated_at DESC LIMIT ?").toStdString());
        db_statements::bindText(statement, 1, provider);
        statement.bind(2, readLimit);
        QList<CachedLlmSessionRow> rows;
        while (statement.executeStep()) {
            rows.append(CachedLlmSessionRow::fromStatement(statement));
        }
        return rows;
    });
}

QCoro::Task<QStringList> CachedLlmSessionsDao::sessionIdsForProvider(QString provider) {
    return db_.run([provider = std::move(provider)](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "SELECT session_id FROM cached_llm_sessions WHERE provider = ?");
        db_statements::bindText(statement, 1, provider);
        QStringList ids;
        while (statement.executeStep()) {
            ids.append(db_statements::text(statement.getColumn(0)));
        }
        return ids;
    });
}

QCoro::Task<std::optional<CachedLlmSessionRow>>
CachedLlmSessionsDao::newestRowForProvider(QString provider) {
    return db_.run([provider = std::move(provider)](
                       SQLite::Database& db) -> std::optional<CachedLlmSessionRow> {
        SQLite::Statement statement(
            db, llmSessionsSelect(
                    "WHERE provider = ? ORDER BY updated_at DESC, session_id DESC LIMIT 1")
                    .toStdString());
        db_statements::bindText(statement, 1, provider);
        if (!statement.executeStep()) {
            return std::nullopt;
        }
        return CachedLlmSessionRow::fromStatement(statement);
    });
}

QCoro::Task<int> CachedLlmSessionsDao::deleteById(QString sessionId) {
    return db_.run([sessionId = std::move(sessionId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cached_llm_sessions WHERE session_id = ?"),
            {sessionId});
    });
}

QCoro::Task<int> CachedLlmSessionsDao::deleteByIds(QStringList sessionIds) {
    if (sessionIds.isEmpty()) {
        return []() -> QCoro::Task<int> { co_return 0; }();
    }
    return db_.transaction([sessionIds = std::move(sessionIds)](SQLite::Database& db) {
        return llmSessionsDeleteIn(db, "session_id IN", sessionIds);
    });
}

QCoro::Task<int> CachedLlmSessionsDao::deleteByProvider(QString provider) {
    return db_.run([provider = std::move(provider)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cached_llm_sessions WHERE provider = ?"), {provider});
    });
}

QCoro::Task<int> CachedLlmSessionsDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_llm_sessions;"); });
}
