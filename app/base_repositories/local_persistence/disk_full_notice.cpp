#include "base_repositories/local_persistence/disk_full_notice.h"

#include "l10n/app_localizations.h"
#include "l10n/texts/shell_texts.h"
#include "shared/toast/app_toast.h"

#include <SQLiteCpp/Exception.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<bool> shown{false};

} // namespace

bool DiskFullNotice::isDiskFull(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        std::rethrow_exception(error);
    } catch (const SQLite::Exception& e) {
        return (e.getErrorCode() & 0xff) == SQLITE_FULL;
    } catch (...) {
        return false;
    }
}

bool DiskFullNotice::report(const std::exception_ptr& error) {
    if (!isDiskFull(error)) {
        return false;
    }
    if (shown.exchange(true)) {
        return true;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        return true;
    }
    // Toasts belong to the UI thread; a cache may report from its database thread.
    QTimer::singleShot(0, app, [] {
        AppToast::Options options;
        options.isError = true;
        AppToast::show(AppLocalizations::orEnglish(nullptr).shellTexts().disk_full_not_saved(),
                       options);
    });
    return true;
}

void DiskFullNotice::rearm() {
    shown = false;
}
