/*
 * Drives a language choice from selection to the interface switch. build() derives the selected
 * and the initial language from the current locale, and select() changes the first of them.
 * update() asks the account to store the choice and switches the locale after it agrees, so a
 * refusal leaves the interface language unchanged.
 */
#include "features/settings/presentation/providers/language_notifier.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/settings/domain/settings_repository.h"
#include "features/settings/presentation/settings_providers.h"
#include "l10n/app_locale_notifier.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

LanguageState LanguageNotifier::build(Ref& ref) {
    container_ = &ref.container();
    repository_ = ref.watch(settingsRepositoryProvider);
    const AppLanguageOption current = app_setting_options::languageFromLocaleCode(
        ref.read(appLocaleProvider).state().languageCode);
    return LanguageState{current, current, false, std::nullopt};
}

// Choosing the card that is already selected sets no state; an earlier error stays until the next
// update() clears it.
void LanguageNotifier::select(AppLanguageOption option) {
    if (state().selected == option) {
        return;
    }
    LanguageState next = state();
    next.selected = option;
    setState(std::move(next));
}

QCoro::Task<bool> LanguageNotifier::update() {
    // The sheet may close during either await; the token then stops the code before it touches the
    // disposed state.
    const LifetimeToken alive = guard();
    const AppLanguageOption selected = state().selected;
    {
        LanguageState next = state();
        next.isLoading = true;
        next.error.reset();
        setState(std::move(next));
    }
    // A local owner keeps the repository alive until the request ends, even if this notifier is
    // gone by then.
    const std::shared_ptr<SettingsRepository> repository = repository_;
    QCoro::Task<Result<void>> saving = repository->updateSetting(
        QString::fromLatin1(serverKey), app_setting_options::languageApiValue(selected));
    const Result<void> saved = co_await saving;
    if (!alive) {
        co_return false;
    }
    if (const Failure* failure = saved.failure()) {
        LanguageState next = state();
        next.isLoading = false;
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    // The account already has the new language here. A throw from the locale switch is logged and
    // becomes an error in the state, with initial left unchanged.
    bool switched = true;
    try {
        QCoro::Task<void> switching =
            container_->read(appLocaleProvider)
                .setLocale(selected == AppLanguageOption::myanmar ? AppLocale::myanmar()
                                                                  : AppLocale::english());
        co_await switching;
    } catch (...) {
        devLogAs<LanguageNotifier>(QStringLiteral("Failed to apply language selection: ") +
                                   exceptionText(std::current_exception()));
        switched = false;
    }
    if (!alive) {
        co_return false;
    }
    LanguageState next = state();
    next.isLoading = false;
    if (!switched) {
        next.error = QStringLiteral("could_not_save_language");
        setState(std::move(next));
        co_return false;
    }
    // Uses the value captured at the start, which is the one saved, even if selected has changed
    // since.
    next.initial = selected;
    setState(std::move(next));
    co_return true;
}
