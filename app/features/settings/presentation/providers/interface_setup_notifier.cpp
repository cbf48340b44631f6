/*
 * Holds the theme being shown next to the saved baseline, both loaded from device preferences when
 * the notifier is built. Selecting a theme changes the shown one at once, and cancelPreview()
 * returns to the baseline. update() saves the shown theme to the account and then to the device,
 * and moves the baseline when both succeed. A theme from the account replaces both values and is
 * then written to the device.
 */
#include "features/settings/presentation/providers/interface_setup_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/settings/domain/settings_repository.h"
#include "features/settings/presentation/settings_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

InterfaceSetupNotifier::InterfaceSetupNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

InterfaceSetupState InterfaceSetupNotifier::build(Ref& ref) {
    // The repository is read when a save needs it: the root follows this setting from the
    // start, before any request is made.
    container_ = &ref.container();
    return readState();
}

// A throwing read is treated as no stored value, and a name that matches no theme falls back to
// system. The two themes start equal, so there is no preview to cancel.
InterfaceSetupState InterfaceSetupNotifier::readState() const {
    std::optional<QString> stored;
    try {
        stored = prefs_ ? prefs_->getString(QString::fromLatin1(prefKey)) : std::nullopt;
    } catch (...) {
        stored.reset();
    }
    const AppInterfaceTheme theme = app_setting_options::themeFromName(stored.value_or(QString()))
                                        .value_or(AppInterfaceTheme::system);
    return InterfaceSetupState{theme, theme, false, std::nullopt};
}

void InterfaceSetupNotifier::selectTheme(AppInterfaceTheme theme) {
    InterfaceSetupState next = state();
    next.theme = theme;
    setState(std::move(next));
}

// The guard comes first because a sheet can call this after the notifier was disposed, when
// state() must not be used. With baseline dark and light on show, dark comes back.
void InterfaceSetupNotifier::cancelPreview() {
    if (!guard() || state().theme == state().baselineTheme) {
        return;
    }
    InterfaceSetupState next = state();
    next.theme = next.baselineTheme;
    setState(std::move(next));
}

// Failures are logged and returned as false rather than thrown, which lets update() turn them into
// an error in the state.
QCoro::Task<bool> InterfaceSetupNotifier::persistTheme(AppInterfaceTheme theme) {
    try {
        // Shares ownership for the length of the write, which may outlast the notifier.
        const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
        QCoro::Task<bool> saving =
            prefs->saveString(QString::fromLatin1(prefKey), app_setting_options::themeName(theme));
        const bool stored = co_await saving;
        if (!stored) {
            devLogAs<InterfaceSetupNotifier>(
                QStringLiteral("Failed to save interface setup — platform rejected the write"));
        }
        co_return stored;
    } catch (...) {
        devLogAs<InterfaceSetupNotifier>(QStringLiteral("Failed to save interface setup: ") +
                                         exceptionText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> InterfaceSetupNotifier::update() {
    // Checked after each await: once the notifier is disposed, the rest of the save must leave its
    // state alone.
    const LifetimeToken alive = guard();
    // One copy serves both saves and the new baseline, so a theme selected while they run does not
    // slip in halfway.
    const AppInterfaceTheme theme = state().theme;
    {
        InterfaceSetupState next = state();
        next.isLoading = true;
        next.error.reset();
        setState(std::move(next));
    }
    const std::shared_ptr<SettingsRepository> repository =
        container_->read(settingsRepositoryProvider);
    QCoro::Task<Result<void>> saving = repository->updateSetting(
        QString::fromLatin1(serverKey), app_setting_options::themeName(theme));
    const Result<void> saved = co_await saving;
    if (!alive) {
        co_return false;
    }
    // On a refusal the shown theme stays as a preview and the baseline is kept, so the user can
    // try again or cancel.
    if (const Failure* failure = saved.failure()) {
        InterfaceSetupState next = state();
        next.isLoading = false;
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    QCoro::Task<bool> persisting = persistTheme(theme);
    const bool stored = co_await persisting;
    if (!alive) {
        co_return false;
    }
    InterfaceSetupState next = state();
    next.isLoading = false;
    if (!stored) {
        next.error = QStringLiteral("Could not save interface settings");
        setState(std::move(next));
        co_return false;
    }
    // Moving the baseline ends the preview: a later cancelPreview() finds both themes equal and
    // does nothing, unless another theme was selected during the save.
    next.baselineTheme = theme;
    setState(std::move(next));
    co_return true;
}

QCoro::Task<void> InterfaceSetupNotifier::applyRemoteTheme(QString value) {
    const std::optional<AppInterfaceTheme> theme = app_setting_options::themeFromName(value);
    if (!theme || *theme == state().theme) {
        co_return;
    }
    InterfaceSetupState next = state();
    // Both values move together, so the account's theme does not count as a preview; one that was
    // open is replaced, whereas an open font size draft is kept.
    next.theme = *theme;
    next.baselineTheme = *theme;
    setState(std::move(next));
    QCoro::Task<bool> persisting = persistTheme(*theme);
    co_await persisting;
}
