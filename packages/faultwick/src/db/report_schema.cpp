/*
 * Holds the current schema as constant data, one list of tables and three of index statements, and
 * runs it against a given connection. The tables come first and the indexes after them, since an
 * index needs its table. The HTTP and WebSocket groups can also be created separately, which lets
 * an upgrade add just the tables an older file lacks. No function opens a transaction, so a
 * failing statement throws and leaves the earlier ones to the caller's transaction.
 */
#include "db/report_schema.h"

#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "db/tables/report_attachments_table.h"
#include "db/tables/report_breadcrumbs_table.h"
#include "db/tables/report_contexts_table_table.h"
#include "db/tables/report_events_table.h"
#include "db/tables/report_exceptions_table.h"
#include "db/tables/report_meta_table.h"
#include "db/tables/report_stack_frames_table.h"
#include "db/tables/report_tags_table.h"
#include "db/tables/report_user_table_table.h"
#include "db/tables/ws_connections_table.h"
#include "db/tables/ws_frames_table.h"

#include <SQLiteCpp/Database.h>

#include <string>

namespace faultwick {

namespace {

// Pairs a table's name with a pointer to the function giving its CREATE statement, so creating and
// dropping work from the same list.
template <class Table> constexpr ReportSchema::TableEntry entry() {
    return {Table::tableName, &Table::createStatement};
}

// The size has to match the number of entries: too many do not compile, but too few would leave a
// value-initialized entry at the end. A table added here reaches new and wiped stores only;
// existing files also need an upgrade step.
constexpr std::array<ReportSchema::TableEntry, 14> schemaTables{
    entry<ReportEventsTable>(),      entry<ReportExceptionsTable>(),
    entry<ReportStackFramesTable>(), entry<ReportBreadcrumbsTable>(),
    entry<ReportTagsTable>(),        entry<ReportContextsTableTable>(),
    entry<ReportAttachmentsTable>(), entry<ReportUserTableTable>(),
    entry<ReportMetaTable>(),        entry<HttpCallsTable>(),
    entry<HttpHeadersTable>(),       entry<HttpBodiesTable>(),
    entry<WsConnectionsTable>(),     entry<WsFramesTable>(),
};

// IF NOT EXISTS goes by the index name alone, so a changed definition under an old name does not
// reach existing files. The two unique indexes allow one row per event and key or kind: a second
// tag "os" for the same event is rejected. The unsent index is partial and holds only rows whose
// sent_at is NULL, so it shrinks as events are marked as sent.
constexpr const char* reportIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_events_timestamp ON report_events(timestamp DESC)",
    "CREATE INDEX IF NOT EXISTS idx_events_level ON report_events(level)",
    "CREATE INDEX IF NOT EXISTS idx_events_environment ON report_events(environment)",
    "CREATE INDEX IF NOT EXISTS idx_exceptions_event ON report_exceptions(event_id, chain_index)",
    "CREATE INDEX idx_exceptions_mechanism_type ON report_exceptions(mechanism_type)",
    "CREATE INDEX IF NOT EXISTS idx_frames_exception ON report_stack_frames(exception_id, "
    "frame_index)",
    "CREATE INDEX IF NOT EXISTS idx_breadcrumbs_event ON report_breadcrumbs(event_id, seq)",
    "CREATE UNIQUE INDEX IF NOT EXISTS uniq_tag_event_key ON report_tags(event_id, key)",
    "CREATE UNIQUE INDEX IF NOT EXISTS uniq_ctx_event_kind ON report_contexts(event_id, kind)",
    "CREATE INDEX IF NOT EXISTS idx_events_unsent ON report_events(timestamp) WHERE sent_at IS "
    "NULL",
    "CREATE INDEX IF NOT EXISTS idx_events_group ON report_events(group_key, created_at)",
};

// The last index lets the headers of one call and direction be read in seq order without sorting.
constexpr const char* httpIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_http_sent_at ON http_calls(sent_at DESC)",
    "CREATE INDEX IF NOT EXISTS idx_http_status ON http_calls(status_code)",
    "CREATE INDEX IF NOT EXISTS idx_http_host ON http_calls(host)",
    "CREATE INDEX IF NOT EXISTS idx_http_method ON http_calls(method)",
    "CREATE INDEX IF NOT EXISTS idx_http_headers_call ON http_headers(call_id, direction, seq)",
};

// In the last index seq descends within a connection, which suits reading its newest frames first.
constexpr const char* wsIndexes[] = {
    "CREATE INDEX IF NOT EXISTS idx_ws_opened_at ON ws_connections(opened_at DESC)",
    "CREATE INDEX IF NOT EXISTS idx_ws_host ON ws_connections(host)",
    "CREATE INDEX IF NOT EXISTS idx_ws_close_code ON ws_connections(close_code)",
    "CREATE INDEX IF NOT EXISTS idx_ws_frames_conn ON ws_frames(connection_id, seq DESC)",
};

// Taking the array by reference lets the compiler deduce its length, so a list can grow without a
// count to maintain.
template <std::size_t N> void runAll(SQLite::Database& db, const char* const (&statements)[N]) {
    for (const char* statement : statements) {
        db.exec(statement);
    }
}

} // namespace

const std::array<ReportSchema::TableEntry, 14>& ReportSchema::tables() {
    return schemaTables;
}

void ReportSchema::createTables(SQLite::Database& db) {
    for (const TableEntry& table : schemaTables) {
        db.exec(table.createStatement());
    }
}

// IF EXISTS is needed because a file from an early version lacks the tables added later. SQLite
// drops a table's indexes with it, so they can be created again afterwards.
void ReportSchema::dropTables(SQLite::Database& db) {
    for (const TableEntry& table : schemaTables) {
        db.exec(std::string("DROP TABLE IF EXISTS ") + table.name);
    }
}

// Uses the same statements as createTables(), so an old file gets the present table shape at this
// step. A later step that alters these tables must therefore allow for the change being there
// already.
void ReportSchema::createHttpTables(SQLite::Database& db) {
    db.exec(HttpCallsTable::createStatement());
    db.exec(HttpHeadersTable::createStatement());
    db.exec(HttpBodiesTable::createStatement());
}

void ReportSchema::createWsTables(SQLite::Database& db) {
    db.exec(WsConnectionsTable::createStatement());
    db.exec(WsFramesTable::createStatement());
}

void ReportSchema::createIndexes(SQLite::Database& db) {
    runAll(db, reportIndexes);
}

void ReportSchema::createHttpIndexes(SQLite::Database& db) {
    runAll(db, httpIndexes);
}

void ReportSchema::createWsIndexes(SQLite::Database& db) {
    runAll(db, wsIndexes);
}

} // namespace faultwick
