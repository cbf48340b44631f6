/*
 * Keeps cached conversation lists in cached_conversations, where one conversation may have a row
 * in several lists of a company. Flat lists and collections share the table and are told apart by
 * the "collection:" prefix of list_type, which several queries test with LIKE. Public methods
 * capture their arguments by value in a job and await it on AppDatabase: run for single
 * statements, transaction for batches and chunked deletes. The helpers in the unnamed namespace
 * build the column values, the SELECT text and the result rows, so they must agree on column names
 * and order.
 */
#include "features/conversation/data/db/cached_conversations_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <utility>

namespace {

// The order is a contract: readConversation reads these columns by position, and
// markConversationInCollection lines up its VALUES list with them. A column added or moved here
// has to change in both places.
constexpr const char* conversationColumns =
    "conversation_id, company_id, list_type, slug, updated_at, raw_json, cached_at";
// Must name the same columns as the table's PRIMARY KEY, since upserts use it to decide whether a
// row already exists.
constexpr const char* conversationKey = "conversation_id, company_id, list_type";
// Largest IN (...) list bound at once.
constexpr qsizetype maxInList = 500;

// Turns only the filled fields into columns, so an update leaves the others as stored. A companion
// with just the three key fields and slug changes nothing but the slug. A row that is new to the
// table needs all seven fields, because each column is NOT NULL without a default.
db_statements::Columns conversationValues(const CachedConversationsCompanion& row) {
    db_statements::Columns columns;
    if (row.conversationId) {
        columns.emplace_back("conversation_id", *row.conversationId);
    }
    if (row.companyId) {
        columns.emplace_back("company_id", *row.companyId);
    }
    if (row.listType) {
        columns.emplace_back("list_type", *row.listType);
    }
    if (row.slug) {
        columns.emplace_back("slug", *row.slug);
    }
    if (row.updatedAt) {
        columns.emplace_back("updated_at", db_values::fromDateTime(*row.updatedAt));
    }
    if (row.rawJson) {
        columns.emplace_back("raw_json", *row.rawJson);
    }
    if (row.cachedAt) {
        columns.emplace_back("cached_at", db_values::fromDateTime(*row.cachedAt));
    }
    return columns;
}

// Opens no transaction of its own; upsertAll and reconcileList call it inside one, so a failing
// row undoes the whole batch. Rows are written in order, so for a repeated key the later entry's
// filled fields win.
void writeConversations(SQLite::Database& db,
                        const std::vector<CachedConversationsCompanion>& rows) {
    db_statements::StatementCache cache(db);
    for (const auto& row : rows) {
        db_statements::upsert(cache, CachedConversationsTable::tableName, conversationKey,
                              conversationValues(row));
    }
}

CachedConversationRow readConversation(SQLite::Statement& statement) {
    return CachedConversationRow{
        .conversationId = db_statements::text(statement.getColumn(0)),
        .companyId = db_statements::text(statement.getColumn(1)),
        .listType = db_statements::text(statement.getColumn(2)),
        .slug = db_statements::text(statement.getColumn(3)),
        .updatedAt = db_statements::dateTime(statement.getColumn(4)),
        .rawJson = db_statements::text(statement.getColumn(5)),
        .cachedAt = db_statements::dateTime(statement.getColumn(6)),
    };
}

std::vector<CachedConversationRow> readConversations(SQLite::Statement& statement) {
    std::vector<CachedConversationRow> rows;
    while (statement.executeStep()) {
        rows.push_back(readConversation(statement));
    }
    return rows;
}

// Steps at most once, so the query's ORDER BY, if it has one, decides which row counts as first.
std::optional<CachedConversationRow> readFirstConversation(SQLite::Statement& statement) {
    if (statement.executeStep()) {
        return readConversation(statement);
    }
    return std::nullopt;
}

// The tail is pasted in as SQL text and starts with its WHERE clause; values belong in ?
// placeholders within it, bound by the caller.
std::string selectConversations(const char* tail) {
    return std::string("SELECT ") + conversationColumns + " FROM cached_conversations " + tail;
}

// Deletes `where` + " AND <column> IN (...)" in chunks; the first bound values are
// `leading`.
int deleteInChunks(SQLite::Database& db, const std::string& where, const QStringList& leading,
                   const char* column, const QStringList& values) {
    int deleted = 0;
    // With 1200 values the loop starts at 0, 500 and 1000 and binds 500, 500 and 200 of them. With
    // no values it runs no statement and returns 0, so a reconcile that finds nothing stale needs
    // no special case.
    for (qsizetype start = 0; start < values.size(); start += maxInList) {
        const QStringList chunk = values.mid(start, maxInList);
        // Prepared again for each chunk because the number of placeholders follows the chunk size.
        // `where` and `column` become part of the SQL, so callers pass fixed text there and send
        // data through `leading` and `values`.
        SQLite::Statement statement(db, "DELETE FROM cached_conversations WHERE " + where +
                                            " AND " + column + " IN (" +
                                            db_statements::placeholders(chunk.size()) + ")");
        db_statements::bindTexts(statement, 1, leading);
        // SQLite parameters count from 1. With a company and a list type in `leading`, those take
        // 1 and 2 and the chunk starts at 3; with a company alone it starts at 2.
        db_statements::bindTexts(statement, static_cast<int>(leading.size()) + 1, chunk);
        // Adds up rows removed, not values given: an unknown value adds 0, and a value repeated in
        // a later chunk finds its rows already gone.
        deleted += statement.exec();
    }
    return deleted;
}

} // namespace

