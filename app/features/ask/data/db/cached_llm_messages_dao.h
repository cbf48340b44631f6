#pragma once

#include "features/ask/data/db/cached_llm_message_row.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppDatabase;

// Access object of the "cached_llm_messages" table; reached as AppDatabase's
// cachedLlmMessagesDao(). Statements run on the database thread; errors reach the caller.
class CachedLlmMessagesDao {
public:
    static constexpr int readLimit = 500;
    static constexpr int keepPerSession = 500;

    explicit CachedLlmMessagesDao(AppDatabase& db) : db_(db) {}

    // One batch; a row with the same message id takes every column. Nothing for an empty list.
    QCoro::Task<void> upsertAll(QList<CachedLlmMessagesCompanion> companions);
    // The rows `make` gives, made and written on the database thread in call order: encoding
    // a whole chat's rows would cost the caller's thread a frame. `make` owns what it reads.
    QCoro::Task<void> upsertMade(std::function<QList<CachedLlmMessagesCompanion>()> make);
    // Newest first by created_at, at most 500.
    QCoro::Task<QList<CachedLlmMessageRow>> messagesForSession(QString sessionId);
    // Greatest created_at, ties by the greatest message id.
    QCoro::Task<std::optional<CachedLlmMessageRow>> newestRowForSession(QString sessionId);
    // Keeps the session's 500 newest rows; the number deleted.
    QCoro::Task<int> pruneSessionBeyond(QString sessionId);
    QCoro::Task<int> deleteBySession(QString sessionId);
    // 0 at once for an empty list.
    QCoro::Task<int> deleteBySessionIds(QStringList sessionIds);
    QCoro::Task<int> deleteByIds(QStringList messageIds);
    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
