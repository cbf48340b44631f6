#pragma once

#include "features/conversation/domain/entities/mentionable_users_check_result.h"

#include <QJsonObject>

// The mentionable users' check reply, by HTTP or by socket. Throws JsonShapeError on a
// value of another kind.
struct MentionableUsersCheckResponseModel : MentionableUsersCheckResult {
    static MentionableUsersCheckResponseModel fromJson(const QJsonObject& reply);
    MentionableUsersCheckResult toEntity() const { return *this; }
};
