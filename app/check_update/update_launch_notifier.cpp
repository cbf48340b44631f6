/*
 * Carries one attempt to open an update's download link from idle through launching to launched,
 * or back to idle. start() is a coroutine that waits for the link to open, and build() supplies
 * the idle state that lets it run. Refusals and exceptions are logged and both lead back to idle,
 * so the same notifier can try again.
 */
#include "check_update/update_launch_notifier.h"

#include "check_update/check_update_providers.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "store_launcher.h"
#include "utils/common/external_link_util.h"

#include <exception>

namespace {

// The link comes from the server's manifest, so only web (and mail, phone) links open.
StoreLauncher appStoreLauncher() {
    return StoreLauncher([](QString address) { return ExternalLinkUtil::openSafe(address); });
}

} // namespace

UpdateLaunchNotifier::~UpdateLaunchNotifier() = default;

UpdateLaunchStatus UpdateLaunchNotifier::build(Ref&) {
    return UpdateLaunchStatus::idle;
}

QCoro::Task<void> UpdateLaunchNotifier::start(UpdateState update) {
    if (state() != UpdateLaunchStatus::idle) {
        co_return;
    }
    // Taken before the first suspension: the provider is auto-disposing, so the notifier may be
    // gone when the launch returns, and the last setState() must then be skipped.
    const LifetimeToken alive = guard();
    setState(UpdateLaunchStatus::launching);
    bool opened = false;
    // Any other kind of state leaves opened false, so it is logged as a failed launch and ends at
    // idle.
    if (const auto* available = std::get_if<UpdateAvailable>(&update)) {
        try {
            const StoreLauncher launcher = appStoreLauncher();
            QCoro::Task<bool> opening = launcher.openDownloadLink(available->data.downloadLink);
            opened = co_await opening;
        } catch (...) {
            devLogAs<UpdateLaunchNotifier>(
                QStringLiteral("[CheckUpdate] Update launch threw for ") +
                describeUpdateState(update) + QStringLiteral(": ") +
                exceptionText(std::current_exception()));
            opened = false;
        }
    }
    if (!opened) {
        devLogAs<UpdateLaunchNotifier>(QStringLiteral("[CheckUpdate] Update launch failed for ") +
                                       describeUpdateState(update));
    }
    if (!alive || !mounted()) {
        co_return;
    }
    setState(opened ? UpdateLaunchStatus::launched : UpdateLaunchStatus::idle);
}

const NotifierProvider<UpdateLaunchNotifier>
    updateLaunchStatusProvider({.name = "updateLaunchStatus", .autoDispose = true});
