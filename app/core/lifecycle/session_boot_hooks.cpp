/*
 * Runs the start-up, session and resume steps that other parts of the app supply: notifications,
 * push, storage sweeps and the screen capture guard. The base class holds working versions of the
 * steps, and callers reach them through one shared accessor, which hands out a replacement object
 * once one has been installed. Asynchronous work is started and its handle dropped, so a step
 * returns before that work is done.
 */
#include "core/lifecycle/session_boot_hooks.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/push/push_boot.h"
#include "features/attachment/presentation/providers/attachment_providers.h"
#include "features/cache/presentation/providers/file_cache_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "features/notification/presentation/notification_push_parser.h"
#include "framework/state/provider_container.h"
#include "shared/notifications/notification_desktop_layer.h"
#include "shared/notifications/notification_utils.h"

#include "utils/screen_capture/screen_capture_guard.h"

#include <QGuiApplication>

namespace {
// Not owned here. Null selects the built-in steps.
SessionBootHooks* installedHooks = nullptr;

// Start-up does not wait for the notification service; a failure leaves a log line.
QCoro::Task<void> initializeNotificationsDetached() {
    QString failure;
    try {
        QCoro::Task<void> initializing = NotificationUtils::initialize();
        co_await initializing;
    } catch (const std::exception& e) {
        // The text is copied into a QString because what() belongs to the exception, which may be
        // gone once the handler ends.
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!failure.isEmpty()) {
        devLog(QStringLiteral("initialising notifications failed: ") + failure,
               QStringLiteral("NotificationUtils"));
    }
}
} // namespace

SessionBootHooks& SessionBootHooks::instance() {
    // A caller that keeps the returned reference goes on using the old hooks after install(), so
    // ask again for each step.
    static SessionBootHooks none;
    return installedHooks ? *installedHooks : none;
}

// Passing null brings the built-in steps back, which an owner needs to do before its hooks object
// is destroyed.
void SessionBootHooks::install(SessionBootHooks* hooks) {
    installedHooks = hooks;
}

void SessionBootHooks::releaseStaleScreenCaptureBlock() {
    auto release = ScreenCaptureGuard::instance().releaseStaleBlock();
    Q_UNUSED(release);
}

void SessionBootHooks::initializeNotifications() {
    // The layer and the window-active source are in place before initialisation starts, because a
    // QCoro coroutine runs at once up to its first suspension, inside the call below.
    NotificationDesktopLayer::install();
    NotificationUtils::setWindowActiveSource(
        [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; });
    // Dropping the task does not cancel it: QCoro lets a started coroutine run to its end. Its
    // exceptions are caught inside, as nobody awaits it.
    auto initializing = initializeNotificationsDetached();
    Q_UNUSED(initializing);
}

void SessionBootHooks::startListeningToNotificationTaps() {
    NotificationUtils::startListeningToTaps();
}

void SessionBootHooks::requestNotificationPermission() {
    auto requesting = NotificationUtils::requestPermissions();
    Q_UNUSED(requesting);
}

void SessionBootHooks::initializeAndRegisterPush() {
    // Before the first push can arrive.
    installNotificationPushParser();
    startPushAtLaunch();
}

void SessionBootHooks::registerPush(ProviderContainer& container) {
    registerPushForSession(container);
}

void SessionBootHooks::startFirstContainerSweeps(ProviderContainer& container) {
    startMessageStoreBootSweep(container);
    // The file cache's sweeps run on their own; their failures are logged.
    container.read(fileCacheBootProvider);
    // Making the download queue shows the downloads a previous run left paused.
    try {
        // Reading the provider is what makes the queue; the value itself is not needed. Only this
        // step is guarded, so an exception thrown directly by the two steps above still reaches
        // the caller.
        container.read(attachmentDownloadQueueProvider);
    } catch (...) {
        devLog(QStringLiteral("download queue not started: ") +
                   exceptionText(std::current_exception()),
               QStringLiteral("AttachmentDownloadQueue"));
    }
}

void SessionBootHooks::sweepAgedMessagesIfDue(ProviderContainer& container) {
    sweepAgedMessagesOnResume(container);
}