CachedConversationsDao::CachedConversationsDao(AppDatabase& db) : db_(db) {
}

QCoro::Task<void>
CachedConversationsDao::upsertAll(std::vector<CachedConversationsCompanion> rows) {
    if (rows.empty()) {
        co_return;
    }
    // Read before the rows are moved into the job; afterwards the vector could no longer supply
    // the count for the log.
    const auto count = rows.size();
    auto task = db_.transaction(
        [rows = std::move(rows)](SQLite::Database& db) { writeConversations(db, rows); });
    co_await task;
    devLog(QStringLiteral("[CachedConversationsDao] upsertAll count=%1").arg(count));
}

QCoro::Task<void> CachedConversationsDao::upsert(CachedConversationsCompanion row) {
    auto task = db_.run([row = std::move(row)](SQLite::Database& db) {
        db_statements::StatementCache cache(db);
        db_statements::upsert(cache, CachedConversationsTable::tableName, conversationKey,
                              conversationValues(row));
    });
    co_await task;
}

QCoro::Task<void>
CachedConversationsDao::reconcileList(QString companyId, QSet<QString> keepIds, QString listType,
                                      std::vector<CachedConversationsCompanion> rows,
                                      std::optional<QDateTime> floor) {
    // Taken before the move below, for the log at the end.
    const auto upserts = rows.size();
    // companyId and listType are copied because the log after the await uses them again. Writing
    // and pruning share one transaction, so a failure in either leaves the list as it was.
    auto task = db_.transaction([companyId, keepIds = std::move(keepIds), listType,
                                 rows = std::move(rows), floor](SQLite::Database& db) {
        // Written before the scan, so the new rows are judged by it as well. A row from `rows`
        // whose id is missing from keepIds can be deleted again straight away; callers must list
        // the ids they want to keep, including new ones.
        writeConversations(db, rows);
        SQLite::Statement select(db, "SELECT conversation_id, updated_at FROM "
                                     "cached_conversations WHERE company_id = ? AND "
                                     "list_type = ?");
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        const bool hasFloor = floor.has_value();
        // The 0 is only a filler: the loop checks hasFloor first, so without a floor no row is
        // spared for its age.
        const std::int64_t floorSeconds = hasFloor ? db_values::fromDateTime(*floor) : 0;
        // Ids are gathered first and deleted after the scan, so the table does not change under
        // the running SELECT.
        QStringList stale;
        while (select.executeStep()) {
            const QString id = db_statements::text(select.getColumn(0));
            if (keepIds.contains(id)) {
                continue;
            }
            // Rows older than the floor are left alone even though they are not kept. With a floor
            // of 1000, an unkept row at 900 stays, while one at 1000 or 1500 is stale. Without a
            // floor each unkept row goes, so an empty keepIds then clears the list.
            if (hasFloor && select.getColumn(1).getInt64() < floorSeconds) {
                continue;
            }
            stale.append(id);
        }
        return deleteInChunks(db, "company_id = ? AND list_type = ?", {companyId, listType},
                              "conversation_id", stale);
    });
    const int pruned = co_await task;
    // The two-string arg call fills %1 and %2 together, and each later call fills the lowest
    // marker left, so upserts must come before pruned.
    devLog(QStringLiteral("[CachedConversationsDao] reconcileList company=%1 type=%2 upserts=%3 "
                          "pruned=%4")
               .arg(companyId, listType)
               .arg(upserts)
               .arg(pruned));
}

// Removes the conversations from the company's flat lists and leaves their collection rows in
// place. The result counts rows, so one id held in both "chat" and "report" yields 2.
QCoro::Task<int> CachedConversationsDao::deleteFlatRowsForConversations(QString companyId,
                                                                        QStringList ids) {
    if (ids.isEmpty()) {
        co_return 0;
    }
    // A transaction because a long id list becomes several DELETE statements, which have to
    // succeed or fail together.
    auto task = db_.transaction([companyId, ids = std::move(ids)](SQLite::Database& db) {
        return deleteInChunks(db, "company_id = ? AND list_type NOT LIKE 'collection:%'",
                              {companyId}, "conversation_id", ids);
    });
    const int deleted = co_await task;
    co_return deleted;
}

