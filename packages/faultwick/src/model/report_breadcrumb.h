#pragma once

#include "model/report_level.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace faultwick {

// One entry of the trail of things that happened before an error.
struct ReportBreadcrumb {
    QString type;
    ReportLevel level = ReportLevel::Info;
    std::optional<QString> category;
    std::optional<QString> message;
    std::optional<QJsonObject> data;
    // Now, when not given; the wire form is always UTC.
    QDateTime timestamp = QDateTime::currentDateTimeUtc();

    bool operator==(const ReportBreadcrumb& other) const = default;

    QJsonObject toJson() const;
};

} // namespace faultwick
