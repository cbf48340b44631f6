#pragma once

#include <QJsonObject>
#include <QString>

// A conversation role the role picker offers.
struct ChatRole {
    // Sent when the role is chosen.
    QString value;
    QString label;

    bool operator==(const ChatRole&) const = default;
};

// Missing or null keys give the empty text; another JSON type throws JsonShapeError.
ChatRole chatRoleFromJson(const QJsonObject& json);
