#pragma once

#include "base_repositories/local_persistence/cached_list_support.h"
#include "features/meeting_minute/data/db/cached_meeting_minutes_table.h"
#include "features/meeting_minute/domain/entities/meeting_minute.h"
#include "framework/state/lifetime_guard.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class CachedMeetingMinutesDao;
class SharedPrefUtils;

// Each company's cached minutes (the server's objects) and its check cursor. The client only
// reads and removes the cursor keys ("meeting_minute_sync_cursor_<companyId>"); it writes
// none. Never throws: a failure is logged under "MeetingMinuteLocalDataSource".
class MeetingMinuteLocalDataSource {
public:
    static constexpr const char* logName = "MeetingMinuteLocalDataSource";
    static constexpr const char* cursorKeyPrefix = "meeting_minute_sync_cursor_";

    // `prefs` null means the process-wide store.
    explicit MeetingMinuteLocalDataSource(CachedMeetingMinutesDao& dao,
                                          std::shared_ptr<SharedPrefUtils> prefs = nullptr);

    // Minutes without an id, or not read from the server, are left out.
    QCoro::Task<void> upsertMinutes(QDateTime now, QString companyId, QList<MeetingMinute> minutes);
    QCoro::Task<void> deleteById(QString companyId, QString minuteId);
    // Every row, then every company's cursor, even when the rows could not go.
    QCoro::Task<void> clearAll();
    // Nothing without a cached row for the company; else the stored cursor when it is not
    // empty; else the "updated_at" text of the company's newest row.
    QCoro::Task<std::optional<QString>> getSince(QString companyId);

    static QString cursorKey(const QString& companyId);
    static std::optional<CachedMeetingMinutesCompanion>
    toCompanion(const QString& companyId, const MeetingMinute& minute, const QDateTime& now);

private:
    std::optional<QString> readPersistedSince(const QString& companyId) const;

    CachedMeetingMinutesDao& dao_;
    CachedListSupport cache_;
    // A read or a write may end after the providers took the store with them.
    LifetimeGuard lifetime_;
};
