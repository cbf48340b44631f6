/*
 * Prunes the WebSocket connections by age and then by count in one database transaction, and logs
 * only after that has succeeded.
 */
#include "ws/ws_service_impl.h"

#include "db/app_database.h"
#include "db/tables/ws_connections_table.h"
#include "framework/async/time_source.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace faultwick {

WsServiceImpl::WsServiceImpl(std::shared_ptr<AppDatabase> database, const TimeSource& timeSource)
    : database_(std::move(database)), timeSource_(timeSource) {
}

QCoro::Task<void> WsServiceImpl::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                    int maxConnections) {
    // With now at 1000000 and a maxAge of 400000 the cutoff is 600000; a connection opened exactly
    // then is kept, as the comparison is strict.
    const std::int64_t cutoff = timeSource_.now().toMSecsSinceEpoch() - maxAge.count();
    // Captures by value, so the job does not depend on this object or on the parameters.
    auto job = [cutoff, maxConnections](SQLite::Database& db) {
        WsConnectionsTable::deleteWhere(db, QStringLiteral("opened_at < ?"), {cutoff});
        // Keeps the newest rows among those the age step left. A limit of 0 selects none and so
        // empties the table.
        SQLite::Statement byCount(db, "DELETE FROM ws_connections WHERE connection_id NOT IN "
                                      "(SELECT connection_id FROM ws_connections ORDER BY "
                                      "opened_at DESC LIMIT ?)");
        byCount.bind(1, static_cast<int64_t>(maxConnections));
        byCount.exec();
    };
    // Named first: GCC 12 mishandles owning temporaries inside a co_await expression.
    QCoro::Task<void> deleting = database_->transaction(std::move(job));
    co_await deleting;
    // The days are rounded down: 36 hours is logged as 1.
    logger_.fine(QStringLiteral("ws.prune.ok max_connections=%1 max_age_days=%2")
                     .arg(maxConnections)
                     .arg(std::chrono::duration_cast<std::chrono::days>(maxAge).count()));
}

} // namespace faultwick
