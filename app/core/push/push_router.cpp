/*
 * Sorts each received push into a call, a backend notification or an ignored payload that only
 * gets a log line. The sorting is synchronous, while showing and withdrawing run in detached
 * coroutines that own copies of what they use and log their own failures. A call's notification is
 * tied to its call id, so the later push that ends the call finds the one to withdraw.
 */
#include "core/push/push_router.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/push/desktop_notifications.h"
#include "core/push/push_payload.h"
#include "l10n/app_language_pref.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QGuiApplication>
#include <QJsonDocument>

#include <exception>

namespace {

const QString kPushRouterLogName = QStringLiteral("PushyService");

// Showing is not awaited by the router; its failure still gets a log line.
QCoro::Task<void> showDetached(std::shared_ptr<DesktopNotifications> notifications, QString body,
                               QJsonObject payload, QString title, QString imageUrl) {
    // Nobody awaits the task of this coroutine, so an exception leaving it would be lost; it is
    // held here and logged below. The shared pointer parameter keeps the layer alive until showing
    // ends.
    std::exception_ptr failure;
    try {
        QCoro::Task<void> showing = notifications->showNotificationWithActions(
            std::move(body), std::move(payload), std::move(title), std::move(imageUrl));
        co_await showing;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("showing the push notification failed: ") + exceptionText(failure),
               kPushRouterLogName);
    }
}

// The router comes by value because handleCallPush runs as its member across suspensions. This
// copy lives in the coroutine frame, so the caller's router may go away meanwhile.
QCoro::Task<void> handleCallDetached(PushRouter router, QJsonObject payload) {
    std::exception_ptr failure;
    try {
        QCoro::Task<void> handling = router.handleCallPush(std::move(payload));
        co_await handling;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLog(QStringLiteral("call push failed: ") + exceptionText(failure), kPushRouterLogName);
    }
}

// The saved language when it is a supported one, else English.
AppLocale callTextLocale(const std::shared_ptr<SharedPrefUtils>& prefs) {
    if (!prefs) {
        return AppLocale::english();
    }
    try {
        return storedAppLocale(*prefs);
    } catch (const std::exception&) {
        // Preferences not loaded yet: English.
        return AppLocale::english();
    }
}

} // namespace

QString pushPayloadText(const QJsonObject& payload) {
    return compactJsonText(payload);
}

PushRouter::PushRouter(std::shared_ptr<DesktopNotifications> notifications,
                       std::function<bool()> isAppInForeground,
                       std::shared_ptr<SharedPrefUtils> prefs)
    : notifications_(std::move(notifications)), isAppInForeground_(std::move(isAppInForeground)),
      prefs_(std::move(prefs)) {
}

std::shared_ptr<DesktopNotifications> PushRouter::notifications() const {
    return notifications_ ? notifications_ : DesktopNotifications::installed();
}

bool PushRouter::appInForeground() const {
    if (isAppInForeground_) {
        return isAppInForeground_();
    }
    return QGuiApplication::applicationState() == Qt::ApplicationActive;
}

void PushRouter::route(const QJsonObject& payload, const QString& ignoredLogPrefix) const {
    // Calls are tested first and return before the notification model is built.
    if (isCallPush(payload)) {
        handleCallDetached(*this, payload);
        return;
    }
    const PushNotificationContent notification = notificationFromPushPayload(payload);
    if (isBackendPush(notification)) {
        const QString title = notification.title.isEmpty() ? fallbackTitle() : notification.title;
        showDetached(notifications(), notification.subtitle, payload, title,
                     notification.avatarUrl);
        return;
    }
    // The prefix has to leave a bracket open, since this line closes it: a prefix ending in
    // "(keys=" and a payload with the keys id and kind give "(keys=id, kind)". The values are not
    // printed.
    devLog(ignoredLogPrefix + payload.keys().join(QStringLiteral(", ")) + QStringLiteral(")"),
           kPushRouterLogName);
}

QCoro::Task<void> PushRouter::handleCallPush(QJsonObject payload) const {
    // Only a JSON string counts: "17" is an id, while the number 17 reads as empty and the push is
    // ignored.
    const QJsonValue callIdValue = payload.value(QStringLiteral("call_id"));
    const QString callId = callIdValue.isString() ? callIdValue.toString() : QString();
    if (callId.isEmpty()) {
        devLog(QStringLiteral("call push without call_id ignored: ") + pushPayloadText(payload),
               kPushRouterLogName);
        co_return;
    }
    // Showing and withdrawing must derive the same id: call_id "17" gives "call_17" for both.
    const QString pushId = QStringLiteral("call_") + callId;
    const std::shared_ptr<DesktopNotifications> notifications = this->notifications();
    // Tested before the foreground check, so an ended call is withdrawn even while the app is
    // open.
    if (payload.value(QStringLiteral("type")).toString() == QLatin1String("call_ended")) {
        QCoro::Task<void> cancelling = notifications->cancelForPushId(pushId);
        co_await cancelling;
        co_return;
    }
    if (appInForeground()) {
        devLog(QStringLiteral("incoming_call banner skipped: app is open"), kPushRouterLogName);
        co_return;
    }
    const std::unique_ptr<AppLocalizations> texts = lookupAppLocalizations(callTextLocale(prefs_));
    const QJsonValue callerValue = payload.value(QStringLiteral("caller_name"));
    const QString caller = callerValue.isString() && !callerValue.toString().isEmpty()
                               ? callerValue.toString()
                               : texts->unknown_caller();
    // Replaces any id the push came with by the one a later "call_ended" will cancel. The payload
    // is this coroutine's own copy, so the caller's object stays unchanged.
    payload.insert(QStringLiteral("id"), pushId);
    QCoro::Task<void> showing =
        notifications->showNotificationWithActions(texts->incoming_call(), payload, caller, {});
    co_await showing;
}
