#pragma once

#include "features/conversation/domain/entities/core_memory_enums.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The body of a core memory create, update or send.
struct CreateCoreMemoryRequest {
    CoreMemoryType type = CoreMemoryType::memory;
    QString title;
    QString content;
    CoreMemoryAudienceMode audienceMode = CoreMemoryAudienceMode::all;
    QList<CoreMemoryAudienceRole> audienceSystemRoles;
    QStringList audienceUserIds;
    QStringList audienceDepartmentIds;
    QStringList uploadIds;
    QStringList tagIds;
    std::optional<QDateTime> scheduledAt;
    bool forceRead = false;
    bool saveAsDraft = false;

    // Only the audience list of the chosen mode goes out; "force_read" and "tag_ids" only
    // for announcements; "save_as_draft" only when true.
    QJsonObject toJson() const;

    // UTC "yyyy-MM-ddTHH:mm:ss.zzzZ".
    static QString formatUtc(const QDateTime& time);

    bool operator==(const CreateCoreMemoryRequest&) const = default;
};