QCoro::Task<QSet<QString>> CachedConversationsDao::collectionMemberIds(QString companyId) {
    auto task = db_.run([companyId](SQLite::Database& db) {
        SQLite::Statement select(db, "SELECT conversation_id FROM cached_conversations WHERE "
                                     "company_id = ? AND list_type LIKE 'collection:%'");
        select.bind(1, companyId.toStdString());
        // A conversation in several collections of the company has a row in each; the set reduces
        // these to one id.
        QSet<QString> ids;
        while (select.executeStep()) {
            ids.insert(db_statements::text(select.getColumn(0)));
        }
        return ids;
    });
    QSet<QString> ids = co_await task;
    co_return ids;
}

QCoro::Task<std::vector<CachedConversationRow>>
CachedConversationsDao::conversationsForList(QString companyId, int limit, QString listType) {
    auto task = db_.run([companyId, limit, listType](SQLite::Database& db) {
        // Has no filter on raw_json, so for a collection the result can include membership
        // markers. Rows with equal updated_at come in no fixed order. In SQLite a limit of 0 gives
        // no rows and a negative one lifts the limit.
        SQLite::Statement select(db, selectConversations("WHERE company_id = ? AND list_type = ? "
                                                         "ORDER BY updated_at DESC "
                                                         "LIMIT ? OFFSET 0"));
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        select.bind(3, limit);
        return readConversations(select);
    });
    std::vector<CachedConversationRow> rows = co_await task;
    co_return rows;
}

QCoro::Task<std::optional<CachedConversationRow>>
CachedConversationsDao::newestRowForList(QString companyId, QString listType) {
    auto task = db_.run([companyId, listType](SQLite::Database& db) {
        // Markers carry a timestamp too, so without the raw_json test a freshly written marker
        // could pass for the newest conversation. The id breaks ties: of "a1" and "a2" with the
        // same updated_at, "a2" is returned each time.
        SQLite::Statement select(db, selectConversations("WHERE company_id = ? AND list_type = ? "
                                                         "AND raw_json <> '' "
                                                         "ORDER BY updated_at DESC, "
                                                         "conversation_id DESC LIMIT 1"));
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        return readFirstConversation(select);
    });
    std::optional<CachedConversationRow> row = co_await task;
    co_return row;
}

