#pragma once

#include "integrations/app_lifecycle.h"
#include "model/typed_context.h"

#include <QCoroTask>
#include <QDateTime>
#include <QVariantMap>

#include <memory>
#include <optional>

class BinaryMessenger;
class TimeSource;

namespace faultwick {

// The application context: the plug-in's application information ("getAppInfo", cached for
// the process), the time of collection and whether the application is in the foreground.
class AppContextLoader {
public:
    AppContextLoader() = delete;

    // Channel failures are thrown to the caller. `clock` must outlive the load.
    static QCoro::Task<AppContext> load(BinaryMessenger* messenger,
                                        std::shared_ptr<AppLifecycle> lifecycle,
                                        const TimeSource& clock);

    // app_name, app_identifier, app_version, app_build, app_start_time, in_foreground (true
    // when resumed, false in another known state, null when the state is not known).
    static AppContext build(const QVariantMap& appInfo, const QDateTime& collectedAt,
                            std::optional<AppLifecycleState> state);
};

} // namespace faultwick
