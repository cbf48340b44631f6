#pragma once

#include "features/attachment/domain/entities/attachment_model.h"
#include "features/conversation/domain/entities/core_memory_author.h"
#include "features/conversation/domain/entities/core_memory_tag.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One of the company's memories or announcements.
struct CoreMemory {
    QString id;
    QString type; // "memory" or "announcement"; "" when none
    std::optional<QString> title;
    QString content; // shared message content format
    QStringList uploadIds;
    QList<AttachmentModel> attachments;
    QString audienceMode; // an audience mode wire text, "" when none
    QStringList audienceSystemRoles;
    QStringList audienceUserIds;
    QStringList audienceDepartmentIds;
    QString status;
    std::optional<QDateTime> scheduledAt;
    std::optional<QDateTime> sentAt;
    CoreMemoryAuthor author;
    QDateTime createdAt;
    QDateTime updatedAt; // the check-then-sync cursor follows it
    bool forceRead = false;
    QList<CoreMemoryTag> tags;

    QStringList tagIds() const;

    bool operator==(const CoreMemory&) const = default;
};
