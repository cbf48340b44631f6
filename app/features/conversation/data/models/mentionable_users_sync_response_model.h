#pragma once

#include "features/conversation/data/models/mentionable_user_model.h"

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// One delta page of a conversation's mentionable users.
struct MentionableUsersSyncResponseModel {
    QList<MentionableUserModel> users;
    bool hasNext = false;
    std::optional<QString> nextSince;
    std::optional<QString> nextSinceId;
    bool reset = false;

    // Non-object rows are skipped; a user that does not parse throws JsonShapeError.
    static MentionableUsersSyncResponseModel fromJson(const QJsonObject& reply);
};
