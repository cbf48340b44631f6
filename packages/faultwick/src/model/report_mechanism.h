/*
 * Value type with member-wise equality that serialises itself for the exception it belongs to.
 */
#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

namespace faultwick {

// How an exception was caught.
struct ReportMechanism {
    QString type;
    // Code reporting an uncaught error must set this to false itself, as the native crash event
    // does.
    bool handled = true;
    bool synthetic = false;
    std::optional<QString> description;
    std::optional<QJsonObject> data;

    bool operator==(const ReportMechanism& other) const = default;

    QJsonObject toJson() const;
};

} // namespace faultwick
