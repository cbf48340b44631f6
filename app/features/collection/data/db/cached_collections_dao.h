#pragma once

#include "features/collection/data/db/cached_collections_table.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <vector>

class AppDatabase;

// Access object of the "cached_collections" table; reached as AppDatabase's
// cachedCollectionsDao(). Runs on the database's worker; errors reach the caller.
class CachedCollectionsDao {
public:
    static constexpr char logName[] = "CachedCollectionsDao";

    explicit CachedCollectionsDao(AppDatabase& db) : db_(db) {}

    // The company's rows by position.
    QCoro::Task<std::vector<CachedCollectionRow>> collectionsForCompany(QString companyId);
    // One batch: each row inserted, or updated where its (collection, company) exists.
    QCoro::Task<void> upsertAll(std::vector<CachedCollectionsCompanion> rows);
    // One transaction: the rows upserted, then the company's rows whose id is not kept
    // dropped (all of them when none is kept). The number dropped.
    QCoro::Task<int> reconcile(QString companyId, QStringList keepIds,
                               std::vector<CachedCollectionsCompanion> rows);
    QCoro::Task<int> deleteById(QString collectionId, QString companyId);
    // Deletes every row of every company; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
