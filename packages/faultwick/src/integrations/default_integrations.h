#pragma once

#include <QList>

#include <memory>

class TimeSource;

namespace faultwick {

class AppLifecycle;
class Integration;
struct ErrorReportPlatform;

// The integrations the start registers, in this order: widgets_plimsen_binding, load_release,
// load_contexts, plimsen_error, platform_dispatcher, isolate, widgets_lifecycle, native_crash.
// `platform` must have its lifecycle set; `timeSource` must outlive them.
QList<std::shared_ptr<Integration>> defaultIntegrations(const ErrorReportPlatform& platform,
                                                        TimeSource& timeSource);

} // namespace faultwick
