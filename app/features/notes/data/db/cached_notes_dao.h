#pragma once

#include "features/notes/data/db/cached_notes_table.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class AppDatabase;

// Access object of the "cached_notes" table; reached as AppDatabase's cachedNotesDao().
// Runs on the database's worker; errors reach the caller.
class CachedNotesDao {
public:
    static constexpr char logName[] = "CachedNotesDao";
    // The cached list never holds more than a first page.
    static constexpr int listLimit = 30;

    explicit CachedNotesDao(AppDatabase& db) : db_(db) {}

    // One batch: each row inserted, or all its columns updated where its (note, company)
    // exists. A row that lacks a column fails the whole batch, naming the column.
    QCoro::Task<void> upsertAll(std::vector<CachedNotesCompanion> rows);
    // One transaction: the rows upserted, then every other row of the company dropped
    // whose id is not kept and, with a floor, that was created at or after it. The number
    // of rows dropped.
    QCoro::Task<int> reconcileList(QString companyId, QStringList keepIds,
                                   std::vector<CachedNotesCompanion> rows,
                                   std::optional<QDateTime> createdFloor);
    QCoro::Task<void> deleteById(QString companyId, QString noteId);
    // A sync's changes in one transaction: the deleted notes one after the other, then the
    // changed rows as upsertAll writes them.
    QCoro::Task<void> applySync(QString companyId, QStringList deletedIds,
                                std::vector<CachedNotesCompanion> rows);
    // The company's row changed last (the greater note id among equal times).
    QCoro::Task<std::optional<CachedNoteRow>> newestRow(QString companyId);
    // The company's newest-created rows, at most listLimit.
    QCoro::Task<std::vector<CachedNoteRow>> notes(QString companyId);
    // Deletes every row of every company; the number of rows deleted.
    QCoro::Task<int> deleteAll();

private:
    AppDatabase& db_;
};
