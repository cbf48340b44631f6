/*
 * Keeps the outbox table: messages are upserted under their temp id, listed per conversation and
 * removed one by one, by age or all together. Each method sends a job to AppDatabase::run. For a
 * write, columnsOf checks the companion and turns it into columns; for a listing, readPendingRow
 * turns each result row into a struct. The two bulk deletes await their job so that they can log
 * the count before returning it.
 */
#include "features/conversation/data/db/pending_messages_dao.h"

#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>

using db_statements::Column;
using db_statements::Value;

namespace {

// Handles the inner optional: no text becomes NULL. Whether the column is written at all has been
// decided by the caller.
Value nullable(const std::optional<QString>& value) {
    return value ? Value(*value) : Value(std::monostate{});
}

// Throws when one of the four required values is absent; the dereferences below depend on that
// check. The result has four to ten columns: the required ones plus each nullable one that is
// present.
std::vector<Column> columnsOf(const PendingMessagesCompanion& c) {
    if (!c.tempId || !c.conversationSlug || !c.content || !c.createdAt) {
        throw std::invalid_argument(
            "pending_messages: temp_id, conversation_slug, content and created_at are required");
    }
    std::vector<Column> columns;
    columns.push_back({"temp_id", *c.tempId});
    columns.push_back({"conversation_slug", *c.conversationSlug});
    columns.push_back({"content", *c.content});
    // Pointers into the companion avoid copying the texts; they stay valid because the companion
    // outlives this call.
    const std::pair<const char*, const PendingMessagesCompanion::Nullable*> optional[] = {
        {"reply_to_id", &c.replyToId},
        {"reply_to_sender_name", &c.replyToSenderName},
        {"reply_to_content", &c.replyToContent},
    };
    for (const auto& [name, value] : optional) {
        // Tests the outer optional, so a field set to "no value" still passes and is written as
        // NULL. That is how an upsert can clear a stored reply or attachment.
        if (*value) {
            columns.push_back({name, nullable(**value)});
        }
    }
    columns.push_back({"created_at", db_values::fromDateTime(*c.createdAt)});
    const std::pair<const char*, const PendingMessagesCompanion::Nullable*> late[] = {
        {"message_type", &c.messageType},
        {"upload_ids", &c.uploadIds},
        {"attachments_json", &c.attachmentsJson},
    };
    for (const auto& [name, value] : late) {
        if (*value) {
            columns.push_back({name, nullable(**value)});
        }
    }
    return columns;
}

// Reads by position, in the order of the SELECT in pendingForSlug. A column added to that list
// belongs at its end, or the indexes here must move with it.
PendingMessageRow readPendingRow(SQLite::Statement& s) {
    PendingMessageRow row;
    row.tempId = db_statements::text(s.getColumn(0));
    row.conversationSlug = db_statements::text(s.getColumn(1));
    row.content = db_statements::text(s.getColumn(2));
    row.replyToId = db_statements::optionalText(s.getColumn(3));
    row.replyToSenderName = db_statements::optionalText(s.getColumn(4));
    row.replyToContent = db_statements::optionalText(s.getColumn(5));
    row.createdAt = db_statements::dateTime(s.getColumn(6));
    row.messageType = db_statements::optionalText(s.getColumn(7));
    row.uploadIds = db_statements::optionalText(s.getColumn(8));
    row.attachmentsJson = db_statements::optionalText(s.getColumn(9));
    return row;
}

} // namespace

// The companion is moved into the job, and columnsOf runs there, so a missing value throws when
// the job runs and before the upsert starts. The cache lives for this one job and takes its
// statement with it.
QCoro::Task<void> PendingMessagesDao::upsert(PendingMessagesCompanion companion) {
    return database_.run([companion = std::move(companion)](SQLite::Database& db) {
        db_statements::StatementCache cache(db);
        db_statements::upsert(cache, "pending_messages", "temp_id", columnsOf(companion));
    });
}

// Oldest first, the order in which the messages were created. Rows with equal created_at come in
// no fixed order.
QCoro::Task<QList<PendingMessageRow>> PendingMessagesDao::pendingForSlug(QString slug) {
    return database_.run([slug = std::move(slug)](SQLite::Database& db) {
        SQLite::Statement statement(
            db, "SELECT temp_id, conversation_slug, content, reply_to_id, reply_to_sender_name, "
                "reply_to_content, created_at, message_type, upload_ids, attachments_json FROM "
                "pending_messages WHERE conversation_slug = ? ORDER BY created_at ASC");
        db_statements::bindText(statement, 1, slug);
        QList<PendingMessageRow> rows;
        while (statement.executeStep()) {
            rows.append(readPendingRow(statement));
        }
        return rows;
    });
}

// Returns 1 when the entry was there and 0 when it was already gone, so a repeated call is
// harmless.
QCoro::Task<int> PendingMessagesDao::deleteByTempId(QString tempId) {
    return database_.run([tempId = std::move(tempId)](SQLite::Database& db) {
        return db_statements::execute(
            db, QStringLiteral("DELETE FROM pending_messages WHERE temp_id = ?"), {tempId});
    });
}

// Looks across all conversations. The query stops at the first row found, and executeStep()
// returns false on an empty table, which is the answer itself.
QCoro::Task<bool> PendingMessagesDao::hasAny() {
    return database_.run([](SQLite::Database& db) {
        SQLite::Statement statement(db, "SELECT 1 FROM pending_messages LIMIT 1");
        return statement.executeStep();
    });
}

// Removes only entries that carry upload ids; a message with NULL or empty upload_ids stays
// however old it is. The cutoff is inclusive: with a cutoff of 12:00, an upload created at exactly
// 12:00 goes and one from 12:01 stays.
QCoro::Task<int> PendingMessagesDao::deleteExpiredMediaBefore(QDateTime cutoff) {
    auto job = [cutoff = std::move(cutoff)](SQLite::Database& db) {
        return db_statements::execute(
            db,
            QStringLiteral("DELETE FROM pending_messages WHERE upload_ids IS NOT NULL AND "
                           "upload_ids <> '' AND created_at <= ?"),
            {db_values::fromDateTime(cutoff)});
    };
    auto task = database_.run(std::move(job));
    const int removed = co_await std::move(task);
    // A run that removes nothing leaves no log entry, unlike deleteAll, which logs a count of 0
    // too.
    if (removed > 0) {
        devLog(
            QStringLiteral("[PendingMessagesDao] deleteExpiredMediaBefore removed=%1").arg(removed),
            QStringLiteral("PendingMessagesDao"));
    }
    co_return removed;
}

// Empties the outbox for every conversation, unsent entries included, and returns how many there
// were.
QCoro::Task<int> PendingMessagesDao::deleteAll() {
    auto job = [](SQLite::Database& db) {
        return db_statements::execute(db, QStringLiteral("DELETE FROM pending_messages"), {});
    };
    auto task = database_.run(std::move(job));
    const int removed = co_await std::move(task);
    devLog(QStringLiteral("[PendingMessagesDao] deleteAll removed=%1").arg(removed),
           QStringLiteral("PendingMessagesDao"));
    co_return removed;
}
