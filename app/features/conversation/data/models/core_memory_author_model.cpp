#include "features/conversation/data/models/core_memory_author_model.h"

#include "core/types/json_fields.h"

CoreMemoryAuthorModel CoreMemoryAuthorModel::fromJson(const QJsonObject& json) {
    CoreMemoryAuthorModel model;
    model.id = json_fields::strictText(json, QStringLiteral("id"), QString());
    model.name = json_fields::strictText(json, QStringLiteral("name"), QString());
    model.profile = json_fields::strictText(json, QStringLiteral("profile"));
    return model;
}