QCoro::Task<int> CachedConversationsDao::deleteForList(QString companyId, QString listType) {
    auto task = db_.run([companyId, listType](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "DELETE FROM cached_conversations WHERE company_id = ? AND list_type = ?");
        statement.bind(1, companyId.toStdString());
        statement.bind(2, listType.toStdString());
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}

QCoro::Task<int> CachedConversationsDao::deleteById(QString companyId, QString conversationId,
                                                    QString listType) {
    // Filters on the full primary key, so the result is 0 or 1.
    auto task = db_.run([companyId, conversationId, listType](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_conversations WHERE company_id = ? "
                                        "AND conversation_id = ? AND list_type = ?");
        statement.bind(1, companyId.toStdString());
        statement.bind(2, conversationId.toStdString());
        statement.bind(3, listType.toStdString());
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}

// Touches one list only: the same conversations stay cached under other list types, unlike in
// deleteFlatRowsForConversations.
QCoro::Task<int> CachedConversationsDao::deleteByIds(QString companyId, QStringList ids,
                                                     QString listType) {
    if (ids.isEmpty()) {
        co_return 0;
    }
    auto task = db_.transaction([companyId, ids = std::move(ids), listType](SQLite::Database& db) {
        return deleteInChunks(db, "company_id = ? AND list_type = ?", {companyId, listType},
                              "conversation_id", ids);
    });
    const int deleted = co_await task;
    co_return deleted;
}

// Same chunked delete as deleteByIds, but matched on slug. The table does not make slugs unique,
// so the count can be higher than the number of slugs passed.
QCoro::Task<int> CachedConversationsDao::deleteBySlugs(QString companyId, QString listType,
                                                       QStringList slugs) {
    if (slugs.isEmpty()) {
        co_return 0;
    }
    auto task =
        db_.transaction([companyId, listType, slugs = std::move(slugs)](SQLite::Database& db) {
            return deleteInChunks(db, "company_id = ? AND list_type = ?", {companyId, listType},
                                  "slug", slugs);
        });
    const int deleted = co_await task;
    co_return deleted;
}

QCoro::Task<int> CachedConversationsDao::deleteBySlug(QString companyId, QString listType,
                                                      QString slug) {
    auto task = db_.run([companyId, listType, slug](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_conversations WHERE company_id = ? "
                                        "AND list_type = ? AND slug = ?");
        statement.bind(1, companyId.toStdString());
        statement.bind(2, listType.toStdString());
        statement.bind(3, slug.toStdString());
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}

QCoro::Task<std::optional<CachedConversationRow>>
CachedConversationsDao::rowForSlug(QString companyId, QString listType, QString slug) {
    auto task = db_.run([companyId, listType, slug](SQLite::Database& db) {
        // Slugs may repeat within a list and there is no ORDER BY, so with several matches it is
        // not defined which one is returned.
        SQLite::Statement select(db, selectConversations("WHERE company_id = ? AND list_type = ? "
                                                         "AND slug = ? LIMIT 1"));
        select.bind(1, companyId.toStdString());
        select.bind(2, listType.toStdString());
        select.bind(3, slug.toStdString());
        return readFirstConversation(select);
    });
    std::optional<CachedConversationRow> row = co_await task;
    co_return row;
}

// Looks through the company's flat lists together. When the conversation sits in more than one of
// them, the row returned may come from either; its listType tells which.
QCoro::Task<std::optional<CachedConversationRow>>
CachedConversationsDao::flatRowForConversation(QString companyId, QString conversationId) {
    auto task = db_.run([companyId, conversationId](SQLite::Database& db) {
        SQLite::Statement select(db, selectConversations("WHERE company_id = ? AND "
                                                         "conversation_id = ? AND list_type "
                                                         "NOT LIKE 'collection:%' LIMIT 1"));
        select.bind(1, companyId.toStdString());
        select.bind(2, conversationId.toStdString());
        return readFirstConversation(select);
    });
    std::optional<CachedConversationRow> row = co_await task;
    co_return row;
}

QCoro::Task<std::optional<CachedConversationRow>>
CachedConversationsDao::collectionRowForConversation(QString companyId,
                                                     std::optional<QString> conversationId,
                                                     std::optional<QString> slug) {
    // An absent value and an empty one are treated alike from here on, so the checks below only
    // need isEmpty.
    const QString id = conversationId.value_or(QString());
    const QString slugText = slug.value_or(QString());
    if (id.isEmpty() && slugText.isEmpty()) {
        co_return std::nullopt;
    }
    auto task = db_.run([companyId, id, slugText](SQLite::Database& db) {
        // The id takes priority: when both are given the slug is ignored, even if the id finds
        // nothing. Markers are stored without a slug, so they can be found through the id only.
        const bool byId = !id.isEmpty();
        SQLite::Statement select(
            db, selectConversations(byId ? "WHERE company_id = ? AND list_type LIKE "
                                           "'collection:%' AND conversation_id = ? LIMIT 1"
                                         : "WHERE company_id = ? AND list_type LIKE "
                                           "'collection:%' AND slug = ? LIMIT 1"));
        select.bind(1, companyId.toStdString());
        select.bind(2, (byId ? id : slugText).toStdString());
        return readFirstConversation(select);
    });
    std::optional<CachedConversationRow> row = co_await task;
    co_return row;
}

QCoro::Task<void> CachedConversationsDao::markConversationInCollection(QString collectionId,
                                                                       QString companyId,
                                                                       QString conversationId,
                                                                       QDateTime time) {
    auto task = db_.run([collectionId, companyId, conversationId, time](SQLite::Database& db) {
        // Because of OR IGNORE, a row already stored for this conversation and collection stays
        // untouched, so a full conversation is not replaced by a marker and its times are not
        // refreshed. The five placeholders are the three key columns, updated_at and cached_at;
        // slug and raw_json are the empty literals.
        SQLite::Statement insert(db, std::string("INSERT OR IGNORE INTO cached_conversations (") +
                                         conversationColumns + ") VALUES (?, ?, ?, '', ?, '', ?)");
        // One value serves both time columns. The cast selects the 64-bit overload of bind.
        const auto seconds = static_cast<int64_t>(db_values::fromDateTime(time));
        insert.bind(1, conversationId.toStdString());
        insert.bind(2, companyId.toStdString());
        // This prefix is what the LIKE 'collection:%' filters look for; id "c1" is stored as
        // "collection:c1". Changing it means changing those queries too.
        insert.bind(3, (QStringLiteral("collection:") + collectionId).toStdString());
        insert.bind(4, seconds);
        insert.bind(5, seconds);
        insert.exec();
    });
    co_await task;
}

// Clears the rows of all companies and list types, markers included.
QCoro::Task<int> CachedConversationsDao::deleteAll() {
    auto task = db_.run([](SQLite::Database& db) {
        SQLite::Statement statement(db, "DELETE FROM cached_conversations");
        return statement.exec();
    });
    const int deleted = co_await task;
    co_return deleted;
}
