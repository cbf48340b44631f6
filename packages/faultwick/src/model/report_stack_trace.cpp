/*
 * Writes the frames into a "frames" array in list order; an empty trace gives an empty array.
 */
#include "model/report_stack_trace.h"

#include <QJsonArray>

namespace faultwick {

QJsonObject ReportStackTrace::toJson() const {
    QJsonArray list;
    for (const ReportStackFrame& frame : frames) {
        list.append(frame.toJson());
    }
    return QJsonObject{{QStringLiteral("frames"), list}};
}

} // namespace faultwick
