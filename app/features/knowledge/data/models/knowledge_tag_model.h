#pragma once

#include "features/knowledge/domain/entities/knowledge_tag.h"

#include <QJsonObject>

#include <optional>

// A knowledge tag as the server writes it; read leniently (a missing key is empty).
struct KnowledgeTagModel {
    QString id;
    QString name;
    std::optional<QString> color;
    // `creator.name` when `creator` is an object, else `created_by`.
    QString creatorName;
    QDateTime createdAt;

    static KnowledgeTagModel fromJson(const QJsonObject& json);
    KnowledgeTag toEntity() const;
};
