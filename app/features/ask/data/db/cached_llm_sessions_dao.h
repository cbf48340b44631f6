#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_llm_sessions" table; reached as AppDatabase's
// cachedLlmSessionsDao().
class CachedLlmSessionsDao {
public:
    explicit CachedLlmSessionsDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
