/*
 * Stores collection rows in SQLite, keyed by collection and company together. Each operation hands
 * a lambda to db_, which supplies the open database; the lambdas capture their arguments by value
 * because they may run after the calling function has returned. Writes of several rows go through
 * a transaction, so a batch is stored whole or not at all. Nothing is caught here, so errors reach
 * the caller through the awaited task.
 */
#include "features/collection/data/db/cached_collections_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <utility>

namespace {

// Maps a row to column names and values. An optional without a value becomes a default Value,
// which stands for NULL, so an unknown count stays distinct from a count of 0.
db_statements::Columns cachedCollectionColumns(const CachedCollectionsCompanion& row) {
    using db_statements::Value;
    return {
        {"collection_id", row.collectionId},
        {"company_id", row.companyId},
        {"title", row.title},
        {"color_code", row.colorCode},
        {"icon", row.icon},
        {"is_password_protected", std::int64_t(db_values::fromBool(row.isPasswordProtected))},
        {"conversations_count",
         row.conversationsCount ? Value(std::int64_t(*row.conversationsCount)) : Value()},
        {"created_at", row.createdAt ? Value(db_values::fromDateTime(*row.createdAt)) : Value()},
        {"position", std::int64_t(row.position)},
        {"cached_at", db_values::fromDateTime(row.cachedAt)},
    };
}

// One statement cache serves the whole batch. The conflict key is the pair of ids, so the same
// collection under two companies makes two rows and neither overwrites the other. Call it inside a
// transaction, as both users do.
void upsertCachedCollections(SQLite::Database& db,
                             const std::vector<CachedCollectionsCompanion>& rows) {
    db_statements::StatementCache statements(db);
    for (const CachedCollectionsCompanion& row : rows) {
        db_statements::upsert(statements, CachedCollectionsTable::tableName,
                              "collection_id, company_id", cachedCollectionColumns(row));
    }
}

} // namespace

QCoro::Task<std::vector<CachedCollectionRow>>
CachedCollectionsDao::collectionsForCompany(QString companyId) {
    return db_.run([companyId](SQLite::Database& db) {
        // The getColumn indexes below follow the order of this column list, starting at 0, so a
        // column added in the middle shifts the later ones.
        SQLite::Statement select(
            db, "SELECT collection_id, company_id, title, color_code, icon, "
                "is_password_protected, conversations_count, created_at, position, cached_at "
                "FROM cached_collections WHERE company_id = ? ORDER BY position ASC");
        db_statements::bindText(select, 1, companyId);
        std::vector<CachedCollectionRow> rows;
        while (select.executeStep()) {
            CachedCollectionRow row;
            row.collectionId = db_statements::text(select.getColumn(0));
            row.companyId = db_statements::text(select.getColumn(1));
            row.title = db_statements::text(select.getColumn(2));
            row.colorCode = db_statements::text(select.getColumn(3));
            row.icon = db_statements::text(select.getColumn(4));
            row.isPasswordProtected = select.getColumn(5).getInt() != 0;
            // getInt gives 0 for NULL, so without this test an unknown count would be read back as
            // an empty collection.
            if (!select.isColumnNull(6)) {
                row.conversationsCount = select.getColumn(6).getInt();
            }
            row.createdAt = db_statements::optionalDateTime(select.getColumn(7));
            row.position = select.getColumn(8).getInt();
            row.cachedAt = db_statements::dateTime(select.getColumn(9));
            rows.push_back(std::move(row));
        }
        return rows;
    });
}

QCoro::Task<void> CachedCollectionsDao::upsertAll(std::vector<CachedCollectionsCompanion> rows) {
    // Nothing to write, so no transaction is opened and no line is logged.
    if (rows.empty()) {
        co_return;
    }
    // Taken before the rows are moved into the lambda, since the vector's size can't be relied on
    // afterwards.
    const auto count = rows.size();
    QCoro::Task<void> writing = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { upsertCachedCollections(db, rows); });
    co_await std::move(writing);
    devLogAs<CachedCollectionsDao>(
        QStringLiteral("[CachedCollectionsDao] upsertAll count=%1").arg(count));
}

// Writes the given rows and deletes the company's others in one transaction, so a reader never
// sees the new rows next to the outdated ones. The result counts deleted rows only. An id in rows
// but not in keepIds would be written and then deleted at once, so the two must agree.
QCoro::Task<int> CachedCollectionsDao::reconcile(QString companyId, QStringList keepIds,
                                                 std::vector<CachedCollectionsCompanion> rows) {
    const auto upserts = rows.size();
    QCoro::Task<int> reconciling =
        db_.transaction([companyId, keepIds, rows = std::move(rows)](SQLite::Database& db) {
            upsertCachedCollections(db, rows);
            std::string sql = "DELETE FROM cached_collections WHERE company_id = ?";
            // With no ids the condition is left out, and all of the company's rows go. With two
            // ids the list gets two placeholders, filled from index 2 because index 1 is the
            // company.
            if (!keepIds.isEmpty()) {
                sql += " AND collection_id NOT IN (" + db_statements::placeholders(keepIds.size()) +
                       ")";
            }
            SQLite::Statement prune(db, sql);
            db_statements::bindText(prune, 1, companyId);
            db_statements::bindTexts(prune, 2, keepIds);
            return prune.exec();
        });
    const int pruned = co_await std::move(reconciling);
    devLogAs<CachedCollectionsDao>(
        QStringLiteral("[CachedCollectionsDao] reconcile company=%1 upserts=%2 pruned=%3")
            .arg(companyId)
            .arg(upserts)
            .arg(pruned));
    co_return pruned;
}

// Both ids must match, so the same collection stored for another company stays. An id that is not
// there is no error and deletes nothing.
QCoro::Task<int> CachedCollectionsDao::deleteById(QString collectionId, QString companyId) {
    return db_.run([collectionId, companyId](SQLite::Database& db) {
        return db_statements::execute(
            db,
            QStringLiteral(
                "DELETE FROM cached_collections WHERE collection_id = ? AND company_id = ?"),
            {collectionId, companyId});
    });
}

// Empties the table for all companies and leaves the table itself in place.
QCoro::Task<int> CachedCollectionsDao::deleteAll() {
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cached_collections;"); });
}
