#pragma once

#include "core/socket/check/socket_check_result.h"
#include "features/meeting_minute/domain/entities/meeting_minute_check_result.h"

#include <QJsonObject>

// The check reply's reader, over HTTP and over the socket alike.
struct MeetingMinuteCheckResponseModel : MeetingMinuteCheckResult {
    // Reads "data" when it holds an object, else `json`, with the socket family's reader;
    // a field of the wrong kind throws.
    static MeetingMinuteCheckResponseModel fromJson(const QJsonObject& json);
    // A reply the socket family has already read.
    static MeetingMinuteCheckResponseModel fromSocketCheck(const SocketCheckResult& result);
};
