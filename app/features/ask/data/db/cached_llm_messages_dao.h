#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_llm_messages" table; reached as AppDatabase's
// cachedLlmMessagesDao().
class CachedLlmMessagesDao {
public:
    explicit CachedLlmMessagesDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
