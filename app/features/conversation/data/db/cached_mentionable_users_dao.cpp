/*
 * Reads and writes the mentionable users cached for a conversation slug. Each public method packs
 * its arguments into a job that owns copies of them, hands the job to the database through run()
 * or transaction(), and awaits the result. Both write paths go through writeMentionables, which
 * turns companions into column lists, and both single-slug reads share one SELECT and one row
 * reader. The two methods that change several rows in steps use a transaction, so a failure part
 * way does not leave half a change.
 */
#include "features/conversation/data/db/cached_mentionable_users_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <utility>

namespace {

// Conflict target of the upsert; it has to match the table's primary key, or SQLite rejects the
// statement.
constexpr const char* mentionableKey = "conversation_slug, user_id";
// Bounds the IN list of one DELETE, because SQLite limits how many parameters a statement may
// bind.
constexpr qsizetype maxRemovedPerStatement = 500;

// Lists just the columns the companion supplies. An absent optional leaves its column out
// altogether, which is different from writing NULL to it.
db_statements::Columns mentionableValues(const CachedMentionableUsersCompanion& row) {
    db_statements::Columns columns;
    if (row.conversationSlug) {
        columns.emplace_back("conversation_slug", *row.conversationSlug);
    }
    if (row.userId) {
        columns.emplace_back("user_id", *row.userId);
    }
    // Each alternative built in place: moving a finished Value trips GCC 12's
    // maybe-uninitialized check on its QString alternative.
    if (row.updatedAt && *row.updatedAt) {
        columns.emplace_back("updated_at", db_values::fromDateTime(**row.updatedAt));
    } else if (row.updatedAt) {
        // The outer optional is set and the inner one is empty, so the column is listed with a
        // NULL value.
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

// Opens no transaction itself; the callers run it inside theirs, so a row that fails also undoes
// the rows before it.
void writeMentionables(SQLite::Database& db,
                       const std::vector<CachedMentionableUsersCompanion>& rows) {
    db_statements::StatementCache cache(db);
    for (const auto& row : rows) {
        db_statements::upsert(cache, CachedMentionableUsersTable::tableName, mentionableKey,
                              mentionableValues(row));
    }
}

// Column numbers follow the order in selectMentionables; change both together. The statement must
// already stand on a row.
CachedMentionableUserRow readMentionable(SQLite::Statement& statement) {
    return CachedMentionableUserRow{
        .conversationSlug = db_statements::text(statement.getColumn(0)),
        .userId = db_statements::text(statement.getColumn(1)),
        .updatedAt = db_statements::optionalDateTime(statement.getColumn(2)),
        .rawJson = db_statements::text(statement.getColumn(3)),
        .cachedAt = db_statements::dateTime(statement.getColumn(4)),
    };
}

// SQLite ranks NULL below every number, so descending order puts rows without updated_at last. The
// user_id tie-break keeps the order stable when times are equal.
constexpr const char* selectMentionables =
    "SELECT conversation_slug, user_id, updated_at, raw_json, cached_at "
    "FROM cached_mentionable_users WHERE conversation_slug = ? "
    "ORDER BY updated_at DESC, user_id DESC";

} // namespace

CachedMentionableUsersDao::CachedMentionableUsersDao(AppDatabase& db) : db_(db) {
}

QCoro::Task<void> CachedMentionableUsersDao::reconcile(
    QStringList removedUserIds, std::vector<CachedMentionableUsersCompanion> rows, QString slug) {
    // Counted here because `rows` is moved into the job below and its size could not be relied on
    // for the log line.
    const auto upserts = rows.size();
    const auto removed = removedUserIds.size();
    auto task = db_.transaction([removedUserIds, rows = std::move(rows),
                                 slug](SQLite::Database& db) {
        // Upserts come before deletes, so a user who is in both `rows` and `removedUserIds` ends
        // up deleted.
        writeMentionables(db, rows);
        // With 1200 removed ids this runs three deletes, of 500, 500 and 200. With none the loop
        // is skipped, so no empty IN list is built.
        for (qsizetype start = 0; start < removedUserIds.size(); start += maxRemovedPerStatement) {
            const QStringList chunk = removedUserIds.mid(start, maxRemovedPerStatement);
            SQLite::Statement statement(db, "DELETE FROM cached_mentionable_users WHERE "
                                            "conversation_slug = ? AND user_id IN (" +
                                                db_statements::placeholders(chunk.size()) + ")");
            statement.bind(1, slug.toStdString());
            // The slug holds parameter 1, so the ids start at 2.
            db_statements::bindTexts(statement, 2, chunk);
            statement.exec();
        }
    });
    // An exception from the job surfaces here, and the log line is then skipped.
    co_await task;
    devLog(QStringLiteral("[CachedMentionableUsersDao] reconcile slug=%1 upserts=%2 removed=%3")
               .arg(slug)
               .arg(upserts)
               .arg(removed),
           QStringLiteral("CachedMentionableUsersDao"));
}

QCoro::Task<void>
CachedMentionableUsersDao::replaceForSlug(std::vector<CachedMentionableUsersCompanion> rows,
                                          QString slug) {
    const auto count = rows.size();
    auto task = db_.transaction([rows = std::move(rows), slug](SQLite::Database& db) {
        // The clear must precede the write, or it would remove the new rows too. It covers `slug`
        // alone, while each row is stored under its own conversationSlug, so the two should agree.
        // Empty `rows` simply leaves the slug with no users.
        SQLite::Statement clear(db,
                                "DELETE FROM cached_mentionable_users WHERE conversation_slug = ?");
        clear.bind(1, slug.toStdString());
        clear.exec();
        writeMentionables(db, rows);
    });
    co_await task;
    devLog(QStringLiteral("[CachedMentionableUsersDao] replaceForSlug slug=%1 count=%2")
               .arg(slug)
               .arg(count),
           QStringLiteral("CachedMentionableUsersDao"));
}

QCoro::Task<std::optional<CachedMentionableUserRow>>
CachedMentionableUsersDao::newestRowForSlug(QString slug) {
    auto task = db_.run([slug](SQLite::Database& db) -> std::optional<CachedMentionableUserRow> {
        // Shares its ordering with usersForSlug, so this is the first row that method would
        // return.
        SQLite::Statement select(db, std::string(selectMentionables) + " LIMIT 1");
        select.bind(1, slug.toStdString());
        if (!select.executeStep()) {
            return std::nullopt;
        }
        return readMentionable(select);
    });
    std::optional<CachedMentionableUserRow> row = co_await task;
    co_return row;
}

QCoro::Task<std::vector<CachedMentionableUserRow>>
CachedMentionableUsersDao::usersForSlug(QString slug) {
    auto task = db_.run([slug](SQLite::Database& db) {
        SQLite::Statement select(db, selectMentionables);
        select.bind(1, slug.toStdString());
        std::vector<CachedMentionableUserRow> rows;
        while (select.executeStep()) {
            rows.push_back(readMentionable(select));
        }
        return rows;
    });
    std::vector<CachedMentionableUserRow> rows = co_await task;
    co_return rows;
}

QCoro::Task<int> CachedMentionableUsersDao::deleteAll() {
    auto task = db_.run([](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_mentionable_users");
        // exec() gives the number of rows deleted.
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}
