#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/member/data/db/cached_company_members_table.h"
#include "features/member/domain/entities/company_member.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CachedCompanyMembersDao;
class SharedPrefUtils;

// Each company's roster as the server sent its rows, and the company's sync cursor
// ("member_sync_cursor_<companyId>", the server's text as received). Never throws: a
// failure is logged under "MemberLocalDataSource". Rows are never logged, only counts.
class MemberLocalDataSource {
public:
    static constexpr const char* logName = "MemberLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "member_sync_cursor_";

    // `prefs` null means the process-wide store.
    explicit MemberLocalDataSource(CachedCompanyMembersDao& dao,
                                   std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // The company's cached members, decoded on pool threads; a row that does not decode to
    // a member is skipped (and stays until the company's next replacement).
    QCoro::Task<QList<CompanyMember>> getMembers(QString companyId);
    // Replaces the company's rows; false (logged) when the write failed.
    QCoro::Task<bool> replaceMembers(QDateTime cachedAt, QString companyId,
                                     QList<QJsonObject> rows);
    // Inserts or updates the rows; false (logged) when the write failed.
    QCoro::Task<bool> upsertMembers(QDateTime cachedAt, QString companyId, QList<QJsonObject> rows);
    // None when missing or stored empty.
    std::optional<QString> getCursor(const QString& companyId) const;
    // None removes the stored cursor.
    QCoro::Task<void> setCursor(QString companyId, std::optional<QString> cursor);
    // Every row of every company, then every cursor, even when the rows could not go.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& companyId);

    // Rows without an "id" (or with an empty one) are left out; a numeric id is kept as
    // its text.
    static std::vector<CachedCompanyMembersCompanion> toCompanions(const QString& companyId,
                                                                   const QList<QJsonObject>& rows,
                                                                   const QDateTime& cachedAt);

private:
    static QCoro::Task<std::vector<CachedCompanyMembersCompanion>>
    companionsInBackground(QString companyId, QList<QJsonObject> rows, QDateTime cachedAt);

    CachedCompanyMembersDao& dao_;
    CachedListSupport cache_;
    // A read or a write may end after the providers took the store with them.
    LifetimeGuard lifetime_;
};
