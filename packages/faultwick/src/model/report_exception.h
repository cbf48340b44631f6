#pragma once

#include "model/report_mechanism.h"
#include "model/report_stack_trace.h"

#include <QJsonObject>
#include <QString>

#include <optional>

namespace faultwick {

struct ReportException {
    // For errors caught in the application, the runtime type name of the thrown object.
    QString type;
    std::optional<QString> value;
    // Set only for native crashes.
    std::optional<QString> module;
    std::optional<ReportStackTrace> stacktrace;
    ReportMechanism mechanism;

    bool operator==(const ReportException& other) const = default;

    QJsonObject toJson() const;
};

} // namespace faultwick
