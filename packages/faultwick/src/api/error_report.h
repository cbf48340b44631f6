#pragma once

#include "api/capture_marker.h"
#include "client/stack_trace.h"
#include "model/report_breadcrumb.h"
#include "model/report_id.h"
#include "model/report_user.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace faultwick {

class ErrorReportOptions;
class HttpRecorder;
class Hub;
class Scope;

// The library's static facade. Before the library is started every call does nothing, logs
// nothing and queues nothing (captures give none); afterwards every call ends in the hub and
// contains its own failures. UI thread only.
class ErrorReport {
public:
    ErrorReport() = delete;

    // Capture a caught exception: call from a catch block with std::current_exception(). The
    // stack defaults to the caller's.
    static QCoro::Task<std::optional<ReportId>>
    captureException(std::exception_ptr error, StackTrace stackTrace = StackTrace::current(),
                     CaptureMarker marker = {});
    static void addBreadcrumb(const ReportBreadcrumb& breadcrumb);
    static void configureScope(const std::function<void(Scope&)>& callback);
    // The application uses the tag key "role" and the structured tag key "user_info".
    static void setTag(const QString& key, const QString& value);
    static void removeTag(const QString& key);
    static void setStructuredTag(const QString& key, const QJsonObject& map);
    static void removeStructuredTag(const QString& key);
    // None clears the user.
    static void setUser(const std::optional<ReportUser>& user);
    static void clearUser();

    static bool isStarted();
    // None before the start.
    static std::shared_ptr<Hub> hub();
    static std::shared_ptr<ErrorReportOptions> currentOptions();
    static std::shared_ptr<HttpRecorder> currentHttpRecorder();

    // For the library's start: from here on the library counts as started. The recorder may
    // be set first, since the hub is what marks the start.
    static void attach(std::shared_ptr<Hub> hub, std::shared_ptr<HttpRecorder> httpRecorder);
    // Drops what attach() installed, so the library counts as not started and may start
    // again.
    static void close();
};

} // namespace faultwick
