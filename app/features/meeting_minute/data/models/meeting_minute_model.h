#pragma once

#include "features/meeting_minute/domain/entities/meeting_minute.h"

#include <QDateTime>
#include <QJsonObject>

// The reader of a minute object: lenient on missing keys (each has a default), strict on
// kinds (a value of the wrong kind throws JsonShapeError and fails the whole read).
struct MeetingMinuteModel : MeetingMinute {
    // Reads `json`, or the object under its "data" when there is one; the object read is
    // kept in `json`. A time without a zone is local; with "Z" or an offset, absolute.
    static MeetingMinuteModel fromJson(const QJsonObject& json);
    // The object's "is_deleted"; false when absent or null.
    static bool isDeleted(const QJsonObject& json);
    // The epoch in UTC: the time of a minute the server gave none for.
    static QDateTime unknownMeetingAt();
};
