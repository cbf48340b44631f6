#pragma once

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

// The signed-in user's role in one company. Every field may be absent.
struct Role {
    std::optional<QString> id;
    std::optional<QString> name;
    std::optional<QString> slug;
    std::optional<QString> systemType;
    std::optional<QStringList> permissions;

    // Throws JsonShapeError when `permissions` is not a list of texts.
    static Role fromJson(const QJsonObject& json);
    QJsonObject toJson() const;

    // True when `systemType` or `slug` is "owner".
    bool isOwner() const;

    // Roles are the same role when their ids are equal.
    bool operator==(const Role& other) const { return id == other.id; }
    // Every field equal; for callers that must notice a changed permission list.
    bool sameContent(const Role& other) const;
};
