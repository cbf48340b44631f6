#pragma once

#include "features/signature/domain/entities/signature.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A template row as the server writes it. A text field of another kind (a number, a list)
// throws JsonShapeError, which fails the whole call; "image" is read only as an object.
struct SignatureModel {
    QString id;
    QString name;
    QString content;
    std::optional<QString> uploadId;
    std::optional<QString> imageUrl;
    std::optional<QDateTime> createdAt;
    std::optional<QDateTime> updatedAt;

    static SignatureModel fromJson(const QJsonObject& json);
    Signature toEntity() const;
};
