#pragma once

#include "db/app_database.h"
#include "model/report_event.h"
#include "repository/report_repository.h"
#include "service/report_service_impl.h"

#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "test_dirs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace faultwick::test {

// Runs the event loop until `task` is done; its value, or what it threw.
template <class T> auto awaitTask(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 15000);
    if (!result) {
        throw std::runtime_error("the task did not finish");
    }
    return std::move(*result);
}

// Runs the event loop until `done` holds; false when it still does not after a bounded wait.
inline bool spinUntil(const std::function<bool()>& done, int maxWaitMs = 15000) {
    return asyncdetail::spinEventLoopUntil(done, maxWaitMs);
}

inline QDateTime utc(int hour, int minute, int second = 0, int ms = 0) {
    return QDateTime(QDate(2024, 1, 1), QTime(hour, minute, second, ms), Qt::UTC);
}

inline ReportStackFrame frame(const QString& absPath, const QString& function, int line) {
    ReportStackFrame result;
    result.absPath = absPath;
    result.filename = absPath.section(QLatin1Char('/'), -1);
    result.function = function;
    result.lineno = line;
    result.colno = 7;
    result.inApp = true;
    result.raw = QStringLiteral("#0 %1 (%2:%3:7)").arg(function, absPath).arg(line);
    return result;
}

// An error event with one exception whose stack has the given frames.
inline ReportEvent errorEvent(const QString& type, const QString& value,
                              const QList<ReportStackFrame>& frames = {},
                              const QDateTime& timestamp = utc(9, 0)) {
    ReportException exception;
    exception.type = type;
    exception.value = value;
    if (!frames.isEmpty()) {
        exception.stacktrace = ReportStackTrace{frames};
    }
    exception.mechanism =
        ReportMechanism{QStringLiteral("manual"), true, false, std::nullopt, std::nullopt};
    return ReportEvent(ReportId::newId(), timestamp, ReportLevel::Error, {exception});
}

// A real store in a temporary folder, on virtual time that starts at 2024-01-01T10:00:00Z.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture()
        : clock(utc(10, 0)),
          database(std::make_shared<AppDatabase>(
              QStringLiteral("1.0.0"), AppDatabase::Location{dirs.data(), dirs.filePath("docs")})),
          service(std::make_shared<ReportServiceImpl>(database, clock)),
          repository(std::make_shared<ReportRepository>(service)) {
        // Opened here, so the database's own start-up lines (written on its thread) are over
        // before a test records log lines.
        exec("SELECT 1");
    }

    void exec(const QString& sql) {
        awaitTask(database->run([sql](SQLite::Database& db) { db.exec(sql.toStdString()); }));
    }
    std::int64_t number(const QString& sql) {
        return awaitTask(database->run([sql](SQLite::Database& db) {
            return static_cast<std::int64_t>(db.execAndGet(sql.toStdString()).getInt64());
        }));
    }
    QStringList texts(const QString& sql) {
        return awaitTask(database->run([sql](SQLite::Database& db) {
            SQLite::Statement query(db, sql.toStdString());
            QStringList values;
            while (query.executeStep()) {
                values << (query.getColumn(0).isNull()
                               ? QStringLiteral("<null>")
                               : QString::fromStdString(query.getColumn(0).getString()));
            }
            return values;
        }));
    }

    bool persist(const ReportEvent& event,
                 std::optional<std::chrono::milliseconds> window = std::nullopt) {
        return awaitTask(repository->save(event, window));
    }
    QStringList unsentIds() {
        QStringList ids;
        for (const ReportId& id : awaitTask(repository->listUnsentEventIds())) {
            ids << id.value();
        }
        return ids;
    }

    // Inserts bare event rows (no child rows) in one transaction: event "e<i>" at
    // `firstMs + i * stepMs`, for volume tests where storing one by one would be slow.
    void seedBareEvents(int count, std::int64_t firstMs, std::int64_t stepMs) {
        awaitTask(database->transaction([count, firstMs, stepMs](SQLite::Database& db) {
            SQLite::Statement insert(
                db, "INSERT INTO report_events (event_id, timestamp, level, platform, sdk_name, "
                    "sdk_version, created_at, group_key) VALUES (?, ?, 'error', 'other', "
                    "'faultwick', '0.0.64', 0, ?)");
            for (int i = 0; i < count; ++i) {
                insert.bind(1, QStringLiteral("e%1").arg(i).toStdString());
                insert.bind(2, static_cast<int64_t>(firstMs + i * stepMs));
                insert.bind(3, QStringLiteral("g%1").arg(i).toStdString());
                insert.exec();
                insert.reset();
            }
        }));
    }

    TestDirs dirs;
    VirtualTimeSource clock;
    std::shared_ptr<AppDatabase> database;
    std::shared_ptr<ReportServiceImpl> service;
    std::shared_ptr<ReportRepository> repository;
};

} // namespace faultwick::test
