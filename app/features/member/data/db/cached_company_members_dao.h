#pragma once

#include "features/member/data/db/cached_company_members_table.h"

#include <QByteArrayView>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class AppDatabase;
struct CompanyMemberReaders;

// Statements on cached_company_members, reached as AppDatabase's cachedCompanyMembersDao().
// Errors reach the caller.
class CachedCompanyMembersDao {
public:
    static constexpr char logName[] = "CachedCompanyMembersDao";

    explicit CachedCompanyMembersDao(AppDatabase& db);
    ~CachedCompanyMembersDao();

    // One transaction: every row of the company deleted, then `rows` upserted, so a reader
    // sees the old roster or the new one, never a mix.
    QCoro::Task<void> replaceForCompany(QString companyId,
                                        std::vector<CachedCompanyMembersCompanion> rows);
    // Inserts each row, or updates the row of its (company, member); nothing for none.
    QCoro::Task<void> upsertAll(std::vector<CachedCompanyMembersCompanion> rows);
    // In no particular order.
    QCoro::Task<std::vector<CachedCompanyMemberRow>> membersForCompany(QString companyId);
    // The roster's read path: hands each of the company's raw JSON texts, as stored, to
    // `visit(part, text)`. The rows are read in parts of `minPartRows` or more by up to
    // `threads` threads at once: the database thread on its own connection, and pool threads
    // on read connections of their own, so reading and whatever `visit` does run in
    // parallel. There are a few parts per thread, taken in turn, so a thread that runs late
    // holds up only a small part. Parts are numbered in table order, a part's rows come in
    // table order, and one part is visited on one thread; `text` lives only during the call.
    // The database thread returns only once every part is read, so no write of this database
    // falls between parts. `plan(parts, rows)` runs on the database thread before any part
    // is read. The number of parts; 0 for a company without rows, which asks no pool thread.
    QCoro::Task<int> visitRawJsonForCompany(QString companyId, int threads, qsizetype minPartRows,
                                            std::function<void(int, qsizetype)> plan,
                                            std::function<void(int, QByteArrayView)> visit);
    // Every row of every company; the number deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
    // Outlives the DAO while a read still runs.
    std::shared_ptr<CompanyMemberReaders> readers_;
};
