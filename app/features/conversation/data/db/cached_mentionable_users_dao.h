#pragma once

#include "features/conversation/data/db/cached_mentionable_users_table.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// Statements on cached_mentionable_users. Errors reach the caller.
class CachedMentionableUsersDao {
public:
    explicit CachedMentionableUsersDao(AppDatabase& db);

    // One transaction: `rows` upserted, then the slug's rows of `removedUserIds`
    // deleted.
    QCoro::Task<void> reconcile(QStringList removedUserIds,
                                std::vector<CachedMentionableUsersCompanion> rows, QString slug);
    // One transaction: every row of the slug deleted, then `rows` upserted.
    QCoro::Task<void> replaceForSlug(std::vector<CachedMentionableUsersCompanion> rows,
                                     QString slug);
    QCoro::Task<std::optional<CachedMentionableUserRow>> newestRowForSlug(QString slug);
    // Newest first (NULL times last), then the larger user id.
    QCoro::Task<std::vector<CachedMentionableUserRow>> usersForSlug(QString slug);
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
