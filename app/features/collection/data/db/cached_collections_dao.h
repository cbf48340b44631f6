#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_collections" table; reached as AppDatabase's cachedCollectionsDao().
class CachedCollectionsDao {
public:
    explicit CachedCollectionsDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
