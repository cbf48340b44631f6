#include "core/lifecycle/session_boot_hooks.h"

#include "core/push/push_boot.h"
#include "features/conversation/presentation/report/providers/report_providers.h"

#include "utils/screen_capture/screen_capture_guard.h"

namespace {
SessionBootHooks* installedHooks = nullptr;
}

SessionBootHooks& SessionBootHooks::instance() {
    static SessionBootHooks none;
    return installedHooks ? *installedHooks : none;
}

void SessionBootHooks::install(SessionBootHooks* hooks) {
    installedHooks = hooks;
}

void SessionBootHooks::releaseStaleScreenCaptureBlock() {
    auto release = ScreenCaptureGuard::instance().releaseStaleBlock();
    Q_UNUSED(release);
}

void SessionBootHooks::initializeAndRegisterPush() {
    startPushAtLaunch();
}

void SessionBootHooks::registerPush(ProviderContainer& container) {
    registerPushForSession(container);
}

void SessionBootHooks::startFirstContainerSweeps(ProviderContainer& container) {
    startMessageStoreBootSweep(container);
}

void SessionBootHooks::sweepAgedMessagesIfDue(ProviderContainer& container) {
    sweepAgedMessagesOnResume(container);
}
