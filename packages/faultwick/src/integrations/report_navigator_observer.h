#pragma once

#include "framework/navigation/route_observer.h"

#include <QString>

#include <optional>

class TimeSource;

namespace faultwick {

// A breadcrumb per push and pop of a navigator (type and category "navigation", level info,
// data {"from", "to", "op"}), and the name of the screen now shown as the scope's
// transaction. Does nothing while the library is not started or `enabled`, `breadcrumbs` or
// `navigationBreadcrumbs` is off. The application adds it to its navigator
// (Navigator::addObserver) and owns it.
class ReportNavigatorObserver final : public RouteObserver {
public:
    // The clock of the breadcrumbs' times; it must outlive the observer.
    explicit ReportNavigatorObserver(const TimeSource& clock);
    // On the process-wide real clock.
    ReportNavigatorObserver();

    void didPush(Route* route, Route* previous) override;
    void didPop(Route* route, Route* previous) override;

    // None for no route, or a route without a name.
    static std::optional<QString> routeName(const Route* route);

private:
    void record(const Route* from, const QString& operation, const Route* to) const;

    const TimeSource& clock_;
};

} // namespace faultwick
