#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute_template.h"

#include <QJsonObject>

// The reader of one element of the template list; a value of the wrong kind throws.
struct MeetingMinuteTemplateModel : MeetingMinuteTemplate {
    static MeetingMinuteTemplateModel fromJson(const QJsonObject& json);
    // "status" exactly "active", or missing; a non-text status throws.
    static bool isActive(const QJsonObject& json);
};
