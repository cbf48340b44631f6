/*
 * Stores a company's minutes as rows through the DAO and works out the cursor for the next check.
 * toCompanion turns a minute into a row, upsertMinutes writes the rows in one call, and getSince
 * combines the newest row with the cursor kept in preferences. Coroutines here that touch members
 * after an await take a lifetime token first and test it, because the object may be destroyed
 * while the database works.
 */
#include "features/meeting_minute/data/datasources/meeting_minute_local_data_source.h"

#include "features/meeting_minute/data/db/cached_meeting_minutes_dao.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <utility>
#include <vector>

// cache_ gets the same prefix that cursorKey uses; the two must match, or clearing would miss the
// stored cursors.
MeetingMinuteLocalDataSource::MeetingMinuteLocalDataSource(CachedMeetingMinutesDao& dao,
                                                           std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

QString MeetingMinuteLocalDataSource::cursorKey(const QString& companyId) {
    return QLatin1String(cursorKeyPrefix) + companyId;
}

std::optional<CachedMeetingMinutesCompanion>
MeetingMinuteLocalDataSource::toCompanion(const QString& companyId, const MeetingMinute& minute,
                                          const QDateTime& now) {
    if (minute.id.isEmpty() || minute.json.isEmpty()) {
        return std::nullopt;
    }
    return CachedMeetingMinutesCompanion{
        .minuteId = minute.id,
        .companyId = companyId,
        .meetingAt = minute.meetingAt,
        .updatedAt = minute.updatedAt,
        .rawJson = compactJsonText(minute.json),
        .cachedAt = now,
    };
}

QCoro::Task<void> MeetingMinuteLocalDataSource::upsertMinutes(QDateTime now, QString companyId,
                                                              QList<MeetingMinute> minutes) {
    // Taken before the first await: afterwards this object may be gone, and cache_ may be touched
    // only while the token holds.
    const LifetimeToken alive = lifetime_.token();
    try {
        std::vector<CachedMeetingMinutesCompanion> rows;
        rows.reserve(static_cast<std::size_t>(minutes.size()));
        for (const MeetingMinute& minute : minutes) {
            if (std::optional<CachedMeetingMinutesCompanion> row =
                    toCompanion(companyId, minute, now)) {
                rows.push_back(std::move(*row));
            }
        }
        // The list can be empty here, when no minute was given or none could be turned into a row.
        QCoro::Task<void> writing = dao_.upsertAll(std::move(rows));
        co_await writing;
    } catch (...) {
        // Gone with its providers: the failure goes unlogged.
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertMinutes failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> MeetingMinuteLocalDataSource::deleteById(QString companyId, QString minuteId) {
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<void> deleting = dao_.deleteById(companyId, minuteId);
        co_await deleting;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("deleteById failed for ") + minuteId,
                              std::current_exception());
        }
    }
}

QCoro::Task<void> MeetingMinuteLocalDataSource::clearAll() {
    // The row deletion is passed as a callback, so cache_ can run it and still go on to the
    // cursors if it fails.
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}

std::optional<QString>
MeetingMinuteLocalDataSource::readPersistedSince(const QString& companyId) const {
    const std::optional<QString> stored = cache_.prefs().getString(cursorKey(companyId));
    // An empty stored cursor counts as none, which lets getSince fall back to the newest row.
    if (!stored || stored->isEmpty()) {
        return std::nullopt;
    }
    return stored;
}

QCoro::Task<std::optional<QString>> MeetingMinuteLocalDataSource::getSince(QString companyId) {
    std::optional<QString> since;
    const LifetimeToken alive = lifetime_.token();
    try {
        QCoro::Task<std::optional<CachedMeetingMinuteRow>> reading = dao_.newestRow(companyId);
        const std::optional<CachedMeetingMinuteRow> newest = co_await reading;
        // Gone with its providers: its stored cursor is not read.
        if (!alive) {
            co_return std::nullopt;
        }
        // Without a row the stored cursor is ignored: one that outlived its rows could make the
        // check pass over minutes that are no longer cached.
        if (newest) {
            since = readPersistedSince(companyId);
            if (!since) {
                since = CachedListSupport::updatedAtOf(newest->rawJson);
            }
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("getSince failed"), std::current_exception());
        }
        // A failure answers like an empty cache, with no cursor.
        since.reset();
    }
    co_return since;
}
