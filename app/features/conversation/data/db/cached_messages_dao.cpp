/*
 * Stores, reads and prunes cached messages. The Sql functions run synchronously on a database
 * handle and can be combined inside one job; the asynchronous methods wrap them, moving their
 * arguments into a closure passed to run() or, where several statements must agree, to
 * transaction(). Reads funnel through a shared column list and row reader. Pruning first finds a
 * pivot row by its place in the newest-first order and then deletes what sorts after it. Times are
 * converted to integers by db_values before they are bound or compared.
 */
#include "features/conversation/data/db/cached_messages_dao.h"

#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using db_statements::Column;
using db_statements::Value;

namespace {

// readRow fetches these by position, 0 to 6, so a column added or moved here has to be changed
// there as well.
const char* const rowColumns =
    "message_id, conversation_slug, created_at, updated_at, is_deleted, raw_json, cached_at";
const char* const newestFirst = " ORDER BY created_at DESC, message_id DESC";

// Call it only after executeStep() has returned true; it reads the current row and does not
// advance.
CachedMessageRow readRow(SQLite::Statement& statement) {
    CachedMessageRow row;
    row.messageId = db_statements::text(statement.getColumn(0));
    row.conversationSlug = db_statements::text(statement.getColumn(1));
    row.createdAt = db_statements::dateTime(statement.getColumn(2));
    row.updatedAt = db_statements::optionalDateTime(statement.getColumn(3));
    row.isDeleted = statement.getColumn(4).getInt() != 0;
    row.rawJson = db_statements::text(statement.getColumn(5));
    row.cachedAt = db_statements::dateTime(statement.getColumn(6));
    return row;
}

QList<CachedMessageRow> readRows(SQLite::Statement& statement) {
    QList<CachedMessageRow> rows;
    while (statement.executeStep()) {
        rows.append(readRow(statement));
    }
    return rows;
}

// Steps once, so further matches are ignored; the queries that use it match or limit to a single
// row.
std::optional<CachedMessageRow> readOne(SQLite::Statement& statement) {
    if (!statement.executeStep()) {
        return std::nullopt;
    }
    return readRow(statement);
}

// `rest` is everything after the table name, for example "WHERE message_id = ?". Values are bound
// later and do not belong in this text.
QString select(const char* rest) {
    return QStringLiteral("SELECT %1 FROM cached_messages %2")
        .arg(QLatin1String(rowColumns), QLatin1String(rest));
}

// Every write passes through this check, so a companion missing a required value throws before its
// statement is run, even if the row already exists. Partial updates are therefore not possible
// this way; updateRawJson covers the case of changing only the JSON.
std::vector<Column> columnsOf(const CachedMessagesCompanion& c) {
    if (!c.messageId || !c.conversationSlug || !c.createdAt || !c.rawJson || !c.cachedAt) {
        throw std::invalid_argument(
            "cached_messages: message_id, conversation_slug, created_at, raw_json and "
            "cached_at are required");
    }
    std::vector<Column> columns;
    columns.push_back({"message_id", *c.messageId});
    columns.push_back({"conversation_slug", *c.conversationSlug});
    columns.push_back({"created_at", db_values::fromDateTime(*c.createdAt)});
    if (c.updatedAt) {
        // Stays at its default, which is written as NULL, unless the inner optional holds a time.
        Value updated;
        if (*c.updatedAt) {
            updated = db_values::fromDateTime(**c.updatedAt);
        }
        columns.push_back(Column{"updated_at", std::move(updated)});
    }
    // When absent the column is not listed, so refreshing a message does not reset its stored
    // deletion flag.
    if (c.isDeleted) {
        columns.push_back({"is_deleted", std::int64_t(db_values::fromBool(*c.isDeleted))});
    }
    columns.push_back({"raw_json", *c.rawJson});
    columns.push_back({"cached_at", db_values::fromDateTime(*c.cachedAt)});
    return columns;
}

// Rows of the slug older than the pivot, plus an optional further condition.
int deleteOlderThan(SQLite::Database& db, const std::pair<qint64, QString>& pivot,
                    const QString& slug, const QString& extraCondition = {},
                    const std::vector<Value>& extraValues = {}) {
    // Compares the pair (created_at, message_id), matching the newest-first order, so rows with
    // equal times are still split exactly. With pivot (100, "m5") it deletes (99, "m9") and (100,
    // "m4") but keeps (100, "m5"), (100, "m6") and anything from 101 on. The pivot itself
    // survives.
    QString sql = QStringLiteral(
        "DELETE FROM cached_messages WHERE conversation_slug = ? AND (created_at < ? OR "
        "(created_at = ? AND message_id < ?))");
    // Follows the order of the placeholders: the slug, the pivot time twice, then the pivot id.
    std::vector<Value> values{slug, std::int64_t(pivot.first), std::int64_t(pivot.first),
                              pivot.second};
    // The extra condition can only narrow the deletion. Its placeholders come last in the SQL, so
    // its values are appended last too.
    if (!extraCondition.isEmpty()) {
        sql += QStringLiteral(" AND ") + extraCondition;
        values.insert(values.end(), extraValues.begin(), extraValues.end());
    }
    return db_statements::execute(db, sql, values);
}

QStringList readSlugs(SQLite::Statement& statement) {
    QStringList slugs;
    while (statement.executeStep()) {
        slugs.append(db_statements::text(statement.getColumn(0)));
    }
    return slugs;
}

} // namespace

