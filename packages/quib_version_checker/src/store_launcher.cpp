#include "store_launcher.h"

StoreLauncher::StoreLauncher(Opener opener) : opener_(std::move(opener)) {
}

QCoro::Task<bool> StoreLauncher::openDownloadLink(QString address) const {
    if (address.isEmpty() || !opener_) {
        co_return false;
    }
    // Copied into the frame: the launcher may go while the platform answers.
    const Opener opener = opener_;
    try {
        QCoro::Task<bool> opening = opener(std::move(address));
        co_return co_await opening;
    } catch (const PlatformLaunchError&) {
        co_return false;
    }
}
