/*
 * Runs the SQL for the cached minutes table, with each piece of work passed as a lambda to the
 * database object, which supplies the connection. Writes go through a transaction as one batch,
 * while deletes and the newest-row read are single statements. A minute is identified by its id
 * together with its company, so the upsert and the single delete use both.
 */
#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"

#include "base_repositories/local_persistence/app_database.h"
#include "base_repositories/local_persistence/db_statements.h"
#include "base_repositories/local_persistence/db_values.h"
#include "core/logging/dev_log.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <stdexcept>
#include <utility>

namespace {

// Lists the present columns under their SQL names, with times converted by db_values. An absent
// value is left out, not written as null, and rowid is never passed on.
db_statements::Columns cachedMinuteColumns(const CachedMeetingMinutesCompanion& row) {
    db_statements::Columns columns;
    const auto text = [&columns](const char* name, const std::optional<QString>& value) {
        if (value) {
            columns.push_back({name, *value});
        }
    };
    const auto time = [&columns](const char* name, const std::optional<QDateTime>& value) {
        if (value) {
            columns.push_back({name, db_values::fromDateTime(*value)});
        }
    };
    text("minute_id", row.minuteId);
    text("company_id", row.companyId);
    time("meeting_at", row.meetingAt);
    time("updated_at", row.updatedAt);
    text("raw_json", row.rawJson);
    time("cached_at", row.cachedAt);
    return columns;
}

} // namespace

QCoro::Task<void>
CachedMeetingMinutesDao::upsertAll(std::vector<CachedMeetingMinutesCompanion> rows) {
    // An empty batch ends here, without a transaction or a log line.
    if (rows.empty()) {
        co_return;
    }
    // Taken before the rows are moved into the lambda; afterwards the vector's size could no
    // longer be relied on for the log line.
    const auto count = rows.size();
    QCoro::Task<void> writing = db_.transaction([rows = std::move(rows)](SQLite::Database& db) {
        db_statements::StatementCache statements(db);
        for (const CachedMeetingMinutesCompanion& row : rows) {
            // The check runs inside the transaction, row by row. If the third of three rows lacks
            // rawJson, two upserts have already run when the exception names "rawJson", and the
            // whole batch fails.
            if (const std::optional<QString> missing = row.missingColumn()) {
                throw std::invalid_argument("cached_meeting_minutes row without " +
                                            missing->toStdString());
            }
            // The conflict columns match the table's primary key, so the same minute under a
            // second company becomes a row of its own.
            db_statements::upsert(statements, CachedMeetingMinutesTable::tableName,
                                  "minute_id, company_id", cachedMinuteColumns(row));
        }
    });
    co_await writing;
    devLog(QStringLiteral("[CachedMeetingMinutesDao] upsertAll count=%1").arg(count));
}

QCoro::Task<void> CachedMeetingMinutesDao::deleteById(QString companyId, QString minuteId) {
    // The count of deleted rows is dropped, so deleting a minute that is not cached completes
    // normally.
    QCoro::Task<int> deleting = db_.run([companyId, minuteId](SQLite::Database& db) {
        return db_statements::execute(
            db,
            QStringLiteral("DELETE FROM cached_meeting_minutes WHERE company_id = ? AND "
                           "minute_id = ?"),
            {companyId, minuteId});
    });
    co_await deleting;
}

QCoro::Task<int> CachedMeetingMinutesDao::deleteAll() {
    return db_.run(
        [](SQLite::Database& db) { return db.exec("DELETE FROM cached_meeting_minutes;"); });
}

QCoro::Task<std::optional<CachedMeetingMinuteRow>>
CachedMeetingMinutesDao::newestRow(QString companyId) {
    return db_.run([companyId](SQLite::Database& db) -> std::optional<CachedMeetingMinuteRow> {
        // The id breaks ties between equal update times, which makes the choice repeatable. Ids
        // are TEXT and compare as such: "9" ranks above "10".
        SQLite::Statement select(
            db, "SELECT minute_id, company_id, meeting_at, updated_at, raw_json, cached_at "
                "FROM cached_meeting_minutes WHERE company_id = ? "
                "ORDER BY updated_at DESC, minute_id DESC LIMIT 1");
        // Bound parameters count from 1, whereas the result columns below count from 0 in the
        // order of the SELECT list.
        db_statements::bindText(select, 1, companyId);
        if (!select.executeStep()) {
            return std::nullopt;
        }
        return CachedMeetingMinuteRow{
            .minuteId = db_statements::text(select.getColumn(0)),
            .companyId = db_statements::text(select.getColumn(1)),
            .meetingAt = db_statements::dateTime(select.getColumn(2)),
            .updatedAt = db_statements::dateTime(select.getColumn(3)),
            .rawJson = db_statements::text(select.getColumn(4)),
            .cachedAt = db_statements::dateTime(select.getColumn(5)),
        };
    });
}
