/*
 * Stores each conversation's mentionable users as database rows and its sync cursor as a
 * preference, and reads both back. A full replacement and a delta page pass through the same row
 * converter, so a read can rebuild the models from one stored JSON form. The cursor is taken from
 * the preference when there is a usable one and otherwise derived from the newest row. Apart from
 * clearAll, the coroutines take a lifetime token before they first suspend, because the object may
 * be gone when they resume.
 */
#include "features/conversation/data/datasources/mentionable_users_local_data_source.h"

#include "core/types/json_fields.h"
#include "features/conversation/data/db/cached_mentionable_users_dao.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonObject>
#include <QStringList>

#include <utility>

// The preferences are moved into cache_ and not kept here, so later cursor reads and writes go
// through cache_.
MentionableUsersLocalDataSource::MentionableUsersLocalDataSource(
    CachedMentionableUsersDao& dao, std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

// Slug "abc" gives "mention_sync_cursor_abc". The constructor hands the same prefix to cache_, so
// a key built another way would fall outside what clearAll covers.
QString MentionableUsersLocalDataSource::cursorKey(const QString& slug) {
    return QLatin1String(cursorKeyPrefix) + slug;
}

std::vector<CachedMentionableUsersCompanion> MentionableUsersLocalDataSource::toCompanions(
    const QString& slug, const QList<MentionableUserModel>& users, const QDateTime& cachedAt,
    const std::optional<QString>& fallbackUpdatedAt) {
    // Parsed once for the whole list. Without a fallback text this stays empty, and users lacking
    // a time are then stored without one.
    std::optional<QDateTime> fallbackTime;
    if (fallbackUpdatedAt && !fallbackUpdatedAt->isEmpty()) {
        fallbackTime = json_fields::parseIsoDateTime(*fallbackUpdatedAt);
    }
    std::vector<CachedMentionableUsersCompanion> rows;
    rows.reserve(static_cast<std::size_t>(users.size()));
    for (const MentionableUserModel& user : users) {
        // Removals and derived cursors refer to a row by its user id, so a user without one gets
        // no row.
        if (user.id.isEmpty()) {
            continue;
        }
        // A copy, so adding updated_at below leaves the caller's model unchanged.
        QJsonObject raw = user.raw;
        std::optional<QDateTime> updatedAt = user.updatedAt;
        // The user's own time wins; the fallback fills a gap and never overrides.
        if (!updatedAt && fallbackTime) {
            // The server's own text, so a cursor built from it matches the server.
            raw.insert(QStringLiteral("updated_at"), *fallbackUpdatedAt);
            updatedAt = fallbackTime;
        }
        // The outer optional of updatedAt is engaged even when the inner one is empty, which
        // passes on "no time" as a value instead of leaving the field out.
        rows.push_back(CachedMentionableUsersCompanion{
            .conversationSlug = slug,
            .userId = user.id,
            .updatedAt = std::optional<std::optional<QDateTime>>(std::in_place, updatedAt),
            .rawJson = compactJsonText(raw),
            .cachedAt = cachedAt,
        });
    }
    return rows;
}

QCoro::Task<void>
MentionableUsersLocalDataSource::reconcileMentionableUsers(QDateTime cachedAt, QString slug,
                                                           QList<MentionableUserModel> users) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // Splits the page in two: kept users become rows, while removed ones are reduced to their
        // ids.
        QList<MentionableUserModel> kept;
        QStringList removedIds;
        for (const MentionableUserModel& user : users) {
            if (!user.isRemoved) {
                // A removed user without an id names no row to delete and is dropped.
                kept.append(user);
            } else if (!user.id.isEmpty()) {
                removedIds.append(user.id);
            }
        }
        // Deletions and upserts go down in a single DAO call. The empty fallback means that a
        // delta user without a time is stored without one.
        auto reconcile = dao_.reconcile(removedIds, toCompanions(slug, kept, cachedAt, {}), slug);
        co_await reconcile;
    } catch (...) {
        // The failure may surface after a suspension, so cache_ is touched only if the object
        // still exists.
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileMentionableUsers failed for ") + slug,
                              std::current_exception());
        }
    }
}

