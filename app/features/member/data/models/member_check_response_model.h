#pragma once

#include "features/member/domain/entities/member_check_result.h"

#include <QJsonObject>

// The check reply's JSON form.
struct MemberCheckResponseModel : MemberCheckResult {
    // Reads "data" when it holds an object, else `json` itself, with the socket family's
    // reader, so both paths agree; a field of another type throws.
    static MemberCheckResponseModel fromJson(const QJsonObject& json);
};
