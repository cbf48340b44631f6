#pragma once

#include <QString>

#include <optional>

// The member or bot a system event is about.
struct SystemMessageTarget {
    QString id;
    QString name;
    std::optional<QString> profile;

    bool operator==(const SystemMessageTarget&) const = default;
};
