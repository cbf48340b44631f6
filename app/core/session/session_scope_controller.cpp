/*
 * Ends a session by closing the pages above the first one and then having the scope swap its
 * container, so those pages close before the swap.
 */
#include "core/session/session_scope_controller.h"

#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "core/session/app_session_scope.h"

#include "framework/navigation/navigator.h"

namespace {
const QString kSessionScopeControllerLogName = QStringLiteral("SessionScopeController");
}

void GlobalKeySessionScopeController::reset() {
    AppSessionScope* scope = sessionScopeKey.currentState();
    if (!scope) {
        devLog(QStringLiteral("reset requested but AppSessionScope not mounted"),
               kSessionScopeControllerLogName);
        return;
    }
    // A missing navigator only skips closing pages; the reset itself still goes ahead.
    if (Navigator* navigator = navigatorKey.currentState()) {
        navigator->popUntilFirst();
    }
    devLog(QStringLiteral("resetting session scope"), kSessionScopeControllerLogName);
    scope->resetSession();
}

ProviderContainer* currentSessionContainer() {
    AppSessionScope* scope = sessionScopeKey.currentState();
    return scope ? scope->container() : nullptr;
}
