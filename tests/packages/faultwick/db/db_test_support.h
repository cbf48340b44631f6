#pragma once

#include "db/app_database.h"
#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "db/tables/report_attachments_table.h"
#include "db/tables/report_breadcrumbs_table.h"
#include "db/tables/report_contexts_table_table.h"
#include "db/tables/report_events_table.h"
#include "db/tables/report_exceptions_table.h"
#include "db/tables/report_stack_frames_table.h"
#include "db/tables/report_tags_table.h"
#include "db/tables/report_user_table_table.h"
#include "db/tables/ws_connections_table.h"
#include "db/tables/ws_frames_table.h"
#include "util/faultwick_logger.h"

#include "framework/async/coro.h"

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>
#include <vector>

// Runs the event loop until `task` is done; its value, or what it threw.
template <class T> auto await(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 10000);
    if (!result) {
        throw std::runtime_error("the database task did not finish");
    }
    return std::move(*result);
}

// Records the library's log lines (they come from the database thread too).
class LogCapture {
public:
    LogCapture() {
        id_ = faultwick::FaultwickLogger::addSink([this](const faultwick::LogRecord& record) {
            std::lock_guard lock(mutex_);
            records_.push_back(record);
        });
    }
    ~LogCapture() { faultwick::FaultwickLogger::removeSink(id_); }

    // "<LEVEL> <message>" of every line of `logger`, in order.
    QStringList lines(const QString& logger = QStringLiteral("faultwick.db")) const {
        std::lock_guard lock(mutex_);
        QStringList result;
        for (const auto& record : records_) {
            if (record.logger == logger) {
                result << faultwick::logLevelName(record.level) + QLatin1Char(' ') + record.message;
            }
        }
        return result;
    }

private:
    mutable std::mutex mutex_;
    std::vector<faultwick::LogRecord> records_;
    int id_ = 0;
};

// Opens the store, runs one statement (which triggers the opening) and closes it.
inline void openOnce(const std::optional<QString>& appVersion,
                     const faultwick::AppDatabase::Location& location) {
    faultwick::AppDatabase db(appVersion, location);
    await(db.run(
        [](SQLite::Database& connection) { return connection.execAndGet("SELECT 1").getInt(); }));
}

// A direct connection to a closed store, for looking at what is on disk.
inline SQLite::Database inspect(const QString& path) {
    return SQLite::Database(path.toStdString(), SQLite::OPEN_READWRITE);
}

inline std::int64_t count(SQLite::Database& db, const char* table) {
    return db.execAndGet(std::string("SELECT COUNT(*) FROM ") + table).getInt64();
}

inline QStringList column(SQLite::Database& db, const std::string& sql) {
    SQLite::Statement statement(db, sql);
    QStringList values;
    while (statement.executeStep()) {
        values << (statement.getColumn(0).isNull()
                       ? QStringLiteral("<null>")
                       : QString::fromStdString(statement.getColumn(0).getString()));
    }
    return values;
}

inline QString text(SQLite::Database& db, const std::string& sql) {
    const QStringList values = column(db, sql);
    return values.isEmpty() ? QStringLiteral("<no row>") : values.first();
}

// Names of the user's tables and named indexes.
inline QStringList tableNames(SQLite::Database& db) {
    return column(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                      "'sqlite_%' ORDER BY name");
}
inline QStringList indexNames(SQLite::Database& db) {
    return column(db, "SELECT name FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL "
                      "ORDER BY name");
}

// Each column of `table` as "name type notnull default pk", in column order.
inline QStringList tableInfo(SQLite::Database& db, const QString& table) {
    SQLite::Statement statement(db,
                                "SELECT name || ' ' || type || ' ' || \"notnull\" || ' ' || "
                                "IFNULL(dflt_value, '-') || ' ' || pk FROM pragma_table_info(?)");
    statement.bind(1, table.toStdString());
    QStringList columns;
    while (statement.executeStep()) {
        columns << QString::fromStdString(statement.getColumn(0).getString());
    }
    return columns;
}

// Table name, then each index's name and SQL: the whole shape of a file.
inline QStringList schemaShape(SQLite::Database& db) {
    QStringList shape;
    for (const QString& table : tableNames(db)) {
        shape << table + QStringLiteral(": ") + tableInfo(db, table).join(QStringLiteral(", "));
    }
    shape << column(db, "SELECT name || ': ' || sql FROM sqlite_master WHERE type = 'index' AND "
                        "sql IS NOT NULL ORDER BY name");
    return shape;
}

// An event with one row in each of its child tables (two frames). Only the columns
// every schema version has, so it also fills files of older versions.
inline void seedEvent(SQLite::Database& db, const QString& eventId) {
    using namespace faultwick;
    const std::int64_t at = 1000;
    ReportEventsTable::insert(db, ReportEventsCompanion::insert(eventId, at, "error", "other",
                                                                "faultwick.cpp", "1.0.0", at));
    const std::int64_t exceptionId = ReportExceptionsTable::insert(
        db, ReportExceptionsCompanion::insert(eventId, 0, "StateError", "generic", at));
    ReportStackFramesTable::insertAll(db, {ReportStackFramesCompanion::insert(exceptionId, 0, at),
                                           ReportStackFramesCompanion::insert(exceptionId, 1, at)});
    ReportBreadcrumbsTable::insert(
        db, ReportBreadcrumbsCompanion::insert(eventId, 0, at, "info", "default", at));
    ReportTagsTable::insert(db, ReportTagsCompanion::insert(eventId, "screen", "chat", at));
    ReportContextsTableTable::insert(
        db, ReportContextsTableCompanion::insert(eventId, "device", "{}", at));
    ReportUserTableTable::insert(db, ReportUserTableCompanion::insert(eventId, at));
    ReportAttachmentsTable::insert(
        db, ReportAttachmentsCompanion::insert(eventId, "log.txt", "text/plain", "x", at));
}

// One HTTP call with a header and a body, and one WebSocket connection with a
// frame, both under `id` and linked to `linkedEventId`.
inline void seedCaptures(SQLite::Database& db, const QString& id,
                         const std::optional<QString>& linkedEventId) {
    using namespace faultwick;
    const std::int64_t at = 1000;
    HttpCallsCompanion call =
        HttpCallsCompanion::insert(id, "api", "GET", "https", "example.test", "/v1", true, at, at);
    call.linkedEventId = linkedEventId;
    HttpCallsTable::insert(db, call);
    HttpHeadersTable::insert(db,
                             HttpHeadersCompanion::insert(id, "request", "accept", "*/*", 0, at));
    HttpBodiesTable::insert(db, HttpBodiesCompanion::insert(id, "response", "{}", at));
    WsConnectionsCompanion connection =
        WsConnectionsCompanion::insert(id, "socket", "wss", "example.test", "/ws", true, at, at);
    connection.linkedEventId = linkedEventId;
    WsConnectionsTable::insert(db, connection);
    WsFramesTable::insert(db, WsFramesCompanion::insert(id, 0, "sent", "text", at, 2, "hi", at));
}

// Row counts of all 14 tables, in schema order.
inline std::vector<std::int64_t> rowCounts(SQLite::Database& db) {
    std::vector<std::int64_t> counts;
    for (const char* table :
         {"report_events", "report_exceptions", "report_stack_frames", "report_breadcrumbs",
          "report_tags", "report_contexts", "report_attachments", "report_user", "report_meta",
          "http_calls", "http_headers", "http_bodies", "ws_connections", "ws_frames"}) {
        counts.push_back(count(db, table));
    }
    return counts;
}
