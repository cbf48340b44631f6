/*
 * Wraps the shared socket reader's result in the model type, adding no rules of its own.
 */
#include "features/member/data/models/member_check_response_model.h"

#include "core/socket/families/check_reply_reader.h"

MemberCheckResponseModel MemberCheckResponseModel::fromJson(const QJsonObject& json) {
    return MemberCheckResponseModel{MemberCheckResult::fromSocketCheck(readCheckReply(json))};
}
