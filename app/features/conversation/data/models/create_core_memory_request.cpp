#include "features/conversation/data/models/create_core_memory_request.h"

#include <QJsonArray>

namespace {

QJsonArray textArray(const QStringList& values) {
    return QJsonArray::fromStringList(values);
}

} // namespace

QString CreateCoreMemoryRequest::formatUtc(const QDateTime& time) {
    const QDateTime utc = time.toUTC();
    const QDate date = utc.date();
    const QTime clock = utc.time();
    return QStringLiteral("%1-%2-%3T%4:%5:%6.%7Z")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(clock.hour(), 2, 10, QLatin1Char('0'))
        .arg(clock.minute(), 2, 10, QLatin1Char('0'))
        .arg(clock.second(), 2, 10, QLatin1Char('0'))
        .arg(clock.msec(), 3, 10, QLatin1Char('0'));
}

QJsonObject CreateCoreMemoryRequest::toJson() const {
    QJsonObject json;
    json.insert(QStringLiteral("type"), coreMemoryTypeWire(type));
    json.insert(QStringLiteral("title"), title);
    json.insert(QStringLiteral("content"), content);
    json.insert(QStringLiteral("audience_mode"), coreMemoryAudienceModeWire(audienceMode));
    switch (audienceMode) {
    case CoreMemoryAudienceMode::selectedRoles: {
        QJsonArray roles;
        for (CoreMemoryAudienceRole role : audienceSystemRoles) {
            roles.append(coreMemoryAudienceRoleWire(role));
        }
        json.insert(QStringLiteral("audience_system_roles"), roles);
        break;
    }
    case CoreMemoryAudienceMode::selectedUsers:
        json.insert(QStringLiteral("audience_user_ids"), textArray(audienceUserIds));
        break;
    case CoreMemoryAudienceMode::selectedDepartments:
        json.insert(QStringLiteral("audience_department_ids"), textArray(audienceDepartmentIds));
        break;
    case CoreMemoryAudienceMode::all:
        break;
    }
    if (!uploadIds.isEmpty()) {
        json.insert(QStringLiteral("upload_ids"), textArray(uploadIds));
    }
    if (scheduledAt) {
        json.insert(QStringLiteral("scheduled_at"), formatUtc(*scheduledAt));
    }
    if (type == CoreMemoryType::announcement) {
        json.insert(QStringLiteral("force_read"), forceRead);
        json.insert(QStringLiteral("tag_ids"), textArray(tagIds));
    }
    if (saveAsDraft) {
        json.insert(QStringLiteral("save_as_draft"), true);
    }
    return json;
}