// ---- statements ----------------------------------------------------------

void CachedMessagesDao::Sql::upsert(SQLite::Database& db,
                                    const QList<CachedMessagesCompanion>& companions) {
    // The loop can throw midway on an incomplete companion, and rows already written are undone
    // only if the caller has a transaction open, as upsertAll does.
    db_statements::StatementCache cache(db);
    for (const CachedMessagesCompanion& companion : companions) {
        db_statements::upsert(cache, "cached_messages", "message_id", columnsOf(companion));
    }
}

QList<CachedMessageRow> CachedMessagesDao::Sql::messagesForSlug(SQLite::Database& db, int limit,
                                                                const QString& slug) {
    // A limit of 0 returns nothing, while SQLite reads a negative limit as no limit.
    SQLite::Statement statement(
        db, select("WHERE conversation_slug = ? ORDER BY created_at DESC, message_id DESC "
                   "LIMIT ? OFFSET 0")
                .toStdString());
    db_statements::bindText(statement, 1, slug);
    statement.bind(2, limit);
    return readRows(statement);
}

QList<CachedMessageRow> CachedMessagesDao::Sql::messagesBefore(SQLite::Database& db,
                                                               const QDateTime& before,
                                                               const QString& slug) {
    // The bound is inclusive, so a message created exactly at `before` is returned again. A caller
    // paging backwards from its oldest message must expect that overlap.
    SQLite::Statement statement(
        db, select("WHERE conversation_slug = ? AND created_at <= ? ORDER BY created_at DESC, "
                   "message_id DESC LIMIT ?")
                .toStdString());
    db_statements::bindText(statement, 1, slug);
    statement.bind(2, static_cast<int64_t>(db_values::fromDateTime(before)));
    statement.bind(3, beforeWindow);
    return readRows(statement);
}

std::optional<CachedMessageRow> CachedMessagesDao::Sql::newestRowForSlug(SQLite::Database& db,
                                                                         const QString& slug) {
    // `updated_at IS NULL` yields 0 or 1, so rows with a time sort first. If no row of the slug
    // has one, the greatest message_id wins. This is the latest by update, not by creation, and
    // may differ from the first row of messagesForSlug.
    SQLite::Statement statement(
        db, select("WHERE conversation_slug = ? ORDER BY updated_at IS NULL, updated_at DESC, "
                   "message_id DESC LIMIT 1")
                .toStdString());
    db_statements::bindText(statement, 1, slug);
    return readOne(statement);
}

std::optional<CachedMessageRow> CachedMessagesDao::Sql::rowById(SQLite::Database& db,
                                                                const QString& messageId) {
    SQLite::Statement statement(db, select("WHERE message_id = ?").toStdString());
    db_statements::bindText(statement, 1, messageId);
    return readOne(statement);
}

