/*
 * Turns a navigator's pushes and pops into breadcrumbs and keeps the scope's transaction on the
 * screen now shown. Both callbacks order their routes by direction of travel, so record() can
 * treat `to` as the visible screen. The options are looked up through ErrorReport at each event,
 * so the observer may be created before the library starts.
 */
#include "integrations/report_navigator_observer.h"

#include "api/error_report.h"
#include "api/scope.h"
#include "framework/async/real_time_source.h"
#include "framework/navigation/route.h"
#include "options/error_report_options.h"

#include <QJsonObject>
#include <QJsonValue>

namespace faultwick {

namespace {

// A missing name becomes an explicit JSON null, so the key stays in the data.
QJsonValue nameValue(const std::optional<QString>& name) {
    return name ? QJsonValue(*name) : QJsonValue(QJsonValue::Null);
}

} // namespace

ReportNavigatorObserver::ReportNavigatorObserver(const TimeSource& clock) : clock_(clock) {
}

ReportNavigatorObserver::ReportNavigatorObserver()
    : ReportNavigatorObserver(RealTimeSource::instance()) {
}

// Pushing "details" over "home" records from "home" to "details"; popping it records the reverse.
void ReportNavigatorObserver::didPush(Route* route, Route* previous) {
    record(previous, QStringLiteral("push"), route);
}

void ReportNavigatorObserver::didPop(Route* route, Route* previous) {
    // From the popped route back to the one shown again.
    record(route, QStringLiteral("pop"), previous);
}

std::optional<QString> ReportNavigatorObserver::routeName(const Route* route) {
    // An empty name counts as none, so it cannot blank the transaction.
    if (!route || route->name().isEmpty()) {
        return std::nullopt;
    }
    return route->name();
}

void ReportNavigatorObserver::record(const Route* from, const QString& operation,
                                     const Route* to) const {
    const std::shared_ptr<ErrorReportOptions> options = ErrorReport::currentOptions();
    // Null options mean the library is not started.
    if (!options || !options->enabled || !options->breadcrumbs || !options->navigationBreadcrumbs) {
        return;
    }
    const std::optional<QString> toName = routeName(to);
    ReportBreadcrumb breadcrumb;
    breadcrumb.type = QStringLiteral("navigation");
    breadcrumb.category = QStringLiteral("navigation");
    breadcrumb.level = ReportLevel::Info;
    breadcrumb.data = QJsonObject{{QStringLiteral("from"), nameValue(routeName(from))},
                                  {QStringLiteral("to"), nameValue(toName)},
                                  {QStringLiteral("op"), operation}};
    breadcrumb.timestamp = clock_.now().toUTC();
    ErrorReport::addBreadcrumb(breadcrumb);
    // A nameless destination leaves the transaction at the last named screen, though its
    // breadcrumb is still added.
    if (toName) {
        ErrorReport::configureScope([&toName](Scope& scope) { scope.transaction = *toName; });
    }
}

} // namespace faultwick
