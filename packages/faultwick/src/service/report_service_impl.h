#pragma once

#include "service/report_service.h"
#include "util/faultwick_logger.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <cstdint>
#include <memory>

class TimeSource;

namespace SQLite {
class Database;
}

namespace faultwick {

class AppDatabase;

// The event store over the library database: one event row with its exceptions, frames,
// breadcrumbs, tags, contexts and user, written in one transaction and read back into an
// event. Logs to "faultwick.service".
//
// The database and `timeSource` must outlive every operation started on the service.
class ReportServiceImpl final : public ReportService {
public:
    ReportServiceImpl(std::shared_ptr<AppDatabase> database, const TimeSource& timeSource);

    QCoro::Task<bool>
    persistEvent(ReportEvent event,
                 std::optional<std::chrono::milliseconds> uploadDedupWindow) override;
    QCoro::Task<void> markEventSent(ReportId id) override;
    QCoro::Task<QList<ReportId>> listUnsentEventIds(int limit) override;
    QCoro::Task<std::optional<ReportEvent>> loadFullEvent(ReportId id) override;
    QCoro::Task<void> pruneByCountAndAge(std::chrono::milliseconds maxAge, int maxCount) override;

private:
    // One row of report_contexts before it is written.
    struct ContextRow {
        QString kind;
        QJsonObject data;
    };

    std::int64_t nowMs() const;

    // The parts of one store and one load; all run on the database thread.
    static bool storeEvent(SQLite::Database& db, const ReportEvent& event, const QString& groupKey,
                           std::optional<std::int64_t> dedupCutoff, std::int64_t now);
    static bool hasUploadEligibleInWindow(SQLite::Database& db, const QString& groupKey,
                                          std::int64_t cutoff);
    static void insertEventRow(SQLite::Database& db, const ReportEvent& event,
                               const QString& groupKey, bool suppressed, std::int64_t now);
    static std::int64_t insertExceptionRow(SQLite::Database& db, const QString& eventId,
                                           int chainIndex, const ReportException& exception,
                                           std::int64_t now);
    static void insertFrames(SQLite::Database& db, std::int64_t exceptionId,
                             const QList<ReportStackFrame>& frames, std::int64_t now);
    static void insertBreadcrumbs(SQLite::Database& db, const ReportEvent& event, std::int64_t now);
    static void insertTags(SQLite::Database& db, const ReportEvent& event, std::int64_t now);
    static QList<ContextRow> contextRows(const ReportContexts& contexts);
    static void insertContexts(SQLite::Database& db, const QString& eventId,
                               const QList<ContextRow>& rows, std::int64_t now);
    static void insertUser(SQLite::Database& db, const QString& eventId, const ReportUser& user,
                           std::int64_t now);

    static std::optional<ReportEvent> readEvent(SQLite::Database& db, const QString& eventId);
    static QList<ReportException> loadExceptions(SQLite::Database& db, const QString& eventId);
    static QList<ReportBreadcrumb> loadBreadcrumbs(SQLite::Database& db, const QString& eventId);
    static QMap<QString, QString> loadTags(SQLite::Database& db, const QString& eventId);
    static ReportContexts loadContexts(SQLite::Database& db, const QString& eventId);
    static std::optional<ReportUser> loadUser(SQLite::Database& db, const QString& eventId);

    std::shared_ptr<AppDatabase> database_;
    const TimeSource& timeSource_;
    FaultwickLogger logger_{QStringLiteral("service")};
};

} // namespace faultwick
