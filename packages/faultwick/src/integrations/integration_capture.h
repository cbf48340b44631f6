#pragma once

#include "api/capture_marker.h"
#include "client/stack_trace.h"
#include "model/report_id.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QMap>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

class TimeSource;

namespace faultwick {

class Hub;

// The one capture path of the error-catching integrations: drops a repeat of the same error
// object with the same top stack line within the options' captureDedupWindow, builds an
// unhandled-error event (level error, mechanism handled false) and captures it through the
// hub. Logs to "faultwick.integration".
class IntegrationCapture {
public:
    IntegrationCapture() = delete;

    // Never throws: the event's id, or none. `contexts` are further named contexts of the
    // event. UI thread only.
    static QCoro::Task<std::optional<ReportId>> run(std::shared_ptr<Hub> hub,
                                                    const TimeSource& clock, QString mechanismType,
                                                    StackTrace stackTrace, std::exception_ptr error,
                                                    QMap<QString, QJsonObject> contexts = {},
                                                    CaptureMarker marker = {});

    // run() without waiting. Safe from any thread: off the UI thread the capture is posted
    // there, since the hub lives on it. `clock` must outlive the capture.
    static void start(std::shared_ptr<Hub> hub, const TimeSource& clock, QString mechanismType,
                      StackTrace stackTrace, std::exception_ptr error,
                      QMap<QString, QJsonObject> contexts = {});

    // Whether the caller runs on the thread of the application object (or there is none).
    static bool onUiThread();
};

} // namespace faultwick
