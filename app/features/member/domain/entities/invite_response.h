#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// The server's answer to an invitation.
struct InviteResponse {
    std::optional<QString> message;

    // A "message" or "success" of another JSON type throws JsonShapeError.
    static InviteResponse fromJson(const QJsonObject& json);

    bool operator==(const InviteResponse&) const = default;
};

// Whether an invitation of that address already exists.
struct CheckInviteResponse {
    bool exists = false;

    // An "exists" that is not a flag throws JsonShapeError.
    static CheckInviteResponse fromJson(const QJsonObject& json);

    bool operator==(const CheckInviteResponse&) const = default;
};
