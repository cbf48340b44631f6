#pragma once

#include "features/member/data/db/cached_company_members_table.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QString>

#include <vector>

class AppDatabase;

// Statements on cached_company_members, reached as AppDatabase's cachedCompanyMembersDao().
// Errors reach the caller.
class CachedCompanyMembersDao {
public:
    static constexpr char logName[] = "CachedCompanyMembersDao";

    explicit CachedCompanyMembersDao(AppDatabase& db) : db_(db) {}

    // One transaction: every row of the company deleted, then `rows` upserted, so a reader
    // sees the old roster or the new one, never a mix.
    QCoro::Task<void> replaceForCompany(QString companyId,
                                        std::vector<CachedCompanyMembersCompanion> rows);
    // Inserts each row, or updates the row of its (company, member); nothing for none.
    QCoro::Task<void> upsertAll(std::vector<CachedCompanyMembersCompanion> rows);
    // In no particular order.
    QCoro::Task<std::vector<CachedCompanyMemberRow>> membersForCompany(QString companyId);
    // The companies' rows as the UTF-8 texts they were stored as: the roster's read path,
    // which hands the texts to pool threads undecoded.
    QCoro::Task<QList<QByteArray>> rawJsonForCompany(QString companyId);
    // Every row of every company; the number deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
