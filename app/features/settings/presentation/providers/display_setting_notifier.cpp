/*
 * Keeps the text size as a committed value and a draft, both loaded from device preferences when
 * the notifier is built. Selecting changes the draft; update() sends it to the account, then
 * writes it to the device, and commits it once both have succeeded. A size arriving from the
 * account takes the shorter path through applyRemoteFontSize(), which commits first and writes to
 * the device afterwards.
 */
#include "features/settings/presentation/providers/display_setting_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/settings/domain/settings_repository.h"
#include "features/settings/presentation/settings_providers.h"
#include "utils/shared_pref_utils.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

DisplaySettingNotifier::DisplaySettingNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

DisplaySettingState DisplaySettingNotifier::build(Ref& ref) {
    // The repository is read when a save needs it: the root follows this setting from the
    // start, before any request is made.
    container_ = &ref.container();
    return readState();
}

// A preference read that throws counts as nothing stored, and a name that matches no size gives
// the default, so startup does not fail on a bad preference. Draft and committed size start equal,
// which means no draft is open.
DisplaySettingState DisplaySettingNotifier::readState() const {
    std::optional<QString> stored;
    try {
        stored = prefs_ ? prefs_->getString(QString::fromLatin1(prefKey)) : std::nullopt;
    } catch (...) {
        stored.reset();
    }
    const AppFontSize size = app_setting_options::fontSizeFromName(stored.value_or(QString()))
                                 .value_or(AppFontSize::defaultSize);
    return DisplaySettingState{size, size, false, std::nullopt};
}

void DisplaySettingNotifier::selectDraft(AppFontSize size) {
    DisplaySettingState next = state();
    next.draftSize = size;
    setState(std::move(next));
}

void DisplaySettingNotifier::resetDraft() {
    if (state().draftSize != state().committedSize) {
        DisplaySettingState next = state();
        next.draftSize = next.committedSize;
        setState(std::move(next));
    }
}

// Reports a rejected write and a thrown exception alike as false, after logging them, so callers
// need no try block of their own.
QCoro::Task<bool> DisplaySettingNotifier::persistSize(AppFontSize size) {
    try {
        // The local copy keeps the preferences alive across the await even if the notifier goes
        // away; no member is touched after it.
        const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
        QCoro::Task<bool> saving = prefs->saveString(QString::fromLatin1(prefKey),
                                                     app_setting_options::fontSizeName(size));
        const bool stored = co_await saving;
        if (!stored) {
            devLogAs<DisplaySettingNotifier>(
                QStringLiteral("Failed to save display setting — platform rejected the write"));
        }
        co_return stored;
    } catch (...) {
        devLogAs<DisplaySettingNotifier>(QStringLiteral("Failed to save display setting: ") +
                                         exceptionText(std::current_exception()));
        co_return false;
    }
}

QCoro::Task<bool> DisplaySettingNotifier::update() {
    // The notifier can be disposed while a save is awaited, so the token is checked after each
    // await before state() is used again.
    const LifetimeToken alive = guard();
    // Taken once, so the account and the device get the same size even if another draft is
    // selected during the save.
    const AppFontSize draft = state().draftSize;
    {
        DisplaySettingState next = state();
        next.isLoading = true;
        next.error.reset();
        setState(std::move(next));
    }
    const std::shared_ptr<SettingsRepository> repository =
        container_->read(settingsRepositoryProvider);
    QCoro::Task<Result<void>> saving = repository->updateSetting(
        QString::fromLatin1(serverKey), app_setting_options::fontSizeApiValue(draft));
    const Result<void> saved = co_await saving;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = saved.failure()) {
        DisplaySettingState next = state();
        next.isLoading = false;
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    // Reached when the account has accepted the size; after a refusal the device preference is
    // left as it was.
    QCoro::Task<bool> persisting = persistSize(draft);
    const bool stored = co_await persisting;
    if (!alive) {
        co_return false;
    }
    DisplaySettingState next = state();
    next.isLoading = false;
    if (!stored) {
        next.error = QStringLiteral("could_not_save_display_settings");
        setState(std::move(next));
        co_return false;
    }
    // Commits the size that was sent, not the current draft: if large was sent and small picked
    // meanwhile, large is committed and small stays open as a draft.
    next.committedSize = draft;
    setState(std::move(next));
    co_return true;
}

QCoro::Task<void> DisplaySettingNotifier::applyRemoteFontSize(QString value) {
    const std::optional<AppFontSize> size = app_setting_options::fontSizeFromApiValue(value);
    if (!size || *size == state().committedSize) {
        co_return;
    }
    DisplaySettingState next = state();
    // Tested before committedSize changes, as equality is what shows that no draft is open. With
    // both at the default, both move to the new size; with a different draft, the committed size
    // alone moves.
    if (next.draftSize == next.committedSize) {
        next.draftSize = *size;
    }
    next.committedSize = *size;
    setState(std::move(next));
    QCoro::Task<bool> persisting = persistSize(*size);
    co_await persisting;
}
