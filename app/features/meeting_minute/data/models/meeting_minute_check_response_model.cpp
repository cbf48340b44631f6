/*
 * Copies a socket check result into the model; a JSON reply is first read by readCheckReply and
 * then takes the same path.
 */
#include "features/meeting_minute/data/models/meeting_minute_check_response_model.h"

#include "core/socket/families/check_reply_reader.h"

MeetingMinuteCheckResponseModel MeetingMinuteCheckResponseModel::fromJson(const QJsonObject& json) {
    return fromSocketCheck(readCheckReply(json));
}

MeetingMinuteCheckResponseModel
MeetingMinuteCheckResponseModel::fromSocketCheck(const SocketCheckResult& result) {
    MeetingMinuteCheckResponseModel model;
    // An invalid time is not copied, so latestUpdatedAt keeps its default.
    if (result.latestUpdatedAt.isValid()) {
        model.latestUpdatedAt = result.latestUpdatedAt;
    }
    model.reset = result.reset;
    model.needToSync = result.needToSync;
    return model;
}
