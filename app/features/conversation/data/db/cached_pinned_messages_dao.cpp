/*
 * Reads and writes cached_pinned_messages, which holds one row per conversation slug. A method
 * hands a job to AppDatabase::run and awaits it; the SQL runs inside that job, on the
 * SQLite::Database passed to it. On the way in, a companion goes through pinnedValues, which turns
 * it into the column list for the upsert. On the way out, rowForSlug builds a row struct from the
 * result columns. writeCursor changes a row that an upsert has to have stored first.
 */
#include "features/conversation/data/db/cached_pinned_messages_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"

#include <utility>

namespace {

// Lists the columns the companion carries and skips the rest: one with just a slug and a total
// yields two entries, and raw_json never reaches the SQL.
db_statements::Columns pinnedValues(const CachedPinnedMessagesCompanion& row) {
    db_statements::Columns columns;
    if (row.conversationSlug) {
        columns.emplace_back("conversation_slug", *row.conversationSlug);
    }
    if (row.rawJson) {
        columns.emplace_back("raw_json", *row.rawJson);
    }
    if (row.total) {
        // The cast names the exact integer type, since qint64 and std::int64_t can be distinct
        // types of the same width.
        columns.emplace_back("total", static_cast<std::int64_t>(*row.total));
    }
    // The first test asks whether the column is written at all, the second whether it gets a text
    // or NULL; hence the double dereference.
    if (row.latestUpdatedAt) {
        columns.emplace_back("latest_updated_at", *row.latestUpdatedAt
                                                      ? db_statements::Value(**row.latestUpdatedAt)
                                                      : db_statements::Value());
    }
    if (row.cachedAt) {
        columns.emplace_back("cached_at", db_values::fromDateTime(*row.cachedAt));
    }
    return columns;
}

} // namespace

CachedPinnedMessagesDao::CachedPinnedMessagesDao(AppDatabase& db) : db_(db) {
}

QCoro::Task<std::optional<CachedPinnedMessagesRow>>
CachedPinnedMessagesDao::rowForSlug(QString slug) {
    // The slug is captured by value so that the job owns its copy. The return type is spelled out
    // because the lambda returns both nullopt and a row.
    auto task = db_.run([slug](SQLite::Database& db) -> std::optional<CachedPinnedMessagesRow> {
        SQLite::Statement select(db, "SELECT conversation_slug, raw_json, total, "
                                     "latest_updated_at, cached_at FROM cached_pinned_messages "
                                     "WHERE conversation_slug = ?");
        select.bind(1, slug.toStdString());
        // conversation_slug is the primary key, so a single step settles it.
        if (!select.executeStep()) {
            return std::nullopt;
        }
        // The indexes follow the SELECT list above; reordering one means reordering the other.
        return CachedPinnedMessagesRow{
            .conversationSlug = db_statements::text(select.getColumn(0)),
            .rawJson = db_statements::text(select.getColumn(1)),
            .total = select.getColumn(2).getInt64(),
            .latestUpdatedAt = db_statements::optionalText(select.getColumn(3)),
            .cachedAt = db_statements::dateTime(select.getColumn(4)),
        };
    });
    std::optional<CachedPinnedMessagesRow> row = co_await task;
    co_return row;
}

QCoro::Task<void> CachedPinnedMessagesDao::upsert(CachedPinnedMessagesCompanion row) {
    auto task = db_.run([row = std::move(row)](SQLite::Database& db) {
        db_statements::StatementCache cache(db);
        db_statements::upsert(cache, CachedPinnedMessagesTable::tableName, "conversation_slug",
                              pinnedValues(row));
    });
    co_await task;
}

QCoro::Task<void> CachedPinnedMessagesDao::writeCursor(QString cursor, QString slug) {
    auto task = db_.run([cursor, slug](SQLite::Database& db) {
        // Leaves raw_json, total and cached_at alone, so the stored page keeps its age when the
        // cursor moves.
        SQLite::Statement update(db, "UPDATE cached_pinned_messages SET latest_updated_at = ? "
                                     "WHERE conversation_slug = ?");
        update.bind(1, cursor.toStdString());
        update.bind(2, slug.toStdString());
        update.exec();
    });
    co_await task;
}

QCoro::Task<int> CachedPinnedMessagesDao::deleteAll() {
    auto task = db_.run([](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_pinned_messages");
        // exec() gives the number of rows deleted, 0 for an empty table.
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}
