#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/collection/data/db/cached_collections_table.h"
#include "features/collection/domain/entities/collection.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class CachedCollectionsDao;
class SharedPrefUtils;

// Each company's collection list in display order and its delta cursor, a JSON object
// under "collection_sync_cursor_<companyId>". Never throws: every failure is logged under
// "CollectionLocalDataSource" and the empty result returned.
class CollectionLocalDataSource {
public:
    static constexpr char logName[] = "CollectionLocalDataSource";
    static constexpr char cursorKeyPrefix[] = "collection_sync_cursor_";

    // `prefs` null means the process-wide store.
    explicit CollectionLocalDataSource(CachedCollectionsDao& dao,
                                       std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    QCoro::Task<QList<Collection>> getCollections(QString companyId);
    // Positions by list index.
    QCoro::Task<void> cacheCollections(QDateTime now, QList<Collection> collections,
                                       QString companyId);
    // The company's rows become exactly the list.
    QCoro::Task<void> reconcileCollections(QDateTime now, QList<Collection> collections,
                                           QString companyId);
    // Known collections keep their position; new ones go to the end in page order.
    QCoro::Task<void> upsertDeltaPage(QDateTime now, QList<Collection> collections,
                                      QString companyId);
    QCoro::Task<void> deleteCollection(QString collectionId, QString companyId);
    QCoro::Task<std::optional<CollectionCursor>> getCursor(QString companyId);
    // Writes only a cursor newer than the stored one.
    QCoro::Task<void> setCursor(QString companyId, CollectionCursor cursor);
    QCoro::Task<void> clearCursor(QString companyId);
    // Every row, then every company's cursor, each step on its own.
    QCoro::Task<void> clearAll();

    static QString cursorKey(const QString& companyId);
    // An entry without an id is skipped but uses up its index.
    static std::vector<CachedCollectionsCompanion>
    toCompanions(const QString& companyId, const QList<Collection>& collections,
                 const QDateTime& now);

private:
    CachedCollectionsDao& dao_;
    CachedListSupport cache_;
    // A read or a write may end after the providers took the store with them.
    LifetimeGuard lifetime_;
};
