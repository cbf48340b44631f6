/*
 * Runs the SQL of the keyword cache through AppDatabase, either as a transaction for the writes of
 * several rows or as a plain run. Companions become column lists that are upserted by keyword id,
 * and selected rows are read back by column position. Both reads share one select, so the newest
 * row is the first row of the full list. Each write of a companion list logs its counts after the
 * awaited transaction, so a failed one throws before the log line.
 */
#include "features/ai_mention/data/db/cached_mentionable_keywords_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>

#include <utility>

namespace {

// SQLite limits the bound parameters of one statement, so long id lists are deleted in chunks.
constexpr qsizetype maxRemovedPerStatement = 500;

// Only the fields that are present become columns; an absent one is not named in the upsert.
db_statements::Columns keywordValues(const CachedMentionableKeywordsCompanion& row) {
    db_statements::Columns columns;
    if (row.keywordId) {
        columns.emplace_back("keyword_id", *row.keywordId);
    }
    // Each alternative built in place, as the other caches do (GCC 12's
    // maybe-uninitialized check on a moved Value).
    if (row.updatedAt && *row.updatedAt) {
        columns.emplace_back("updated_at", db_values::fromDateTime(**row.updatedAt));
    } else if (row.updatedAt) {
        // Present but without a value: the column is named and set to NULL, unlike an absent
        // field.
        columns.emplace_back("updated_at", std::monostate());
    }
    if (row.rawJson) {
        columns.emplace_back("raw_json", *row.rawJson);
    }
    if (row.cachedAt) {
        columns.emplace_back("cached_at", db_values::fromDateTime(*row.cachedAt));
    }
    return columns;
}

void writeKeywords(SQLite::Database& db,
                   const std::vector<CachedMentionableKeywordsCompanion>& rows) {
    db_statements::StatementCache cache(db);
    for (const auto& row : rows) {
        db_statements::upsert(cache, CachedMentionableKeywordsTable::tableName, "keyword_id",
                              keywordValues(row));
    }
}

// The indexes follow the column order of `selectKeywords`, so a change to one needs the same
// change in the other.
CachedMentionableKeywordRow readKeyword(SQLite::Statement& statement) {
    return CachedMentionableKeywordRow{
        .keywordId = db_statements::text(statement.getColumn(0)),
        .updatedAt = db_statements::optionalDateTime(statement.getColumn(1)),
        .rawJson = db_statements::text(statement.getColumn(2)),
        .cachedAt = db_statements::dateTime(statement.getColumn(3)),
    };
}

// SQLite sorts NULL below every value, so descending order puts rows without a time last. The
// local data source repeats this order when it sorts in memory.
constexpr const char* selectKeywords = "SELECT keyword_id, updated_at, raw_json, cached_at "
                                       "FROM cached_mentionable_keywords "
                                       "ORDER BY updated_at DESC, keyword_id DESC";

} // namespace

QCoro::Task<void>
CachedMentionableKeywordsDao::replaceAll(std::vector<CachedMentionableKeywordsCompanion> rows) {
    // Counted before the rows are moved into the lambda, since the log line needs the number
    // afterwards.
    const auto count = rows.size();
    // Deleting and refilling share one transaction, so a failed insert does not leave the table
    // emptied.
    auto task = db_.transaction([rows = std::move(rows)](SQLite::Database& db) {
        db.exec("DELETE FROM cached_mentionable_keywords");
        writeKeywords(db, rows);
    });
    co_await task;
    devLogAs<CachedMentionableKeywordsDao>(
        QStringLiteral("[CachedMentionableKeywordsDao] replaceAll count=%1").arg(count));
}

QCoro::Task<void>
CachedMentionableKeywordsDao::reconcile(QStringList removedIds,
                                        std::vector<CachedMentionableKeywordsCompanion> upserts) {
    const auto written = upserts.size();
    const auto removed = removedIds.size();
    auto task = db_.transaction([removedIds, upserts = std::move(upserts)](SQLite::Database& db) {
        // Upserts go first, so an id that is both written and removed in one call ends up deleted.
        writeKeywords(db, upserts);
        // With 1200 ids the chunks start at 0, 500 and 1000 and hold 500, 500 and 200. With none
        // the loop does not run, so no statement with an empty IN list is built.
        for (qsizetype start = 0; start < removedIds.size(); start += maxRemovedPerStatement) {
            const QStringList chunk = removedIds.mid(start, maxRemovedPerStatement);
            SQLite::Statement statement(
                db, "DELETE FROM cached_mentionable_keywords WHERE keyword_id IN (" +
                        db_statements::placeholders(chunk.size()) + ")");
            // SQLite numbers its parameters from 1, not 0.
            db_statements::bindTexts(statement, 1, chunk);
            statement.exec();
        }
    });
    co_await task;
    devLogAs<CachedMentionableKeywordsDao>(
        QStringLiteral("[CachedMentionableKeywordsDao] reconcile upserts=%1 removed=%2")
            .arg(written)
            .arg(removed));
}

QCoro::Task<std::vector<CachedMentionableKeywordRow>> CachedMentionableKeywordsDao::allKeywords() {
    auto task = db_.run([](SQLite::Database& db) {
        SQLite::Statement select(db, selectKeywords);
        std::vector<CachedMentionableKeywordRow> rows;
        while (select.executeStep()) {
            rows.push_back(readKeyword(select));
        }
        return rows;
    });
    std::vector<CachedMentionableKeywordRow> rows = co_await task;
    co_return rows;
}

QCoro::Task<std::optional<CachedMentionableKeywordRow>> CachedMentionableKeywordsDao::newestRow() {
    auto task = db_.run([](SQLite::Database& db) -> std::optional<CachedMentionableKeywordRow> {
        SQLite::Statement select(db, std::string(selectKeywords) + " LIMIT 1");
        // No step means an empty table, which is answered with no row and not as an error.
        if (!select.executeStep()) {
            return std::nullopt;
        }
        return readKeyword(select);
    });
    std::optional<CachedMentionableKeywordRow> row = co_await task;
    co_return row;
}

QCoro::Task<int> CachedMentionableKeywordsDao::deleteAll() {
    // Not a coroutine itself: it hands on the task of `run`, whose result is the count that exec
    // returns.
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_mentionable_keywords;"); });
}