int CachedMessagesDao::Sql::updateRawJson(SQLite::Database& db, const QString& messageId,
                                          const QString& rawJson) {
    // Only the JSON changes; cached_at and the other columns keep their values, so this does not
    // make a slug look less idle. The result is 0 if the message is not cached.
    return db_statements::execute(
        db, QStringLiteral("UPDATE cached_messages SET raw_json = ? WHERE message_id = ?"),
        {rawJson, messageId});
}

int CachedMessagesDao::Sql::markSeenUpTo(SQLite::Database& db, const QString& slug,
                                         const QDateTime& upTo) {
    // json_extract gives 1 for true, 0 for false and NULL for a missing key. IS NOT treats NULL as
    // different from 1, so messages without the key are marked too, which `<> 1` would skip. The
    // CASE tests validity first, because the JSON functions raise an error on malformed text and
    // would fail the whole update. json('true') stores a JSON boolean rather than a string.
    // Messages already seen are not rewritten, so the result counts the newly marked ones.
    return db_statements::execute(
        db,
        QStringLiteral(
            "UPDATE cached_messages SET raw_json = json_set(raw_json, '$.is_seen', json('true')) "
            "WHERE conversation_slug = ? AND created_at <= ? AND CASE WHEN json_valid(raw_json) "
            "THEN json_type(raw_json) = 'object' AND json_extract(raw_json, '$.is_seen') IS NOT "
            "1 ELSE 0 END"),
        {slug, db_values::fromDateTime(upTo)});
}

int CachedMessagesDao::Sql::deleteBySlug(SQLite::Database& db, const QString& slug) {
    return db_statements::execute(
        db, QStringLiteral("DELETE FROM cached_messages WHERE conversation_slug = ?"), {slug});
}

int CachedMessagesDao::Sql::deleteByIds(SQLite::Database& db, const QStringList& messageIds) {
    // Chunks stay well below SQLite's limit on bound parameters.
    constexpr qsizetype chunk = 500;
    int deleted = 0;
    // 1200 ids run as 500, 500 and 200, and the counts are added up. An id repeated in the list is
    // counted once, since its row is gone after the first match. An empty list runs no statement
    // and gives 0.
    for (qsizetype start = 0; start < messageIds.size(); start += chunk) {
        const QStringList part = messageIds.mid(start, chunk);
        std::vector<Value> values(part.cbegin(), part.cend());
        deleted += db_statements::execute(
            db,
            QStringLiteral("DELETE FROM cached_messages WHERE message_id IN (%1)")
                .arg(QString::fromStdString(db_statements::placeholders(part.size()))),
            values);
    }
    return deleted;
}

int CachedMessagesDao::Sql::deleteAll(SQLite::Database& db) {
    return db_statements::execute(db, QStringLiteral("DELETE FROM cached_messages"), {});
}

std::optional<std::pair<qint64, QString>>
CachedMessagesDao::Sql::nthNewest(SQLite::Database& db, int n, const QString& slug) {
    SQLite::Statement statement(db, "SELECT created_at, message_id FROM cached_messages WHERE "
                                    "conversation_slug = ? ORDER BY created_at DESC, "
                                    "message_id DESC LIMIT 1 OFFSET ?");
    db_statements::bindText(statement, 1, slug);
    // `n` counts from 1, so the third newest row is at offset 2. Callers pass at least 1.
    statement.bind(2, n - 1);
    if (!statement.executeStep()) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<qint64>(statement.getColumn(0).getInt64()),
                          db_statements::text(statement.getColumn(1)));
}

int CachedMessagesDao::Sql::countForSlug(SQLite::Database& db, const QString& slug) {
    SQLite::Statement statement(
        db, "SELECT COUNT(message_id) FROM cached_messages WHERE conversation_slug = ?");
    db_statements::bindText(statement, 1, slug);
    // COUNT without GROUP BY produces a row even for an unknown slug, with the value 0.
    return statement.executeStep() ? statement.getColumn(0).getInt() : 0;
}

