#include "features/member/data/db/cached_company_members_dao.h"

#include "base_repositories/local_persistence/app_database.h"

#include <SQLiteCpp/Database.h>

QCoro::Task<int> CachedCompanyMembersDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_company_members;"); });
}
