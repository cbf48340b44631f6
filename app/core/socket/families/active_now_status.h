#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// The presence of a member, with its wire key.
enum class PresenceStatus { available, away, busy, offline };

// The value with that wire key; offline for any other key or none.
PresenceStatus presenceStatusFromKey(const std::optional<QString>& key);
QString presenceStatusKey(PresenceStatus status);
// "PresenceStatus." and the value's name, as log lines print it.
QString presenceStatusText(PresenceStatus status);

// A chat peer's presence, as the server answers the active-now check.
struct ActiveNowStatus {
    QString userId;
    PresenceStatus presenceStatus = PresenceStatus::offline;
    std::optional<QDateTime> lastActiveAt;

    bool operator==(const ActiveNowStatus&) const = default;

    // `user_id` and `presence_status` are texts or absent (a value of another type throws
    // PayloadFormatError); `last_active_at` is parsed when it is a non-empty text.
    static ActiveNowStatus fromJson(const QJsonObject& json);

    // Available and last active less than five minutes before `now` (a time in the
    // future does not count).
    bool isActiveNow(const QDateTime& now) const;
};
