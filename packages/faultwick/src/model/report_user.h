/*
 * Holds what is known about the user of a report, each detail optional, with member-wise equality
 * and its own JSON form.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace faultwick {

struct ReportUser {
    std::optional<QString> id;
    std::optional<QString> username;
    std::optional<QString> email;
    std::optional<QString> ipAddress;
    std::optional<QJsonObject> data;

    bool operator==(const ReportUser& other) const = default;

    QJsonObject toJson() const;
};

} // namespace faultwick
