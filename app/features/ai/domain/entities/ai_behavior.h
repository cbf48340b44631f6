#pragma once

#include <QJsonObject>

// The AI behaviour assigned to a member, kept as the server sent it. Readers so far only
// ask whether a member has one.
struct AiBehavior {
    QJsonObject raw;

    static AiBehavior fromJson(const QJsonObject& json) { return AiBehavior{json}; }

    bool operator==(const AiBehavior&) const = default;
};
