#include "core/network/logging_login_redirector.h"

#include "core/logging/dev_log.h"
#include "shared/toast/app_toast.h"

namespace {
const QString kRedirectorLog = QStringLiteral("LoginRedirector");
}

void LoggingLoginRedirector::pushLoginScreen() {
    devLog(QStringLiteral("stand-in: no navigator — login screen not pushed"), kRedirectorLog);
}

void LoggingLoginRedirector::replaceWithLoginScreen() {
    devLog(QStringLiteral("stand-in: no navigator — login screen not shown"), kRedirectorLog);
}

void LoggingLoginRedirector::showSessionExpiredToast() {
    // Toasts need no navigator: before one exists it floats on its own.
    AppToast::showSessionExpired();
}
