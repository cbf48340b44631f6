#include "core/network/logging_login_redirector.h"

#include "core/logging/dev_log.h"

namespace {
const QString logName = QStringLiteral("LoginRedirector");
}

void LoggingLoginRedirector::pushLoginScreen() {
    devLog(QStringLiteral("stand-in: no navigator — login screen not pushed"), logName);
}

void LoggingLoginRedirector::replaceWithLoginScreen() {
    devLog(QStringLiteral("stand-in: no navigator — login screen not shown"), logName);
}

void LoggingLoginRedirector::showSessionExpiredToast() {
    devLog(QStringLiteral("stand-in: no toast overlay — session-expired toast not shown"), logName);
}
