#pragma once

#include "features/ask/data/db/cached_llm_session_row.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class AppDatabase;

namespace SQLite {
class Database;
}

// Access object of the "cached_llm_sessions" table; reached as AppDatabase's
// cachedLlmSessionsDao(). Statements run on the database thread; errors reach the caller.
class CachedLlmSessionsDao {
public:
    static constexpr int readLimit = 500;

    explicit CachedLlmSessionsDao(AppDatabase& db) : db_(db) {}

    // One batch; a row with the same session id takes every column. Nothing for an empty list.
    QCoro::Task<void> upsertAll(QList<CachedLlmSessionsCompanion> companions);
    // One transaction: upserts the companions, then deletes the provider's rows not kept.
    // Gives the number of rows deleted.
    QCoro::Task<int> reconcileProvider(QStringList idsToKeep, QString provider,
                                       QList<CachedLlmSessionsCompanion> companions);
    // Newest update first, at most 500.
    QCoro::Task<QList<CachedLlmSessionRow>> sessionsForProvider(QString provider);
    QCoro::Task<QStringList> sessionIdsForProvider(QString provider);
    // Greatest updated_at, ties by the greatest session id.
    QCoro::Task<std::optional<CachedLlmSessionRow>> newestRowForProvider(QString provider);
    QCoro::Task<int> deleteById(QString sessionId);
    // 0 at once for an empty list.
    QCoro::Task<int> deleteByIds(QStringList sessionIds);
    QCoro::Task<int> deleteByProvider(QString provider);
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

    // Statements for use inside one job on the database thread.
    static void upsert(SQLite::Database& db, const QList<CachedLlmSessionsCompanion>& companions);

private:
    AppDatabase& db_;
};
