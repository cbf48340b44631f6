#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/conversation/data/db/cached_mentionable_users_table.h"
#include "features/conversation/data/models/mentionable_user_model.h"
#include "features/conversation/domain/entities/mentionable_users_cursor.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CachedMentionableUsersDao;
class SharedPrefUtils;

// The mentionable users of each conversation and their sync cursor
// ("mention_sync_cursor_<slug>").
//
// Never throws: a failure is logged under "MentionableUsersLocalDataSource".
class MentionableUsersLocalDataSource {
public:
    static constexpr const char* logName = "MentionableUsersLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "mention_sync_cursor_";

    // `prefs` null means the process-wide store.
    explicit MentionableUsersLocalDataSource(CachedMentionableUsersDao& dao,
                                             std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Applies a delta page: users marked removed are deleted, the others upserted.
    QCoro::Task<void> reconcileMentionableUsers(QDateTime cachedAt, QString slug,
                                                QList<MentionableUserModel> users);
    // Replaces the slug's whole list; users without a time take the fallback text.
    QCoro::Task<bool> replaceAllForSlug(QDateTime cachedAt,
                                        std::optional<QString> fallbackUpdatedAt, QString slug,
                                        QList<MentionableUserModel> users);
    QCoro::Task<QList<MentionableUserModel>> getMentionableUsers(QString slug);
    QCoro::Task<std::optional<MentionableUsersCursor>> getCursor(QString slug);
    QCoro::Task<void> setSyncCursor(MentionableUsersCursor cursor, QString slug);
    QCoro::Task<void> clearSyncCursor(QString slug);
    // Every row and every "mention_sync_cursor_" preference.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& slug);

private:
    std::optional<MentionableUsersCursor> readPersistedCursor(const QString& slug) const;
    static std::vector<CachedMentionableUsersCompanion>
    toCompanions(const QString& slug, const QList<MentionableUserModel>& users,
                 const QDateTime& cachedAt, const std::optional<QString>& fallbackUpdatedAt);

    CachedMentionableUsersDao& dao_;
    CachedListSupport cache_;
    // Ends first: work resumed after the store is gone touches nothing of it.
    LifetimeGuard lifetime_;
};
