#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cache_entries" table; reached as AppDatabase's cacheEntriesDao().
class CacheEntriesDao {
public:
    explicit CacheEntriesDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
