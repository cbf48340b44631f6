#include "features/ask/data/db/cached_llm_messages_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <memory>

using db_statements::Value;

namespace {

QString llmMessagesSelect(const char* rest) {
    return QStringLiteral("SELECT message_id, session_id, created_at, raw_json, cached_at FROM "
                          "cached_llm_messages %1")
        .arg(QLatin1String(rest));
}

// Deletes rows whose `column` is in the list, in chunks below SQLite's parameter limit.
int llmMessagesDeleteIn(SQLite::Database& db, const char* column, const QStringList& ids) {
    constexpr qsizetype chunk = 500;
    int deleted = 0;
    for (qsizetype start = 0; start < ids.size(); start += chunk) {
        const QStringList part = ids.mid(start, chunk);
        const std::vector<Value> values(part.cbegin(), part.cend());
        deleted += db_statements::execute(
            db,
            QStringLiteral("DELETE FROM cached_llm_messages WHERE %1 IN (%2)")
                .arg(QLatin1String(column),
                     QString::fromStdString(db_statements::placeholders(part.size()))),
            values);
    }
    return deleted;
}

QCoro::Task<int> llmMessagesNone() {
    co_return 0;
}

} // namespace

QCoro::Task<void> CachedLlmMessagesDao::upsertAll(QList<CachedLlmMessagesCompanion> companions) {
    if (companions.isEmpty()) {
        co_return;
    }
    const qsizetype count = companions.size();
    QCoro::Task<void> write =
        db_.transaction([companions = std::move(companions)](SQLite::Database& db) {
            db_statements::StatementCache cache(db);
            for (const CachedLlmMessagesCompanion& companion : companions) {
                companion.checkInsert();
                db_statements::upsert(cache, "cached_llm_messages", "message_id",
                                      companion.toColumns());
            }
        });
    co_await write;
    devLog(QStringLiteral("[CachedLlmMessagesDao] upsertAll count=%1").arg(count),
           QStringLiteral("CachedLlmMessagesDao"));
}

QCoro::Task<void>
CachedLlmMessagesDao::upsertMade(std::function<QList<CachedLlmMessagesCompanion>()> make) {
    auto count = std::make_shared<qsizetype>(0);
    QCoro::Task<void> write =
        db_.transaction([make = std::move(make), count](SQLite::Database& db) {
            const QList<CachedLlmMessagesCompanion> companions = make();
            *count = companions.size();
            db_statements::StatementCache cache(db);
            for (const CachedLlmMessagesCompanion& companion : companions) {
                companion.checkInsert();
                db_statements::upsert(cache, "cached_llm_messages", "message_id",
                                      companion.toColumns());
            }
        });
    co_await write;
    if (*count > 0) {
        devLog(QStringLiteral("[CachedLlmMessagesDao] upsertAll count=%1").arg(*count),
               QStringLiteral("CachedLlmMessagesDao"));
    }
}

QCoro::Task<QList<CachedLlmMessageRow>>
CachedLlmMessagesDao::messagesForSession(QString sessionId) {
    return db_.run([sessionId = std::move(sessionId)](SQLite::Database& db) {
        SQLite::Statement statement(
            db, llmMessagesSelect("WHERE session_id = ? ORDER BY created_at DESC LIMIT ?")
                    .toStdString());
        db_statements::bindText(statement, 1, sessionId);
        statement.bind(2, readLimit);
        QList<CachedLlmMessageRow> rows;
        while (statement.executeStep()) {
            rows.append(CachedLlmMessageRow::fromStatement(statement));
        }
        return rows;
    });
}

QCoro::Task<std::optional<CachedLlmMessageRow>>
CachedLlmMessagesDao::newestRowForSession(QString sessionId) {
    return db_.run([sessionId = std::move(sessionId)](
                       SQLite::Database& db) -> std::optional<CachedLlmMessageRow> {
        SQLite::Statement statement(
            db, llmMessagesSelect(
                    "WHERE session_id = ? ORDER BY created_at DESC, message_id DESC LIMIT 1")
                    .toStdString());
        db_statements::bindText(statement, 1, sessionId);
        if (!statement.executeStep()) {
            return std::nullopt;
        }
        return CachedLlmMessageRow::fromStatement(statement);
    });
}

QCoro::Task<int> CachedLlmMessagesDao::pruneSessionBeyond(QString sessionId) {
    return db_.transaction([sessionId = std::move(sessionId)](SQLite::Database& db) {
        SQLite::Statement newest(db, "SELECT message_id FROM cached_llm_messages WHERE "
                                     "session_id = ? ORDER BY created_at DESC LIMIT ?");
        db_statements::bindText(newest, 1, sessionId);
        newest.bind(2, keepPerSession);
        int kept = 0;
        while (newest.executeStep()) {
            ++kept;
        }
        if (kept < keepPerSession) {
            return 0;
        }
        // The same ordered selection, so the kept set is the one just counted.
        return db_statements::execute(
            db,
            QStringLiteral("DELETE FROM cached_llm_messages WHERE session_id = ? AND message_id "
                           "NOT IN (SELECT message_id FROM cached_llm_messages WHERE "
                           "session_id = ? ORDER BY created_at DESC LIMIT ?)"),
            {sessionId, sessionId, std::int64_t(keepPerSession)});
    });
}

QCoro::Task<int> CachedLlmMessagesDao::deleteBySession(QString sessionId) {
    return db_.run([sessionId = std::move(sessionId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cached_llm_messages WHERE session_id = ?"),
            {sessionId});
    });
}

QCoro::Task<int> CachedLlmMessagesDao::deleteBySessionIds(QStringList sessionIds) {
    if (sessionIds.isEmpty()) {
        return llmMessagesNone();
    }
    return db_.transaction([sessionIds = std::move(sessionIds)](SQLite::Database& db) {
        return llmMessagesDeleteIn(db, "session_id", sessionIds);
    });
}

QCoro::Task<int> CachedLlmMessagesDao::deleteByIds(QStringList messageIds) {
    if (messageIds.isEmpty()) {
        return llmMessagesNone();
    }
    return db_.transaction([messageIds = std::move(messageIds)](SQLite::Database& db) {
        return llmMessagesDeleteIn(db, "message_id", messageIds);
    });
}

QCoro::Task<int> CachedLlmMessagesDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_llm_messages;"); });
}
