#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"

#include <QCoroTask>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace ask {

// Clearing the assistant conversation's messages at once or by a retention period.
class CleanupRemoteDataSource {
public:
    virtual ~CleanupRemoteDataSource() = default;

    virtual QCoro::Task<Result<bool>> clearMessagesByTime(QDateTime from, QString slug,
                                                          QDateTime to) = 0;
    virtual QCoro::Task<Result<bool>> setRetention(int retentionDays, QString slug) = 0;
};

class CleanupRemoteDataSourceImpl : public CleanupRemoteDataSource, private BaseAPIRepo {
public:
    static constexpr char logName[] = "CleanupRemoteDataSource";
    static constexpr char clearFailed[] = "Failed to clear messages";
    static constexpr char retentionFailed[] = "Failed to set retention";

    // `localZone` is the device's zone; the server reads the times as its wall time.
    explicit CleanupRemoteDataSourceImpl(BaseAPIService& service,
                                         QTimeZone localZone = QTimeZone::systemTimeZone());

    QCoro::Task<Result<bool>> clearMessagesByTime(QDateTime from, QString slug,
                                                  QDateTime to) override;
    QCoro::Task<Result<bool>> setRetention(int retentionDays, QString slug) override;

    // "yyyy-MM-dd HH:mm:ss" in `zone`, without the zone.
    static QString formatDateTime(const QDateTime& time, const QTimeZone& zone);

private:
    QTimeZone localZone_;
};

} // namespace ask
