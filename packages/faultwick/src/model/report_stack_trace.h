#pragma once

#include "model/report_stack_frame.h"

#include <QJsonObject>
#include <QList>

namespace faultwick {

struct ReportStackTrace {
    // Outermost call first; the frame that raised the error is last.
    QList<ReportStackFrame> frames;

    bool operator==(const ReportStackTrace& other) const = default;

    QJsonObject toJson() const;
};

} // namespace faultwick
