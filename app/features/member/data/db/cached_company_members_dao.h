#pragma once

#include <QCoroTask>

class AppDatabase;

// Access object of the "cached_company_members" table; reached as AppDatabase's
// cachedCompanyMembersDao().
class CachedCompanyMembersDao {
public:
    explicit CachedCompanyMembersDao(AppDatabase& db) : db_(db) {}

    // Deletes every row; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
