#include "core/socket/families/active_now_status.h"

#include "core/socket/families/family_payload.h"

PresenceStatus presenceStatusFromKey(const std::optional<QString>& key) {
    if (key == QLatin1String("available")) {
        return PresenceStatus::available;
    }
    if (key == QLatin1String("away")) {
        return PresenceStatus::away;
    }
    if (key == QLatin1String("busy")) {
        return PresenceStatus::busy;
    }
    return PresenceStatus::offline;
}

QString presenceStatusKey(PresenceStatus status) {
    switch (status) {
    case PresenceStatus::available:
        return QStringLiteral("available");
    case PresenceStatus::away:
        return QStringLiteral("away");
    case PresenceStatus::busy:
        return QStringLiteral("busy");
    case PresenceStatus::offline:
        break;
    }
    return QStringLiteral("offline");
}

QString presenceStatusText(PresenceStatus status) {
    return QStringLiteral("PresenceStatus.") + presenceStatusKey(status);
}

ActiveNowStatus ActiveNowStatus::fromJson(const QJsonObject& json) {
    ActiveNowStatus status;
    status.userId = json_fields::frameText(json, QLatin1String("user_id")).value_or(QString());
    status.presenceStatus =
        presenceStatusFromKey(json_fields::frameText(json, QLatin1String("presence_status")));
    const QJsonValue last = json.value(QLatin1String("last_active_at"));
    if (last.isString() && !last.toString().isEmpty()) {
        status.lastActiveAt = json_fields::parseUtcDateTime(last.toString());
    }
    return status;
}

bool ActiveNowStatus::isActiveNow(const QDateTime& now) const {
    if (presenceStatus != PresenceStatus::available || !lastActiveAt) {
        return false;
    }
    const qint64 elapsedMs = lastActiveAt->msecsTo(now);
    return elapsedMs >= 0 && elapsedMs < 300 * 1000;
}
