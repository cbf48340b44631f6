/*
 * Stores and reads cached note rows with SQL, each access running inside a callback given to the
 * database's run() or transaction(). The writes of several rows share upsertCachedNotes(), and the
 * reads share one column list and one row reader. Apart from deleteAll(), the statements that read
 * or delete are limited to one company. The callbacks capture their inputs by value, so they do
 * not depend on the coroutine's own variables.
 */
#include "features/notes/data/db/cached_notes_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace {

// cachedNoteRowAt() reads these columns by position, so their order and number must change in both
// places. The trailing space lets a WHERE follow directly.
constexpr const char* kCachedNoteSelect =
    "SELECT note_id, company_id, created_at, updated_at, raw_json, cached_at FROM cached_notes ";

db_statements::Columns cachedNoteColumns(const CachedNotesCompanion& row) {
    // Checked first, because the fields are optionals and reading an empty one below would be
    // undefined.
    if (const std::optional<QString> missing = row.missingColumn()) {
        throw std::invalid_argument("cached_notes row without " + missing->toStdString());
    }
    return {
        {"note_id", *row.noteId},
        {"company_id", *row.companyId},
        {"created_at", db_values::fromDateTime(*row.createdAt)},
        {"updated_at", db_values::fromDateTime(*row.updatedAt)},
        {"raw_json", *row.rawJson},
        {"cached_at", db_values::fromDateTime(*row.cachedAt)},
    };
}

void upsertCachedNotes(SQLite::Database& db, const std::vector<CachedNotesCompanion>& rows) {
    db_statements::StatementCache statements(db);
    for (const CachedNotesCompanion& row : rows) {
        // Note id and company id together identify a row, so the same note id can be cached for
        // two companies side by side.
        db_statements::upsert(statements, CachedNotesTable::tableName, "note_id, company_id",
                              cachedNoteColumns(row));
    }
}

CachedNoteRow cachedNoteRowAt(SQLite::Statement& select) {
    // A null would otherwise pass silently as an empty text or a zero. The throw ends the whole
    // read: one such row makes notes() fail, whereas a row with unreadable JSON is only skipped
    // later by the data source.
    for (int column = 0; column < 6; ++column) {
        if (select.isColumnNull(column)) {
            throw std::runtime_error("cached_notes row with a missing column");
        }
    }
    return CachedNoteRow{
        .noteId = db_statements::text(select.getColumn(0)),
        .companyId = db_statements::text(select.getColumn(1)),
        .createdAt = db_statements::dateTime(select.getColumn(2)),
        .updatedAt = db_statements::dateTime(select.getColumn(3)),
        .rawJson = db_statements::text(select.getColumn(4)),
        .cachedAt = db_statements::dateTime(select.getColumn(5)),
    };
}

} // namespace

QCoro::Task<void> CachedNotesDao::upsertAll(std::vector<CachedNotesCompanion> rows) {
    if (rows.empty()) {
        co_return;
    }
    // Read before the rows are moved into the lambda; afterwards the vector no longer holds them.
    const auto count = rows.size();
    QCoro::Task<void> writing = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { upsertCachedNotes(db, rows); });
    co_await std::move(writing);
    devLog(QStringLiteral("[CachedNotesDao] upsertAll count=%1").arg(count));
}

