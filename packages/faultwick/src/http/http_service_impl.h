#pragma once

#include "http/http_call.h"
#include "util/faultwick_logger.h"

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <cstdint>
#include <memory>

class TimeSource;

namespace SQLite {
class Database;
}

namespace faultwick {

class AppDatabase;

// Writes recorded HTTP calls into http_calls, http_headers and http_bodies and keeps those
// tables within the retention limits. A call is written by a start step and then at most one
// finish or failure step, which find its row by call id. Failures are logged here and passed
// on. Logs to "faultwick.http.service".
class HttpServiceImpl {
public:
    // The database is shared with the rest of the library; `timeSource` must outlive this.
    HttpServiceImpl(std::shared_ptr<AppDatabase> database, const TimeSource& timeSource);

    // One transaction: the call's row (in flight) with its request headers and body.
    QCoro::Task<void> persistCallStart(HttpCall call);
    // One transaction: the row completed from the response, the response headers and body.
    QCoro::Task<void> persistCallFinish(HttpCall call);
    // One statement: the row completed from the failure. Nothing of a response the failure
    // may carry is stored.
    QCoro::Task<void> persistCallFailure(HttpCall call);
    // One transaction: deletes calls sent before now - `maxAge`, then all but the `maxCalls`
    // most recently sent; their headers and bodies go by cascade. Logs nothing on failure.
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCalls);

private:
    // One batch of plain inserts, one row per value, `seq` counting across the whole side.
    static void writeHeaders(SQLite::Database& db, const QString& callId, const QString& direction,
                             const HttpHeaders& headers, std::int64_t createdAt);
    // Insert-or-replace: one body per call and direction.
    static void writeBody(SQLite::Database& db, const HttpBody& body, const QString& callId,
                          const QString& direction, std::int64_t createdAt);
    std::int64_t epochMillisNow() const;
    // From inside a catch block.
    void logFailure(const QString& event, const QString& callId) const;

    std::shared_ptr<AppDatabase> database_;
    const TimeSource& timeSource_;
    FaultwickLogger logger_{QStringLiteral("http.service")};
};

} // namespace faultwick
