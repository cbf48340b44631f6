#include "features/member/data/db/cached_company_members_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <QSet>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <utility>

namespace {

constexpr const char* kUpsertCompanyMember =
    "INSERT INTO cached_company_members (company_id, member_id, raw_json, cached_at) "
    "VALUES (?, ?, ?, ?) ON CONFLICT(company_id, member_id) DO UPDATE SET "
    "raw_json = excluded.raw_json, cached_at = excluded.cached_at";
constexpr qsizetype kCompanyMembersPerDelete = 500;

// A missing value binds NULL, which the table refuses.
void bindCompanyMemberText(SQLite::Statement& statement, int index,
                           const std::optional<QString>& value) {
    if (value) {
        DbStatements::bindText(statement, index, *value);
    } else {
        statement.bind(index);
    }
}

// One prepared statement for the whole batch.
void writeCompanyMembers(SQLite::Database& db,
                         const std::vector<CachedCompanyMembersCompanion>& rows) {
    SQLite::Statement upsert(db, kUpsertCompanyMember);
    for (const CachedCompanyMembersCompanion& row : rows) {
        bindCompanyMemberText(upsert, 1, row.companyId);
        bindCompanyMemberText(upsert, 2, row.memberId);
        bindCompanyMemberText(upsert, 3, row.rawJson);
        if (row.cachedAt) {
            upsert.bind(4, static_cast<int64_t>(DbValues::fromDateTime(*row.cachedAt)));
        } else {
            upsert.bind(4);
        }
        upsert.exec();
        upsert.reset();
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
        // Rows that stay are updated in place; only the members who left are deleted, which
        // gives the same table as deleting the company's rows first, for a fraction of the
        // writes.
        QSet<QString> kept;
        kept.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedCompanyMembersCompanion& row : rows) {
            if (row.memberId) {
                kept.insert(*row.memberId);
            }
        }
        QStringList leaving;
        SQLite::Statement select(
            db, "SELECT member_id FROM cached_company_members WHERE company_id = ?");
        DbStatements::bindText(select, 1, companyId);
        while (select.executeStep()) {
            const QString memberId = DbStatements::text(select.getColumn(0));
            if (!kept.contains(memberId)) {
                leaving.append(memberId);
            }
        }
        for (qsizetype start = 0; start < leaving.size(); start += kCompanyMembersPerDelete) {
            const QStringList chunk = leaving.mid(start, kCompanyMembersPerDelete);
            SQLite::Statement remove(db, "DELETE FROM cached_company_members WHERE company_id = ? "
                                         "AND member_id IN (" +
                                             DbStatements::placeholders(chunk.size()) + ")");
            DbStatements::bindText(remove, 1, companyId);
            DbStatements::bindTexts(remove, 2, chunk);
            remove.exec();
        }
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

QCoro::Task<QList<QByteArray>> CachedCompanyMembersDao::rawJsonForCompany(QString companyId) {
    auto task = db_.run([companyId](SQLite::Database& db) {
        SQLite::Statement select(
            db, "SELECT raw_json FROM cached_company_members WHERE company_id = ?");
        DbStatements::bindText(select, 1, companyId);
        QList<QByteArray> texts;
        while (select.executeStep()) {
            const SQLite::Column column = select.getColumn(0);
            texts.append(QByteArray(column.getText(), column.getBytes()));
        }
        return texts;
    });
    QList<QByteArray> texts = co_await task;
    co_return texts;
}

QCoro::Task<int> CachedCompanyMembersDao::deleteAll() {
    auto task = db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_company_members;"); });
    const int deleted = co_await task;
    co_return deleted;
}