// With 5 rows and keep 3, the pivot is the third newest and the 2 rows sorting after it are
// deleted. The count, the pivot and the delete must see the same data, so run this inside a
// transaction.
int CachedMessagesDao::Sql::pruneSlugBeyond(SQLite::Database& db, int keep, const QString& slug) {
    const int count = countForSlug(db, slug);
    if (count <= keep) {
        return 0;
    }
    if (keep <= 0) {
        // Keeping nothing: without this a zero keep would find no pivot and keep all.
        return deleteBySlug(db, slug);
    }
    const auto pivot = nthNewest(db, keep, slug);
    if (!pivot) {
        return 0;
    }
    return deleteOlderThan(db, *pivot, slug);
}

// A row must be both older than the 500th newest and created before the cut-off. With 620 rows,
// 120 lie beyond the pivot; if 70 of those predate the cut-off, 70 are deleted. With fewer than
// 500 rows there is no pivot, and with exactly 500 nothing sorts after it, so age alone does not
// remove anything.
int CachedMessagesDao::Sql::pruneAgedBeyond(SQLite::Database& db, const QDateTime& cutoff,
                                            const QString& slug) {
    const auto pivot = nthNewest(db, agePruneKeep, slug);
    if (!pivot) {
        return 0;
    }
    return deleteOlderThan(db, *pivot, slug, QStringLiteral("created_at < ?"),
                           {db_values::fromDateTime(cutoff)});
}

// The comparison is strict: a threshold of 50 lists a slug with 51 rows but not one with 50.
QStringList CachedMessagesDao::Sql::slugsWithMoreThan(SQLite::Database& db, int threshold) {
    SQLite::Statement statement(db, "SELECT conversation_slug FROM cached_messages GROUP BY "
                                    "conversation_slug HAVING COUNT(message_id) > ?");
    statement.bind(1, threshold);
    return readSlugs(statement);
}

// Uses the most recent cached_at of the slug, so a single row cached at or after the cut-off keeps
// the whole conversation off the list.
QStringList CachedMessagesDao::Sql::idleSlugs(SQLite::Database& db, const QDateTime& cutoff) {
    SQLite::Statement statement(db, "SELECT conversation_slug FROM cached_messages GROUP BY "
                                    "conversation_slug HAVING MAX(cached_at) < ?");
    statement.bind(1, static_cast<int64_t>(db_values::fromDateTime(cutoff)));
    return readSlugs(statement);
}

// Tests cached_at again for each row, because idleSlugs runs as a separate job and messages may be
// cached in between; those newer rows stay.
int CachedMessagesDao::Sql::deleteIdleBySlug(SQLite::Database& db, const QString& slug,
                                             const QDateTime& cutoff) {
    return db_statements::execute(
        db,
        QStringLiteral("DELETE FROM cached_messages WHERE conversation_slug = ? AND cached_at < ?"),
        {slug, db_values::fromDateTime(cutoff)});
}

// ---- asynchronous operations ---------------------------------------------

QCoro::Task<void> CachedMessagesDao::upsertAll(QList<CachedMessagesCompanion> companions) {
    if (companions.isEmpty()) {
        co_return;
    }
    // Taken before the list is moved into the job.
    const qsizetype count = companions.size();
    auto job = [companions = std::move(companions)](SQLite::Database& db) {
        Sql::upsert(db, companions);
    };
    auto task = database_.transaction(std::move(job));
    // A failed transaction throws here, so the count is logged only for rows that were stored.
    co_await std::move(task);
    devLog(QStringLiteral("[CachedMessagesDao] upsertAll count=%1").arg(count),
           QStringLiteral("CachedMessagesDao"));
}

// Hands over one row through run() without a surrounding transaction, and unlike upsertAll writes
// no log line.
QCoro::Task<void> CachedMessagesDao::upsert(CachedMessagesCompanion companion) {
    return database_.run(
        [companion = std::move(companion)](SQLite::Database& db) { Sql::upsert(db, {companion}); });
}

// The job owns its slug, so it does not depend on this call's parameters still existing when it
// runs. The other wrappers do the same.
QCoro::Task<QList<CachedMessageRow>> CachedMessagesDao::messagesForSlug(int limit, QString slug) {
    return database_.run([limit, slug = std::move(slug)](SQLite::Database& db) {
        return Sql::messagesForSlug(db, limit, slug);
    });
}

