/*
 * Stores one countdown per message id and reads it back by message or by conversation. A row goes
 * through two states: insertIfAbsent creates it, and markFired later sets its flag. The methods
 * return the task from AppDatabase::run directly, with their arguments moved into the job. Both
 * reads share selectRows and readRowMessageExpiriesDao, so the column order is fixed in one place.
 */
#include "features/conversation/data/db/message_expiries_dao.h"

#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

namespace {

// Ends with a space because callers append their WHERE clause directly. The column order is the
// one readRowMessageExpiriesDao indexes by.
const char* const selectRows = "SELECT message_id, conversation_slug, window_seconds, started_at, "
                               "is_fired FROM message_expiries ";

// Expects a statement that is standing on a row, that is, one whose last executeStep() returned
// true. The flag is stored as 0 or 1 and becomes a bool by the comparison with 0.
MessageExpiryRow readRowMessageExpiriesDao(SQLite::Statement& s) {
    return MessageExpiryRow{db_statements::text(s.getColumn(0)),
                            db_statements::text(s.getColumn(1)),
                            static_cast<qint64>(s.getColumn(2).getInt64()),
                            db_statements::dateTime(s.getColumn(3)), s.getColumn(4).getInt() != 0};
}

} // namespace

QCoro::Task<void> MessageExpiriesDao::insertIfAbsent(MessageExpiriesCompanion companion) {
    return database_.run([c = std::move(companion)](SQLite::Database& db) {
        // These four columns are NOT NULL without a default. The check comes before any SQL, and
        // also before the optionals are dereferenced below.
        if (!c.messageId || !c.conversationSlug || !c.windowSeconds || !c.startedAt) {
            throw std::invalid_argument("message_expiries: message_id, conversation_slug, "
                                        "window_seconds and started_at are required");
        }
        std::vector<db_statements::Column> columns{
            {"message_id", *c.messageId},
            {"conversation_slug", *c.conversationSlug},
            {"window_seconds", std::int64_t(*c.windowSeconds)},
            {"started_at", db_values::fromDateTime(*c.startedAt)}};
        // When absent, the column is left out of the INSERT and the table default of 0 applies;
        // binding NULL instead would break its NOT NULL rule.
        if (c.isFired) {
            columns.push_back({"is_fired", std::int64_t(db_values::fromBool(*c.isFired))});
        }
        // Names and values are split in one pass, so the n-th placeholder belongs to the n-th
        // name. With isFired absent there are four of each, otherwise five.
        QStringList names;
        std::vector<db_statements::Value> values;
        for (const auto& column : columns) {
            names << QString::fromLatin1(column.name);
            values.push_back(column.value);
        }
        // Never an upsert: a row already there keeps its start and fired flag.
        db_statements::execute(db,
                               QStringLiteral("INSERT INTO message_expiries (%1) VALUES (%2) ON "
                                              "CONFLICT(message_id) DO NOTHING")
                                   .arg(names.join(QStringLiteral(", ")),
                                        QString::fromStdString(db_statements::placeholders(
                                            static_cast<qsizetype>(values.size())))),
                               values);
    });
}

QCoro::Task<std::optional<MessageExpiryRow>> MessageExpiriesDao::rowById(QString messageId) {
    return database_.run([messageId = std::move(messageId)](
                             SQLite::Database& db) -> std::optional<MessageExpiryRow> {
        SQLite::Statement statement(db, std::string(selectRows) + "WHERE message_id = ?");
        db_statements::bindText(statement, 1, messageId);
        // message_id is the primary key, so there is no second row to look for.
        if (!statement.executeStep()) {
            return std::nullopt;
        }
        return readRowMessageExpiriesDao(statement);
    });
}

// An unknown slug gives an empty list, not an error.
QCoro::Task<QList<MessageExpiryRow>> MessageExpiriesDao::rowsForSlug(QString slug) {
    return database_.run([slug = std::move(slug)](SQLite::Database& db) {
        SQLite::Statement statement(db, std::string(selectRows) + "WHERE conversation_slug = ?");
        db_statements::bindText(statement, 1, slug);
        QList<MessageExpiryRow> rows;
        while (statement.executeStep()) {
            rows.append(readRowMessageExpiriesDao(statement));
        }
        return rows;
    });
}

// Returns 1 if the row exists and 0 if not. Calling it again still returns 1, since SQLite counts
// matched rows even when the value stays the same, so the result does not tell whether this call
// was the first.
QCoro::Task<int> MessageExpiriesDao::markFired(QString messageId) {
    return database_.run([messageId = std::move(messageId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("UPDATE message_expiries SET is_fired = 1 WHERE message_id = ?"),
            {messageId});
    });
}
