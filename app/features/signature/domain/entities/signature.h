#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// One signature template of the signed-in user: a name and a rich-text body (the JSON text
// of a delta) that usually holds the image of a handwritten signature.
struct Signature {
    QString id;
    QString name;
    QString content;
    // The upload holding the template's image, and where it can be fetched.
    std::optional<QString> uploadId;
    std::optional<QString> imageUrl;
    std::optional<QDateTime> createdAt;

    bool operator==(const Signature&) const = default;
};