QCoro::Task<int> CachedNotesDao::reconcileList(QString companyId, QStringList keepIds,
                                               std::vector<CachedNotesCompanion> rows,
                                               std::optional<QDateTime> createdFloor) {
    const auto upserts = rows.size();
    QCoro::Task<int> reconciling = db_.transaction(
        [companyId, keepIds, rows = std::move(rows), createdFloor](SQLite::Database& db) {
            // Written before the prune, so each written id should also be in keepIds, or the
            // DELETE may remove it again.
            upsertCachedNotes(db, rows);
            std::string sql = "DELETE FROM cached_notes WHERE company_id = ?";
            // With two kept ids and a floor the condition is the company, NOT IN with two
            // placeholders, and created_at >= ?. Without ids the NOT IN part is left out, and
            // without a floor the age of a row does not matter.
            if (!keepIds.isEmpty()) {
                sql += " AND note_id NOT IN (" + db_statements::placeholders(keepIds.size()) + ")";
            }
            if (createdFloor) {
                sql += " AND created_at >= ?";
            }
            SQLite::Statement prune(db, sql);
            db_statements::bindText(prune, 1, companyId);
            db_statements::bindTexts(prune, 2, keepIds);
            if (createdFloor) {
                // The company is parameter 1 and the ids start at 2, so the floor follows at size
                // + 2: position 4 for two ids, position 2 for none. The comparison includes the
                // floor itself.
                db_statements::bind(prune, static_cast<int>(keepIds.size()) + 2,
                                    db_values::fromDateTime(*createdFloor));
            }
            // The number of rows deleted, which becomes the task's result.
            return prune.exec();
        });
    const int pruned = co_await std::move(reconciling);
    devLog(QStringLiteral("[CachedNotesDao] reconcileList company=%1 upserts=%2 pruned=%3")
               .arg(companyId)
               .arg(upserts)
               .arg(pruned));
    co_return pruned;
}

QCoro::Task<void> CachedNotesDao::deleteById(QString companyId, QString noteId) {
    // The count of deleted rows is dropped: an id that is not cached is no error.
    QCoro::Task<int> deleting = db_.run([companyId, noteId](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM cached_notes WHERE company_id = ? AND note_id = ?"),
            {companyId, noteId});
    });
    co_await std::move(deleting);
}

QCoro::Task<void> CachedNotesDao::applySync(QString companyId, QStringList deletedIds,
                                            std::vector<CachedNotesCompanion> rows) {
    if (deletedIds.isEmpty() && rows.empty()) {
        co_return;
    }
    const auto count = rows.size();
    QCoro::Task<void> writing =
        db_.transaction([companyId, deletedIds, rows = std::move(rows)](SQLite::Database& db) {
            SQLite::Statement remove(
                db, "DELETE FROM cached_notes WHERE company_id = ? AND note_id = ?");
            // One prepared statement serves all ids. SQLite refuses new bindings on a statement
            // that has run until it is reset, so the reset must stay in the loop.
            for (const QString& noteId : deletedIds) {
                db_statements::bindText(remove, 1, companyId);
                db_statements::bindText(remove, 2, noteId);
                remove.exec();
                remove.reset();
            }
            // Comes after the deletions, so a note that is in both lists ends up stored.
            upsertCachedNotes(db, rows);
        });
    co_await std::move(writing);
    // A sync with deletions only writes no log line.
    if (count > 0) {
        devLog(QStringLiteral("[CachedNotesDao] upsertAll count=%1").arg(count));
    }
}

QCoro::Task<std::optional<CachedNoteRow>> CachedNotesDao::newestRow(QString companyId) {
    return db_.run([companyId](SQLite::Database& db) -> std::optional<CachedNoteRow> {
        // Newest by update time, unlike notes(), which sorts by creation time. The note id settles
        // ties, so rows with equal times give the same answer on every call.
        SQLite::Statement select(db, std::string(kCachedNoteSelect) +
                                         "WHERE company_id = ? "
                                         "ORDER BY updated_at DESC, note_id DESC LIMIT 1");
        db_statements::bindText(select, 1, companyId);
        if (!select.executeStep()) {
            return std::nullopt;
        }
        return cachedNoteRowAt(select);
    });
}

QCoro::Task<std::vector<CachedNoteRow>> CachedNotesDao::notes(QString companyId) {
    return db_.run([companyId](SQLite::Database& db) {
        SQLite::Statement select(db, std::string(kCachedNoteSelect) +
                                         "WHERE company_id = ? ORDER BY created_at DESC LIMIT ?");
        db_statements::bindText(select, 1, companyId);
        select.bind(2, listLimit);
        std::vector<CachedNoteRow> rows;
        rows.reserve(listLimit);
        // A company without rows gives an empty vector, not an error.
        while (select.executeStep()) {
            rows.push_back(cachedNoteRowAt(select));
        }
        return rows;
    });
}

QCoro::Task<int> CachedNotesDao::deleteAll() {
    // Removes the rows of every company and returns how many there were.
    return db_.run([](SQLite::Database& db) { return db.exec("DELETE FROM cached_notes;"); });
}