QCoro::Task<QList<CachedMessageRow>> CachedMessagesDao::messagesBefore(QDateTime before,
                                                                       QString slug) {
    return database_.run(
        [before = std::move(before), slug = std::move(slug)](SQLite::Database& db) {
            return Sql::messagesBefore(db, before, slug);
        });
}

QCoro::Task<std::optional<CachedMessageRow>> CachedMessagesDao::newestRowForSlug(QString slug) {
    return database_.run(
        [slug = std::move(slug)](SQLite::Database& db) { return Sql::newestRowForSlug(db, slug); });
}

QCoro::Task<std::optional<CachedMessageRow>> CachedMessagesDao::rowById(QString messageId) {
    return database_.run([messageId = std::move(messageId)](SQLite::Database& db) {
        return Sql::rowById(db, messageId);
    });
}

QCoro::Task<int> CachedMessagesDao::updateRawJson(QString messageId, QString rawJson) {
    return database_.run(
        [messageId = std::move(messageId), rawJson = std::move(rawJson)](SQLite::Database& db) {
            return Sql::updateRawJson(db, messageId, rawJson);
        });
}

QCoro::Task<int> CachedMessagesDao::markSeenUpTo(QString slug, QDateTime upTo) {
    return database_.run([slug = std::move(slug), upTo = std::move(upTo)](SQLite::Database& db) {
        return Sql::markSeenUpTo(db, slug, upTo);
    });
}

QCoro::Task<int> CachedMessagesDao::deleteBySlug(QString slug) {
    return database_.run(
        [slug = std::move(slug)](SQLite::Database& db) { return Sql::deleteBySlug(db, slug); });
}

QCoro::Task<int> CachedMessagesDao::deleteByIds(QStringList messageIds) {
    if (messageIds.isEmpty()) {
        // The function is not itself a coroutine, so a small one supplies the finished task. It
        // captures nothing, which matters because the lambda object is destroyed at the end of
        // this statement.
        return []() -> QCoro::Task<int> { co_return 0; }();
    }
    // Long lists take several DELETE statements; the transaction makes them succeed or fail
    // together.
    return database_.transaction([messageIds = std::move(messageIds)](SQLite::Database& db) {
        return Sql::deleteByIds(db, messageIds);
    });
}

QCoro::Task<int> CachedMessagesDao::deleteAll() {
    return database_.run([](SQLite::Database& db) { return Sql::deleteAll(db); });
}

QCoro::Task<int> CachedMessagesDao::pruneSlugBeyond(int keep, QString slug) {
    return database_.transaction([keep, slug = std::move(slug)](SQLite::Database& db) {
        return Sql::pruneSlugBeyond(db, keep, slug);
    });
}

QCoro::Task<int> CachedMessagesDao::pruneAgedBeyond(QDateTime cutoff, QString slug) {
    // Keeps the pivot lookup and the delete together, so no write can shift the 500th newest row
    // between them.
    return database_.transaction(
        [cutoff = std::move(cutoff), slug = std::move(slug)](SQLite::Database& db) {
            return Sql::pruneAgedBeyond(db, cutoff, slug);
        });
}

QCoro::Task<QStringList> CachedMessagesDao::slugsWithMoreThan(int threshold) {
    return database_.run(
        [threshold](SQLite::Database& db) { return Sql::slugsWithMoreThan(db, threshold); });
}

QCoro::Task<QStringList> CachedMessagesDao::idleSlugs(QDateTime cutoff) {
    return database_.run(
        [cutoff = std::move(cutoff)](SQLite::Database& db) { return Sql::idleSlugs(db, cutoff); });
}

QCoro::Task<int> CachedMessagesDao::deleteIdleBySlug(QString slug, QDateTime cutoff) {
    return database_.run(
        [slug = std::move(slug), cutoff = std::move(cutoff)](SQLite::Database& db) {
            return Sql::deleteIdleBySlug(db, slug, cutoff);
        });
}