// Gives true only once the DAO call has completed. Removed users need no delete list here, since
// leaving them out of the replacement is enough. If that leaves nobody, the replacement still runs
// with an empty list.
QCoro::Task<bool> MentionableUsersLocalDataSource::replaceAllForSlug(
    QDateTime cachedAt, std::optional<QString> fallbackUpdatedAt, QString slug,
    QList<MentionableUserModel> users) {
    const LifetimeToken alive = lifetime_.token();
    bool written = false;
    try {
        QList<MentionableUserModel> kept;
        for (const MentionableUserModel& user : users) {
            if (!user.isRemoved) {
                kept.append(user);
            }
        }
        auto replace =
            dao_.replaceForSlug(toCompanions(slug, kept, cachedAt, fallbackUpdatedAt), slug);
        co_await replace;
        written = true;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("replaceAllForSlug failed for ") + slug,
                              std::current_exception());
        }
        written = false;
    }
    co_return written;
}

QCoro::Task<QList<MentionableUserModel>>
MentionableUsersLocalDataSource::getMentionableUsers(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    QList<MentionableUserModel> users;
    try {
        auto pending = dao_.usersForSlug(slug);
        const std::vector<CachedMentionableUserRow> rows = co_await pending;
        // The loop below logs through cache_, so a vanished object ends the read with an empty
        // list.
        if (!alive) {
            co_return users;
        }
        for (const CachedMentionableUserRow& row : rows) {
            // Caught per row: one unreadable row is logged and skipped and the others still come
            // back. No lifetime check is needed here, as nothing suspends after the one above.
            try {
                users.append(
                    MentionableUserModel::fromJson(CachedListSupport::decodeObject(row.rawJson)));
            } catch (...) {
                cache_.logFailure(QStringLiteral("row parse failed: ") + row.userId,
                                  std::current_exception());
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getMentionableUsers failed for ") + slug,
                              std::current_exception());
        }
        // A failed read gives an empty list, not a partial one.
        users.clear();
    }
    co_return users;
}

std::optional<MentionableUsersCursor>
MentionableUsersLocalDataSource::readPersistedCursor(const QString& slug) const {
    try {
        const std::optional<QJsonObject> stored = cache_.storedCursor(cursorKey(slug));
        if (!stored) {
            return std::nullopt;
        }
        const QJsonObject& json = *stored;
        const QJsonValue since = json.value(QStringLiteral("updated_since"));
        const QJsonValue id = json.value(QStringLiteral("since_id"));
        // The time text must be present and not empty, while an empty since_id is accepted as long
        // as it is a string.
        if (!since.isString() || since.toString().isEmpty() || !id.isString()) {
            return std::nullopt;
        }
        return MentionableUsersCursor{since.toString(), id.toString()};
    } catch (...) {
        cache_.logFailure(QStringLiteral("readPersistedCursor failed for ") + slug,
                          std::current_exception());
        return std::nullopt;
    }
}

QCoro::Task<std::optional<MentionableUsersCursor>>
MentionableUsersLocalDataSource::getCursor(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    std::optional<MentionableUsersCursor> result;
    try {
        // The stored cursor comes first, and the database is asked only when there is none.
        result = readPersistedCursor(slug);
        if (!result) {
            auto pending = dao_.newestRowForSlug(slug);
            const std::optional<CachedMentionableUserRow> newest = co_await pending;
            if (newest) {
                // Read from the row's JSON text, where toCompanions also puts the fallback time. A
                // user who came without a time can therefore still supply a cursor.
                const std::optional<QString> updatedAt =
                    CachedListSupport::updatedAtOf(newest->rawJson);
                if (updatedAt && !updatedAt->isEmpty()) {
                    result = MentionableUsersCursor{*updatedAt, newest->userId};
                }
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getCursor failed for ") + slug,
                              std::current_exception());
        }
        result.reset();
    }
    co_return result;
}

QCoro::Task<void> MentionableUsersLocalDataSource::setSyncCursor(MentionableUsersCursor cursor,
                                                                 QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto save = cache_.saveCursor(cursorKey(slug), cursor.updatedSince, cursor.sinceId);
        co_await save;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setSyncCursor failed for ") + slug,
                              std::current_exception());
        }
    }
}

// After this, getCursor falls back to the newest row, so a conversation that still has rows may
// keep yielding a cursor.
QCoro::Task<void> MentionableUsersLocalDataSource::clearSyncCursor(QString slug) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto remove = cache_.prefs().remove(cursorKey(slug));
        co_await remove;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearSyncCursor failed for ") + slug,
                              std::current_exception());
        }
    }
}

QCoro::Task<void> MentionableUsersLocalDataSource::clearAll() {
    // The row deletion is passed as a callback, so cache_ decides when it runs relative to the
    // preference cleanup.
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
