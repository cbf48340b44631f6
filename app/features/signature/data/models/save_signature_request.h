#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The body of a template's create and update.
struct SaveSignatureRequest {
    QString name;
    QString content;
    std::optional<QString> uploadId;

    // "upload_id" only when there is one: the key is left out, never sent as null.
    QJsonObject toJson() const;
};
