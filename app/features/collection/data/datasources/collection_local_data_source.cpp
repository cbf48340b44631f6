/*
 * Keeps a company's collections and its sync cursor on the device: rows go through the DAO, the
 * cursor through the preferences behind cache_. Full lists arrive through cacheCollections or
 * reconcileCollections and change pages through upsertDeltaPage; they turn entities into rows that
 * carry a position, and getCollections hands them back in that order. The position is the only
 * record of display order, so a writer has to choose it with care. Work that can suspend first
 * takes a token from lifetime_ and tests it before logging a failure, because the object may be
 * destroyed while the database or the store is busy. Parameters are taken by value so that they
 * live in the coroutine frame across those suspensions.
 */
#include "features/collection/data/datasources/collection_local_data_source.h"

#include "core/logging/dev_log.h"
#include "core/types/delta_cursor.h"
#include "features/collection/data/db/cached_collections_dao.h"
#include "utils/shared_pref_utils.h"

#include <QHash>
#include <QJsonObject>

#include <stdexcept>
#include <utility>

namespace {

// Builds one row from an entity plus the three things an entity does not hold: its company, its
// position and the time of caching. A new field of Collection that should survive a restart has to
// be added here, in collectionOfRow and in the DAO's column lists.
CachedCollectionsCompanion collectionCompanion(const QString& companyId,
                                               const Collection& collection, int position,
                                               const QDateTime& now) {
    return CachedCollectionsCompanion{
        .collectionId = collection.id,
        .companyId = companyId,
        .title = collection.title,
        .colorCode = collection.colorCode,
        .icon = collection.icon,
        .isPasswordProtected = collection.isPasswordProtected,
        .conversationsCount = collection.conversationsCount,
        .createdAt = collection.createdAt,
        .position = position,
        .cachedAt = now,
    };
}

// The way back from collectionCompanion. Company, position and cache time are dropped, so after
// this the order exists only as the order of the list.
Collection collectionOfRow(const CachedCollectionRow& row) {
    Collection collection;
    collection.id = row.collectionId;
    collection.title = row.title;
    collection.colorCode = row.colorCode;
    collection.icon = row.icon;
    collection.isPasswordProtected = row.isPasswordProtected;
    collection.conversationsCount = row.conversationsCount;
    collection.createdAt = row.createdAt;
    return collection;
}

// A cursor member: text, or nothing for null and absent; another type is an error.
std::optional<QString> cursorMember(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    // A number or an object here means a damaged entry. The throw ends in getCursor's catch, which
    // logs it and reports no cursor, whereas a missing member gives the same result without a log
    // line.
    if (!value.isString()) {
        throw std::runtime_error(std::string("cursor member ") + key + " is not text");
    }
    return value.toString();
}

} // namespace

// cache_ gets the same prefix that cursorKey puts before the company id, so the keys written here
// match the ones it clears for all companies. The DAO is held by reference and has to outlive its
// use here.
CollectionLocalDataSource::CollectionLocalDataSource(CachedCollectionsDao& dao,
                                                     std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

// Reading, saving and removing a cursor all build the key here, so a change of format makes the
// cursors already stored unreachable.
QString CollectionLocalDataSource::cursorKey(const QString& companyId) {
    return QLatin1String(cursorKeyPrefix) + companyId;
}

std::vector<CachedCollectionsCompanion> CollectionLocalDataSource::toCompanions(
    const QString& companyId, const QList<Collection>& collections, const QDateTime& now) {
    std::vector<CachedCollectionsCompanion> rows;
    rows.reserve(std::size_t(collections.size()));
    // The position is the index in the incoming list, not in the result: ids "a", "", "c" give "a"
    // position 0 and "c" position 2. The gap does no harm, since rows are sorted by position and
    // never looked up by it.
    for (qsizetype i = 0; i < collections.size(); ++i) {
        if (!collections.at(i).id.isEmpty()) {
            rows.push_back(collectionCompanion(companyId, collections.at(i), int(i), now));
        }
    }
    return rows;
}

QCoro::Task<QList<Collection>> CollectionLocalDataSource::getCollections(QString companyId) {
    QList<Collection> collections;
    // The token is taken before the first suspension, because lifetime_ is a member and cannot be
    // read once the object is gone. The local copy stays in the coroutine frame.
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::vector<CachedCollectionRow>> reading =
            dao_.collectionsForCompany(companyId);
        const std::vector<CachedCollectionRow> rows = co_await std::move(reading);
        collections.reserve(qsizetype(rows.size()));
        for (const CachedCollectionRow& row : rows) {
            collections.append(collectionOfRow(row));
        }
    } catch (...) {
        // Gone with its providers: the read fails unlogged.
        if (alive) {
            cache_.logFailure(QStringLiteral("getCollections failed"), std::current_exception());
        }
        // A failure halfway through the conversion would leave part of a list, which a caller
        // could take for the whole one. An empty list is therefore the result both of a failure
        // and of a company with no rows.
        collections.clear();
    }
    co_return collections;
}

