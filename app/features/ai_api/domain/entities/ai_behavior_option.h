#pragma once

#include <QJsonObject>
#include <QString>

// An active AI behaviour as the pickers offer it.
struct AiBehaviorOption {
    QString id;
    QString name;

    // A missing or null key gives the empty text; a value that is not text throws
    // JsonShapeError.
    static AiBehaviorOption fromJson(const QJsonObject& json);

    bool operator==(const AiBehaviorOption&) const = default;
};
