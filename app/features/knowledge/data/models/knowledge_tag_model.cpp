#include "features/knowledge/data/models/knowledge_tag_model.h"

#include "core/types/json_fields.h"
#include "utils/format/date_or_epoch.h"

KnowledgeTagModel KnowledgeTagModel::fromJson(const QJsonObject& json) {
    KnowledgeTagModel model;
    model.id = json_fields::looseText(json, QStringLiteral("id")).value_or(QString());
    model.name = json_fields::lenientText(json, QStringLiteral("name")).value_or(QString());
    model.color = json_fields::lenientText(json, QStringLiteral("color"));
    if (const std::optional<QJsonObject> creator =
            json_fields::lenientObject(json, QStringLiteral("creator"))) {
        model.creatorName =
            json_fields::lenientText(*creator, QStringLiteral("name")).value_or(QString());
    } else {
        model.creatorName =
            json_fields::looseText(json, QStringLiteral("created_by")).value_or(QString());
    }
    model.createdAt = dateOrEpoch(json_fields::lenientText(json, QStringLiteral("created_at")));
    return model;
}

KnowledgeTag KnowledgeTagModel::toEntity() const {
    return KnowledgeTag{.id = id, .name = name, .creatorName = creatorName, .createdAt = createdAt};
}
