#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_notes" table; reached as AppDatabase's cachedNotesDao().
class CachedNotesDao {
public:
    explicit CachedNotesDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
