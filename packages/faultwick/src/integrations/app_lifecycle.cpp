/*
 * Maps each lifecycle state to its lower-case name.
 */
#include "integrations/app_lifecycle.h"

namespace faultwick {

QString appLifecycleStateName(AppLifecycleState state) {
    switch (state) {
    case AppLifecycleState::Resumed:
        return QStringLiteral("resumed");
    case AppLifecycleState::Inactive:
        return QStringLiteral("inactive");
    case AppLifecycleState::Hidden:
        return QStringLiteral("hidden");
    case AppLifecycleState::Paused:
        return QStringLiteral("paused");
    case AppLifecycleState::Detached:
        return QStringLiteral("detached");
    }
    // Reached only by a value outside the enumerators, such as static_cast<AppLifecycleState>(9).
    // Without a default label, compilers can warn when a new state has no case.
    return QStringLiteral("inactive");
}

} // namespace faultwick
