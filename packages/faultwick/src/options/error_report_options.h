#pragma once

#include "http/http_call.h"
#include "options/report_pattern.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <optional>

namespace faultwick {

// The last change of a recorded HTTP call before storage; none drops the call.
using BeforeHttpRecord = std::function<QCoro::Task<std::optional<HttpCall>>(HttpCall)>;

// The library's settings. Made with these defaults, handed once to the application's
// configure function, validated, then shared unchanged (the load-release integration may
// still fill `release` and `dist`).
class ErrorReportOptions {
public:
    // Master switch: off makes captures, breadcrumbs, integrations, HTTP recording and the
    // prunes do nothing.
    bool enabled = true;
    QString environment = QStringLiteral("production");
    std::optional<QString> release;
    std::optional<QString> dist;
    // Capacity of the scope's breadcrumb ring; must not be negative.
    int maxBreadcrumbs = 100;
    bool sampling = true;
    double sampleRate = 1.0;
    // Exception values that make an event be dropped.
    QList<ReportPattern> ignoreErrors;
    // Path or "package:<module>" prefixes of in-app frames; excludes are tested first.
    QStringList inAppIncludes;
    QStringList inAppExcludes;
    std::chrono::milliseconds captureDedupWindow{std::chrono::seconds(2)};
    bool uploadDedup = true;
    std::chrono::milliseconds uploadDedupWindow{std::chrono::seconds(3600)};
    bool eventRetention = true;
    int maxEvents = 1000;
    int eventRetentionDays = 30;
    bool httpCapture = true;
    // Automatic breadcrumbs: application lifecycle, navigation and HTTP.
    bool breadcrumbs = true;
    bool navigationBreadcrumbs = true;
    bool httpBreadcrumbs = true;
    int maxHttpCalls = 500;
    int httpRetentionDays = 7;
    // Longest body kept of one side of a recorded HTTP call, in bytes; bodies are
    // kept whole unless an application sets a limit.
    qint64 maxHttpBodyBytes = 0;
    QStringList redactedRequestHeaders{QStringLiteral("authorization"), QStringLiteral("cookie"),
                                       QStringLiteral("set-cookie")};
    QStringList redactedResponseHeaders{QStringLiteral("set-cookie")};
    // Hosts whose HTTP calls are not recorded.
    QList<ReportPattern> ignoredHosts;
    BeforeHttpRecord beforeHttpRecord;
    bool beforeHttpRecordEnabled = true;
    int maxWsConnections = 100;
    int wsRetentionDays = 3;
    // Full https URL of the report collector (http only for a loopback host); no upload
    // without it.
    std::optional<QString> remoteServerUrl;
    // Sent with every upload in X-Project-Key; a secret.
    std::optional<QString> remoteProjectKey;
    std::chrono::milliseconds remoteTimeout{std::chrono::seconds(10)};
    bool loadContexts = true;
    bool deviceContext = true;
    bool osContext = true;
    bool appContext = true;
    bool runtimeContext = true;
    bool cultureContext = true;
    bool frameworkErrorCapture = true;
    bool platformDispatcherCapture = true;
    // Set by the application; read by nothing in the library.
    QPointer<QObject> navigatorKey;
    QString inspectorTitle = QStringLiteral("Inspector");
    bool inspectorEnabled = false;

    // Throws InvalidOptionError for a negative maxBreadcrumbs, a collector URL that is not
    // an absolute https URL (http allowed for loopback hosts), or a collector URL without a
    // project key.
    void validate() const;

    bool effectiveFrameworkErrorCapture() const { return enabled && frameworkErrorCapture; }
    bool effectivePlatformDispatcherCapture() const { return enabled && platformDispatcherCapture; }
    bool effectiveDeviceContext() const { return enabled && loadContexts && deviceContext; }
    bool effectiveOsContext() const { return enabled && loadContexts && osContext; }
    bool effectiveAppContext() const { return enabled && loadContexts && appContext; }
    bool effectiveRuntimeContext() const { return enabled && loadContexts && runtimeContext; }
    bool effectiveCultureContext() const { return enabled && loadContexts && cultureContext; }
    bool effectiveHttpBreadcrumbs() const {
        return enabled && httpCapture && breadcrumbs && httpBreadcrumbs;
    }
    bool effectiveBeforeHttpRecord() const {
        return enabled && httpCapture && beforeHttpRecordEnabled;
    }
    bool effectiveCaptureHttpErrors() const { return enabled && httpCapture; }
};

} // namespace faultwick