// Adds and overwrites but removes nothing: a stored collection that is absent from the list stays,
// with its old position. Use reconcileCollections when absence means deletion.
QCoro::Task<void> CollectionLocalDataSource::cacheCollections(QDateTime now,
                                                              QList<Collection> collections,
                                                              QString companyId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<void> writing = dao_.upsertAll(toCompanions(companyId, collections, now));
        co_await std::move(writing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("cacheCollections failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> CollectionLocalDataSource::reconcileCollections(QDateTime now,
                                                                  QList<Collection> collections,
                                                                  QString companyId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        // The ids to keep follow the same rule as toCompanions, so entries without an id are
        // neither written nor kept. An empty list, or one with no ids at all, leaves keep empty,
        // and the DAO then deletes all of the company's rows.
        QStringList keep;
        for (const Collection& collection : collections) {
            if (!collection.id.isEmpty()) {
                keep.append(collection.id);
            }
        }
        QCoro::Task<int> reconciling =
            dao_.reconcile(companyId, keep, toCompanions(companyId, collections, now));
        co_await std::move(reconciling);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("reconcileCollections failed"),
                              std::current_exception());
        }
    }
}

// Merges a page of changes without disturbing the order on screen. A page says nothing about
// positions, so the stored rows are read first and the places worked out from them. Read and write
// are two separate DAO calls, not one transaction.
QCoro::Task<void> CollectionLocalDataSource::upsertDeltaPage(QDateTime now,
                                                             QList<Collection> collections,
                                                             QString companyId) {
    if (collections.isEmpty()) {
        co_return;
    }
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::vector<CachedCollectionRow>> reading =
            dao_.collectionsForCompany(companyId);
        const std::vector<CachedCollectionRow> stored = co_await std::move(reading);
        // Gone with its providers: nothing is written.
        if (!alive) {
            co_return;
        }
        QHash<QString, int> positions;
        int next = 0;
        for (const CachedCollectionRow& row : stored) {
            positions.insert(row.collectionId, row.position);
            // One past the highest stored position, not the row count, because positions can have
            // gaps. Rows at 0 and 2 give 3, where the count would give 2 and collide with the last
            // row. An empty store starts at 0.
            next = std::max(next, row.position + 1);
        }
        std::vector<CachedCollectionsCompanion> rows;
        for (const Collection& collection : collections) {
            if (collection.id.isEmpty()) {
                continue;
            }
            const auto known = positions.constFind(collection.id);
            int position = 0;
            if (known != positions.constEnd()) {
                position = *known;
            } else {
                position = next++;
                // Remembering the new id makes a repeat within the page reuse its place. With "a"
                // at 0 and "c" at 2 stored, the page "c", "x", "x", "y" gets 2, 3, 3 and 4.
                positions.insert(collection.id, position);
            }
            rows.push_back(collectionCompanion(companyId, collection, position, now));
        }
        QCoro::Task<void> writing = dao_.upsertAll(std::move(rows));
        co_await std::move(writing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertDeltaPage failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> CollectionLocalDataSource::deleteCollection(QString collectionId,
                                                              QString companyId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<int> deleting = dao_.deleteById(collectionId, companyId);
        co_await std::move(deleting);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteCollection failed"), std::current_exception());
        }
    }
}

// Takes no lifetime token because nothing in the body suspends: it runs from start to finish in
// one go, so the object is still there when the catch logs.
QCoro::Task<std::optional<CollectionCursor>>
CollectionLocalDataSource::getCursor(QString companyId) {
    try {
        const std::optional<QJsonObject> stored = cache_.storedCursor(cursorKey(companyId));
        if (!stored) {
            co_return std::nullopt;
        }
        const std::optional<QString> since = cursorMember(*stored, "updated_since");
        const std::optional<QString> sinceId = cursorMember(*stored, "since_id");
        // Time and id are only useful as a pair, so half a cursor counts as none.
        if (!since || !sinceId) {
            co_return std::nullopt;
        }
        co_return CollectionCursor{*since, *sinceId};
    } catch (...) {
        cache_.logFailure(QStringLiteral("getCursor failed"), std::current_exception());
    }
    co_return std::nullopt;
}

// Keeps the cursor from moving backwards, for instance when an older sync finishes after a newer
// one. With nothing stored the new cursor is written without a comparison. The same happens when
// the stored entry is unreadable, since getCursor reports that as no cursor, so a damaged entry is
// replaced by the next save.
QCoro::Task<void> CollectionLocalDataSource::setCursor(QString companyId, CollectionCursor cursor) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::optional<CollectionCursor>> reading = getCursor(companyId);
        const std::optional<CollectionCursor> stored = co_await std::move(reading);
        // The argument order differs between the two calls: isNewer takes the id before the time,
        // saveCursor below takes the time before the id. These are strings, so a swap would still
        // compile.
        if (stored && !DeltaCursor::isNewer(cursor.sinceId, cursor.updatedSince, stored->sinceId,
                                            stored->updatedSince)) {
            devLogAs<CollectionLocalDataSource>(
                QStringLiteral("setCursor skipped — ") + cursor.updatedSince +
                QStringLiteral(" is not newer than ") + stored->updatedSince);
            co_return;
        }
        QCoro::Task<void> saving =
            cache_.saveCursor(cursorKey(companyId), cursor.updatedSince, cursor.sinceId);
        co_await std::move(saving);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setCursor failed"), std::current_exception());
        }
    }
}

// Removes the entry without comparing, which is the way to go back to an older point: after this,
// setCursor accepts whatever cursor comes first.
QCoro::Task<void> CollectionLocalDataSource::clearCursor(QString companyId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        auto removing = cache_.prefs().remove(cursorKey(companyId));
        co_await std::move(removing);
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("clearCursor failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> CollectionLocalDataSource::clearAll() {
    // There is no try block here, unlike in the other writers, as the failure handling of both
    // steps is left to cache_. The lambda uses this, so the task is awaited here and not handed
    // out.
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await std::move(clearing);
}
