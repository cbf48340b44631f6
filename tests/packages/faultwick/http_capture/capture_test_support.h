#pragma once

#include "api/error_report.h"
#include "api/hub.h"
#include "client/error_report_client_impl.h"
#include "db/app_database.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "http/drift_http_recorder.h"
#include "http/event_capturing_http_recorder.h"
#include "http/http_error_event.h"
#include "http/http_repository.h"
#include "http/http_service_impl.h"
#include "options/error_report_options.h"
#include "recording_transport.h"
#include "util/faultwick_logger.h"

#include "test_dirs.h"

#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace faultwick::test {

// Runs the event loop until `task` is done (10 s at most); its value, or what it threw.
template <class T> auto await(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 10000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

// Runs the event loop until `done` holds; false after 10 s.
inline bool spinUntil(const std::function<bool()>& done) {
    return asyncdetail::spinEventLoopUntil(done, 10000);
}

// Records library log lines; the database thread logs too, hence the lock.
class SyncLogCapture {
public:
    SyncLogCapture() {
        id_ = FaultwickLogger::addSink([this](const LogRecord& record) {
            std::lock_guard lock(mutex_);
            records_.push_back(record);
        });
    }
    ~SyncLogCapture() { FaultwickLogger::removeSink(id_); }
    SyncLogCapture(const SyncLogCapture&) = delete;
    SyncLogCapture& operator=(const SyncLogCapture&) = delete;

    // "<LEVEL> <message>" of every line of `logger`, in order.
    QStringList lines(const QString& logger) const {
        std::lock_guard lock(mutex_);
        QStringList result;
        for (const LogRecord& record : records_) {
            if (record.logger == logger) {
                result << logLevelName(record.level) + QLatin1Char(' ') + record.message;
            }
        }
        return result;
    }
    // Every record of `logger` whose message starts with `prefix`.
    std::vector<LogRecord> find(const QString& logger, const QString& prefix) const {
        std::lock_guard lock(mutex_);
        std::vector<LogRecord> result;
        for (const LogRecord& record : records_) {
            if (record.logger == logger && record.message.startsWith(prefix)) {
                result.push_back(record);
            }
        }
        return result;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        records_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<LogRecord> records_;
    int id_ = 0;
};

// A fresh library database in a temporary folder.
class TempReportDatabase {
public:
    TempReportDatabase()
        : database_(std::make_shared<AppDatabase>(
              std::nullopt,
              AppDatabase::Location{dirs_.filePath("support"), dirs_.filePath("documents")})) {}

    const std::shared_ptr<AppDatabase>& database() const { return database_; }

    // Runs `job(SQLite::Database&)` on the database thread and returns its result.
    template <class F> auto run(F job) { return await(database_->run(std::move(job))); }

    std::int64_t count(const char* table) {
        const std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
        return run([sql](SQLite::Database& db) { return db.execAndGet(sql).getInt64(); });
    }

    void exec(const std::string& sql) {
        run([sql](SQLite::Database& db) { db.exec(sql); });
    }

private:
    TestDirs dirs_;
    std::shared_ptr<AppDatabase> database_;
};

// VirtualTimeSource::defaultStart() in milliseconds.
constexpr std::int64_t kStartMs = 1704067200000;

// The HTTP capture wired as the library's start wires it (store, storing recorder, event
// recorder with captureHttpError) over a fresh database, started through the facade with a
// hub whose events end in a recording transport. The options carry the application's
// request header deny list.
class HttpCaptureTest : public ::testing::Test {
protected:
    HttpCaptureTest() {
        options_->redactedRequestHeaders = {"authorization", "cookie", "set-cookie", "x-api-key"};
        ErrorReport::attach(hub_, chain_);
    }
    ~HttpCaptureTest() override { ErrorReport::close(); }

    QList<ReportBreadcrumb> breadcrumbs() { return hub_->scope().breadcrumbs(); }

    VirtualTimeSource time_;
    TempReportDatabase db_;
    std::shared_ptr<ErrorReportOptions> options_ = std::make_shared<ErrorReportOptions>();
    std::shared_ptr<RecordingTransport> transport_ = std::make_shared<RecordingTransport>();
    std::shared_ptr<Hub> hub_ = std::make_shared<Hub>(
        std::make_shared<ErrorReportClientImpl>(options_, transport_), options_, time_);
    std::shared_ptr<HttpRepository> repository_ =
        std::make_shared<HttpRepository>(std::make_shared<HttpServiceImpl>(db_.database(), time_));
    std::shared_ptr<DriftHttpRecorder> drift_ =
        std::make_shared<DriftHttpRecorder>(repository_, options_, time_);
    std::shared_ptr<HttpRecorder> chain_ =
        std::make_shared<EventCapturingHttpRecorder>(drift_, &captureHttpError);
    SyncLogCapture logs_;
};

} // namespace faultwick::test
