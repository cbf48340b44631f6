#include "features/conversation/data/models/forward_target_model.h"

#include "core/types/json_fields.h"

ForwardTargetModel ForwardTargetModel::fromJson(const QJsonObject& json) {
    ForwardTargetModel model;
    model.slug = json_fields::strictText(json, QStringLiteral("slug"), QString());
    model.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    model.profile = json_fields::strictText(json, QStringLiteral("profile"));
    return model;
}
