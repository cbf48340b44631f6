#include "features/member/data/db/cached_company_members_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>

#include <utility>

namespace {

constexpr const char* kCompanyMemberKey = "company_id, member_id";

DbStatements::Columns companyMemberValues(const CachedCompanyMembersCompanion& row) {
    DbStatements::Columns columns;
    if (row.companyId) {
        columns.emplace_back("company_id", *row.companyId);
    }
    if (row.memberId) {
        columns.emplace_back("member_id", *row.memberId);
    }
    if (row.rawJson) {
        columns.emplace_back("raw_json", *row.rawJson);
    }
    if (row.cachedAt) {
        columns.emplace_back("cached_at", DbValues::fromDateTime(*row.cachedAt));
    }
    return columns;
}

void writeCompanyMembers(SQLite::Database& db,
                         const std::vector<CachedCompanyMembersCompanion>& rows) {
    DbStatements::StatementCache cache(db);
    for (const CachedCompanyMembersCompanion& row : rows) {
        DbStatements::upsert(cache, CachedCompanyMembersTable::tableName, kCompanyMemberKey,
                             companyMemberValues(row));
    }
}

void logCompanyMembersDao(const QString& line) {
    devLog(line, QString::fromLatin1(CachedCompanyMembersDao::logName));
}

} // namespace

QCoro::Task<void>
CachedCompanyMembersDao::replaceForCompany(QString companyId,
                                           std::vector<CachedCompanyMembersCompanion> rows) {
    const auto count = rows.size();
    auto task = db_.transaction([companyId, rows = std::move(rows)](SQLite::Database& db) {
        SQLite::Statement clear(db, "DELETE FROM cached_company_members WHERE company_id = ?");
        DbStatements::bindText(clear, 1, companyId);
        clear.exec();
        writeCompanyMembers(db, rows);
    });
    co_await task;
    logCompanyMembersDao(
        QStringLiteral("replaceForCompany companyId=%1 count=%2").arg(companyId).arg(count));
}

QCoro::Task<void>
CachedCompanyMembersDao::upsertAll(std::vector<CachedCompanyMembersCompanion> rows) {
    if (rows.empty()) {
        co_return;
    }
    const auto count = rows.size();
    auto task = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { writeCompanyMembers(db, rows); });
    co_await task;
    logCompanyMembersDao(QStringLiteral("upsertAll count=%1").arg(count));
}

QCoro::Task<std::vector<CachedCompanyMemberRow>>
CachedCompanyMembersDao::membersForCompany(QString companyId) {
    auto task = db_.run([companyId](SQLite::Database& db) {
        SQLite::Statement select(db, "SELECT company_id, member_id, raw_json, cached_at "
                                     "FROM cached_company_members WHERE company_id = ?");
        DbStatements::bindText(select, 1, companyId);
        std::vector<CachedCompanyMemberRow> rows;
        while (select.executeStep()) {
            rows.push_back(CachedCompanyMemberRow{
                .companyId = DbStatements::text(select.getColumn(0)),
                .memberId = DbStatements::text(select.getColumn(1)),
                .rawJson = DbStatements::text(select.getColumn(2)),
                .cachedAt = DbStatements::dateTime(select.getColumn(3)),
            });
        }
        return rows;
    });
    std::vector<CachedCompanyMemberRow> rows = co_await task;
    co_return rows;
}

QCoro::Task<int> CachedCompanyMembersDao::deleteAll() {
    auto task = db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_company_members;"); });
    const int deleted = co_await task;
    co_return deleted;
}
