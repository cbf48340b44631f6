/*
 * Starts the application inside the host's view. appMain() does the synchronous set-up and
 * launches runMain(), a coroutine that waits for error reporting to come up and then runs
 * startApp(). That one loads the preferences, starts the device, notification and push hooks,
 * installs the session links and sign-in factories, and then builds AppSessionScope with MyApp
 * inside. The two logout coroutines are not called here but handed to SessionLinks as callbacks.
 */
#include "main.h"

#include "check_update/check_update_version_widget.h"
#include "common_widget/accessibility/accessible_controls.h"
#include "core/cleaners/shared_prefs_cleaner.h"
#include "core/device/device_bootstrap.h"
#include "core/lifecycle/app_exit_requests.h"
#include "core/lifecycle/session_boot_hooks.h"
#include "core/logging/dev_log.h"
#include "core/media/media_camera_capture.h"
#include "core/network/session_links.h"
#include "core/secure_store/secure_token_store.h"
#include "core/services/error_report_service.h"
#include "core/session/app_session_scope.h"
#include "core/session/navigator_login_redirector.h"
#include "core/session/session_scope_controller.h"
#include "features/auth/domain/forced_logout_use_case.h"
#include "features/auth/presentation/session_token_store.h"
#include "features/auth/presentation/sign_in_shell.h"
#include "my_app.h"
#include "root_screen.h"
#include "shared/app_messenger.h"
#include "shared/data_directories.h"
#include "shared/encryption_service.h"
#include "utils/shared_pref_utils.h"
#include "utils/ticketing_prefs_sweep.h"

#include "framework/state/provider_container.h"

#include <QLayout>
#include <QPointer>
#include <QWidget>

#include <clocale>

namespace {

const QString kMainLogName = QStringLiteral("main");

constexpr QSize kMinimumWindow{1280, 800};
constexpr QSize kMaximumWindow{6000, 6000};

// Forced logout (HTTP 401): the session's ForcedLogoutUseCase, which keeps unsent work.
QCoro::Task<void> forcedLogout(ProviderContainer& container) {
    // Read before waiting: the container is replaced by the reset the use case schedules.
    const std::shared_ptr<ForcedLogoutUseCase> useCase =
        container.read(forcedLogoutUseCaseProvider);
    // The shared_ptr is a local of the coroutine, so the use case stays alive across the wait even
    // when the container that supplied it is gone.
    QCoro::Task<void> running = useCase->call();
    co_await running;
}

// Forced logout while no session scope is mounted: the session preferences and token only.
QCoro::Task<void> clearSessionPreferences() {
    // The cleaner must outlive the suspended clear(), which it does as a local of this coroutine.
    // SessionLinks has to be installed by now, because its token store is read here.
    SharedPrefsCleaner cleaner(PrefsScope::session, SharedPrefUtils::instance(),
                               SessionLinks::installed()->tokenStore);
    QCoro::Task<void> clearing = cleaner.clear();
    co_await clearing;
}

void installSessionLinks() {
    SessionLinks links;
    // The container is looked up at each call rather than captured, so a caller after a session
    // reset gets the one current at that moment.
    links.sessionContainer = [] { return currentSessionContainer(); };
    links.tokenStore = std::make_shared<SessionTokenStore>([] { return currentSessionContainer(); },
                                                           std::make_shared<SecureTokenStore>());
    links.loginRedirector = std::make_shared<NavigatorLoginRedirector>();
    links.forcedLogout = forcedLogout;
    links.clearSessionPreferences = clearSessionPreferences;
    SessionLinks::install(std::move(links));
}

void installSignInShell() {
    SignInShell shell;
    shell.homeScreen = [](AppSessionScope* scope) { return new RootScreen(scope); };
    // The cast gives null for any other widget and for a null pointer, so both count as not being
    // the home screen.
    shell.isHomeScreen = [](const QWidget* widget) {
        return qobject_cast<const RootScreen*>(widget) != nullptr;
    };
    shell.versionControl = [](ProviderContainer& container) {
        return new CheckUpdateVersionWidget(container);
    };
    SignInShell::install(std::move(shell));
}

QCoro::Task<void> startApp(QPointer<QWidget> hostView) {
    SessionBootHooks& hooks = SessionBootHooks::instance();
    hooks.releaseStaleScreenCaptureBlock();
    // The video back end needs C number formatting.
    std::setlocale(LC_NUMERIC, "C");

    // The load and then the sweep are awaited one after the other, so none of the steps below
    // starts before both have finished.
    auto prefs = SharedPrefUtils::instance();
    auto load = prefs->init();
    co_await load;
    auto sweep = TicketingPrefsSweep::removeResidue();
    co_await sweep;
    DeviceBootstrap::initialize();
    EncryptionService::instance();
    hooks.initializeNotifications();
    hooks.startListeningToNotificationTaps();
    hooks.initializeAndRegisterPush();
    // Both installs must precede the widgets below: MyApp builds RootScreen in its constructor,
    // and that can show a sign-in screen at once.
    installSessionLinks();
    installSignInShell();
    // The camera's plug-in loads with the first photo, not here.
    CameraCaptureLauncher::install(std::make_shared<MediaCameraCapture>());

    // The host may destroy its view while this coroutine is suspended above; the QPointer is then
    // null and no widgets are built.
    if (!hostView) {
        co_return;
    }
    QWidget* window = hostView->window();
    window->setMinimumSize(kMinimumWindow);
    window->setMaximumSize(kMaximumWindow);

    auto* scope = new AppSessionScope(hostView);
    scope->setChild(new MyApp(scope));
    if (hostView->layout()) {
        hostView->layout()->addWidget(scope);
    }
    // Qt does not show a child added to an already visible parent by itself, and the host may have
    // shown its view by now.
    scope->show();
}

QCoro::Task<void> runMain(QPointer<QWidget> hostView, BinaryMessenger* messenger) {
    auto bootstrap = ErrorReportService::bootstrap(messenger);
    co_await bootstrap;
    // co_await rethrows what startApp() threw, so a failing step ends in a log line and the steps
    // after it do not run.
    try {
        auto start = startApp(hostView);
        co_await start;
    } catch (const std::exception& e) {
        devLog(QStringLiteral("start-up failed: ") + QString::fromUtf8(e.what()), kMainLogName);
    }
}

} // namespace

void appMain(QWidget* hostView, BinaryMessenger* messenger) {
    closeAppFoldersToOthersInBackground();
    // Set before runMain() starts, so start-up code that asks appMessenger() already finds the
    // messenger.
    setAppMessenger(messenger);
    accessible_controls::install();
    // The coroutine runs up to its first suspension, then appMain() returns to the host and the
    // rest continues from the event loop. Dropping the task object does not cancel it.
    auto run = runMain(QPointer<QWidget>(hostView), messenger);
    Q_UNUSED(run);
}

std::function<bool(std::function<void()> proceed)> appExitRequestHook() {
    return
        [](std::function<void()> proceed) { return AppExitRequests::request(std::move(proceed)); };
}
