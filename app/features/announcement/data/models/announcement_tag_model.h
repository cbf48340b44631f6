#pragma once

#include "features/announcement/domain/entities/announcement_tag.h"

class QJsonObject;

// The JSON form of an announcement tag.
struct AnnouncementTagModel {
    QString id;
    QString name;
    QDateTime createdAt;

    // "id" of any kind as text ("" when missing or null); "name" ("" when missing);
    // "created_at" as ISO-8601, else the epoch as a local time.
    static AnnouncementTagModel fromJson(const QJsonObject& json);
    AnnouncementTag toEntity() const { return {id, name, createdAt}; }
};
