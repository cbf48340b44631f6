#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_mentionable_keywords" table; reached as AppDatabase's
// cachedMentionableKeywordsDao().
class CachedMentionableKeywordsDao {
public:
    explicit CachedMentionableKeywordsDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
