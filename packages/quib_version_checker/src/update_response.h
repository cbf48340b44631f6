#pragma once

#include <QJsonObject>
#include <QMap>
#include <QString>

#include <optional>

// The update manifest of one platform. Every member is optional; a member of the
// wrong JSON type counts as absent.
struct UpdateResponse {
    std::optional<QString> productName;
    std::optional<QString> packageName;
    // Latest version, dotted numbers.
    std::optional<QString> version;
    std::optional<QString> releaseDate;
    std::optional<QString> downloadLink;
    // The update is mandatory.
    std::optional<bool> force;
    // Per-store switches; a value is true only when the JSON holds exactly true.
    std::optional<QMap<QString, bool>> markets;
    std::optional<QString> storeLink;

    static UpdateResponse fromJson(const QJsonObject& json);
    // The first six members always (null when absent); "store_link" and "markets"
    // only when present.
    QJsonObject toJson() const;

    bool operator==(const UpdateResponse&) const = default;
};
