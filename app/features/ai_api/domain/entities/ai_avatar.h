#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

// A predefined assistant avatar; `url` is an image address or an asset path.
struct AiAvatar {
    QString id;
    QString name;
    QString url;
    std::optional<QDateTime> createdAt;

    static AiAvatar fromJson(const QJsonObject& json);
    bool operator==(const AiAvatar&) const = default;
};
