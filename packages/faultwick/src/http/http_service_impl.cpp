#include "http/http_service_impl.h"

#include "client/caught_error.h"
#include "client/stack_trace.h"
#include "db/app_database.h"
#include "db/tables/http_bodies_table.h"
#include "db/tables/http_calls_table.h"
#include "db/tables/http_headers_table.h"
#include "framework/async/time_source.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <vector>

namespace faultwick {

namespace {

const QString kRequest = QStringLiteral("request");
const QString kResponse = QStringLiteral("response");

std::optional<std::int64_t> epochMillis(const std::optional<QDateTime>& time) {
    if (!time) {
        return std::nullopt;
    }
    return time->toMSecsSinceEpoch();
}

std::optional<std::int64_t> wholeMillis(const std::optional<std::chrono::microseconds>& duration) {
    if (!duration) {
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(*duration).count();
}

// The query text without "?", none when empty.
std::optional<QString> queryOf(const QUrl& url) {
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty()) {
        return std::nullopt;
    }
    return query;
}

} // namespace

HttpServiceImpl::HttpServiceImpl(std::shared_ptr<AppDatabase> database,
                                 const TimeSource& timeSource)
    : database_(std::move(database)), timeSource_(timeSource) {
}

std::int64_t HttpServiceImpl::epochMillisNow() const {
    return timeSource_.now().toMSecsSinceEpoch();
}

void HttpServiceImpl::logFailure(const QString& event, const QString& callId) const {
    const QString reason = CaughtError::currentText();
    logger_.severe(QStringLiteral("%1 call_id=%2 reason=%3").arg(event, callId, reason), reason,
                   StackTrace::current().text());
}

void HttpServiceImpl::writeHeaders(SQLite::Database& db, const QString& callId,
                                   const QString& direction, const HttpHeaders& headers,
                                   std::int64_t createdAt) {
    std::vector<HttpHeadersCompanion> rows;
    std::int64_t seq = 0;
    for (const auto& [name, values] : headers) {
        for (const QString& value : values) {
            rows.push_back(
                HttpHeadersCompanion::insert(callId, direction, name, value, seq++, createdAt));
        }
    }
    if (!rows.empty()) {
        HttpHeadersTable::insertAll(db, rows);
    }
}

void HttpServiceImpl::writeBody(SQLite::Database& db, const HttpBody& body, const QString& callId,
                                const QString& direction, std::int64_t createdAt) {
    HttpBodiesCompanion row = HttpBodiesCompanion::insert(callId, direction, body.bytes, createdAt);
    row.contentType = body.contentType;
    row.encoding = std::optional<QString>(httpBodyEncodingName(body.encoding));
    row.truncated = body.truncated;
    HttpBodiesTable::insertOrReplace(db, row);
}

QCoro::Task<void> HttpServiceImpl::persistCallStart(HttpCall call) {
    const std::int64_t createdAt = epochMillisNow();
    HttpCallsCompanion row = HttpCallsCompanion::insert(
        call.callId, call.client, call.method, call.url.scheme(), call.url.host(),
        call.url.path(QUrl::FullyEncoded), call.secure, call.sentAt.toMSecsSinceEpoch(), createdAt);
    const int port = call.url.port();
    row.port = port < 0 ? std::nullopt : std::optional<std::int64_t>(port);
    row.query = queryOf(call.url);
    row.requestContentType =
        call.request ? call.request->contentType : std::optional<QString>(std::nullopt);
    row.requestSize = call.request ? std::optional<std::int64_t>(call.request->size) : std::nullopt;
    row.loading = true;

    auto job = [row = std::move(row), callId = call.callId, request = call.request,
                createdAt](SQLite::Database& db) {
        HttpCallsTable::insert(db, row);
        if (request) {
            writeHeaders(db, callId, kRequest, request->headers, createdAt);
            if (request->body) {
                writeBody(db, *request->body, callId, kRequest, createdAt);
            }
        }
    };
    try {
        QCoro::Task<void> writing = database_->transaction(std::move(job));
        co_await writing;
    } catch (...) {
        logFailure(QStringLiteral("http.persist_start.fail"), call.callId);
        throw;
    }
    logger_.fine(QStringLiteral("http.persist_start.ok call_id=") + call.callId);
}

QCoro::Task<void> HttpServiceImpl::persistCallFinish(HttpCall call) {
    const std::int64_t createdAt = epochMillisNow();
    HttpCallsCompanion update;
    update.receivedAt = epochMillis(call.receivedAt);
    update.durationMs = wholeMillis(call.duration);
    update.statusCode = call.statusCode ? std::optional<std::int64_t>(*call.statusCode)
                                        : std::optional<std::int64_t>(std::nullopt);
    update.responseContentType =
        call.response ? call.response->contentType : std::optional<QString>(std::nullopt);
    update.responseSize =
        call.response ? std::optional<std::int64_t>(call.response->size) : std::nullopt;
    update.loading = false;

    auto job = [update = std::move(update), callId = call.callId, response = call.response,
                createdAt](SQLite::Database& db) {
        HttpCallsTable::update(db, update, QStringLiteral("call_id = ?"), {callId});
        if (response) {
            writeHeaders(db, callId, kResponse, response->headers, createdAt);
            if (response->body) {
                writeBody(db, *response->body, callId, kResponse, createdAt);
            }
        }
    };
    try {
        QCoro::Task<void> writing = database_->transaction(std::move(job));
        co_await writing;
    } catch (...) {
        logFailure(QStringLiteral("http.persist_finish.fail"), call.callId);
        throw;
    }
    logger_.fine(QStringLiteral("http.persist_finish.ok call_id=") + call.callId);
}

QCoro::Task<void> HttpServiceImpl::persistCallFailure(HttpCall call) {
    HttpCallsCompanion update;
    update.receivedAt = epochMillis(call.receivedAt);
    update.durationMs = wholeMillis(call.duration);
    update.loading = false;
    update.errorMessage = call.error ? std::optional<QString>(call.error->reason) : std::nullopt;
    update.errorStack = call.error ? call.error->stackTrace : std::optional<QString>(std::nullopt);

    auto job = [update = std::move(update), callId = call.callId](SQLite::Database& db) {
        HttpCallsTable::update(db, update, QStringLiteral("call_id = ?"), {callId});
    };
    try {
        QCoro::Task<void> writing = database_->run(std::move(job));
        co_await writing;
    } catch (...) {
        logFailure(QStringLiteral("http.persist_failure.fail"), call.callId);
        throw;
    }
    logger_.fine(QStringLiteral("http.persist_failure.ok call_id=") + call.callId);
}

QCoro::Task<void> HttpServiceImpl::pruneByCountAndAge(std::chrono::milliseconds maxAge,
                                                      int maxCalls) {
    const std::int64_t cutoff = epochMillisNow() - maxAge.count();
    auto job = [cutoff, maxCalls](SQLite::Database& db) {
        HttpCallsTable::deleteWhere(db, QStringLiteral("sent_at < ?"), {cutoff});
        SQLite::Statement byCount(db, "DELETE FROM http_calls WHERE call_id NOT IN (SELECT "
                                      "call_id FROM http_calls ORDER BY sent_at DESC LIMIT ?)");
        byCount.bind(1, static_cast<int64_t>(maxCalls));
        byCount.exec();
    };
    QCoro::Task<void> deleting = database_->transaction(std::move(job));
    co_await deleting;
    logger_.fine(QStringLiteral("http.prune.ok max_calls=%1 max_age_days=%2")
                     .arg(maxCalls)
                     .arg(std::chrono::duration_cast<std::chrono::days>(maxAge).count()));
}

} // namespace faultwick
