/*
 * Creates and removes one floating CallWindow as showsCallWindowProvider changes, and turns new
 * phone errors into toasts. Both listeners are registered in the constructor, but window changes
 * are held back by started_ until a zero-delay timer runs the first sync(). The window sits in a
 * navigator's overlay instead of this widget's layout, so entry_ tracks it separately.
 */
#include "features/call/presentation/widgets/call_window_host.h"

#include "core/session/app_keys.h"
#include "features/call/presentation/call_shell_providers.h"
#include "features/call/presentation/call_window_notifier.h"
#include "features/call/presentation/phone_panel_notifier.h"
#include "features/call/presentation/sip_phone_notifier.h"
#include "features/call/presentation/widgets/call_window.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/overlay.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/toast/app_toast.h"

#include <QTimer>
#include <QVBoxLayout>

namespace {

// The outermost navigator around `widget`, so the window stands above every route; the
// application's when the widget is not inside one yet.
Navigator* rootNavigatorOf(const QWidget* widget) {
    // The walk does not stop at the first match: each navigator found replaces the one before, so
    // the last one kept is the outermost.
    Navigator* found = nullptr;
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* navigator = qobject_cast<Navigator*>(const_cast<QWidget*>(w))) {
            found = navigator;
        }
    }
    return found ? found : navigatorKey.currentState();
}

} // namespace

CallWindowHost::CallWindowHost(ProviderContainer& container, QWidget* child, QWidget* parent)
    : QWidget(parent), container_(container), child_(child) {
    setObjectName(QStringLiteral("callWindowHost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(child);
    // An error already present at construction counts as seen, so it raises no toast until the
    // value changes.
    phoneError_ = container_.read(sipPhoneProvider).state().error;
    container_.listen(showsCallWindowProvider, this, [this] {
        if (started_) {
            sync();
        }
    });
    container_.listen(sipPhoneProvider, this, [this] { showPhoneError(); });
    // Never during the build of the shell: after its first turn of the event loop.
    QTimer::singleShot(0, this, [this] {
        started_ = true;
        sync();
    });
}

CallWindowHost::~CallWindowHost() {
    // The overlay may have destroyed the window first; the QPointer is then null and the delete
    // does nothing.
    delete entry_;
}

void CallWindowHost::sync() {
    const bool shows = container_.read(showsCallWindowProvider);
    if (shows && !entry_) {
        Navigator* navigator = rootNavigatorOf(this);
        // entry_ stays null here, so the next provider change tries again.
        if (!navigator) {
            return;
        }
        auto* window = new CallWindow(container_);
        entry_ = window;
        navigator->overlay()->insert(window);
        window->place();
    } else if (!shows && entry_) {
        QWidget* entry = entry_;
        // Cleared before removal, so entry() stops returning a window on its way out and a later
        // sync() can create a new one.
        entry_ = nullptr;
        if (auto* overlay = qobject_cast<Overlay*>(entry->parentWidget())) {
            overlay->remove(entry);
        } else {
            entry->deleteLater();
        }
    }
}

void CallWindowHost::showPhoneError() {
    const std::optional<QString> error = container_.read(sipPhoneProvider).state().error;
    if (error == phoneError_) {
        return;
    }
    // Stored before the panel check, so an error that came up while a panel was mounted is not
    // toasted after the panel closes.
    phoneError_ = error;
    if (!error || container_.read(phonePanelMountCountProvider).state() >= 1) {
        return;
    }
    AppToast::Options options;
    options.isError = true;
    AppToast::show(
        AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error), options);
    container_.read(sipPhoneProvider).clearError();
}

CallWindow* CallWindowHost::entry() const {
    return entry_;
}
