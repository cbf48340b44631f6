/*
 * Keeps the chosen language as notifier state, read from the preferences store and written back on
 * a change. The two free functions at the end read the same key without the notifier; unlike it,
 * they accept only a supported code.
 */
#include "l10n/app_locale_notifier.h"

#include "l10n/app_language_pref.h"
#include "l10n/app_localizations.h"

#include "utils/shared_pref_utils.h"

AppLocaleNotifier::AppLocaleNotifier() : AppLocaleNotifier(SharedPrefUtils::instance()) {
}

AppLocaleNotifier::AppLocaleNotifier(std::shared_ptr<SharedPrefUtils> prefs)
    : prefs_(std::move(prefs)) {
}

AppLocaleNotifier::~AppLocaleNotifier() = default;

AppLocale AppLocaleNotifier::build(Ref&) {
    return readInitial();
}

AppLocale AppLocaleNotifier::readInitial() const {
    const std::optional<QString> stored = prefs_->getString(QLatin1String(kAppLanguagePrefKey));
    if (!stored || stored->isEmpty()) {
        return AppLocale::english();
    }
    return AppLocale{*stored, {}, {}};
}

QCoro::Task<void> AppLocaleNotifier::setLocale(AppLocale locale) {
    // Compares all three parts, though only the language code is stored: a country set here is
    // gone after the next build().
    if (locale == state()) {
        co_return;
    }
    setState(locale);
    // The notifier may go with its container while the write is on its way.
    const std::shared_ptr<SharedPrefUtils> prefs = prefs_;
    QCoro::Task<bool> writing =
        prefs->saveString(QLatin1String(kAppLanguagePrefKey), locale.languageCode);
    co_await writing;
}

AppLocale storedAppLocale(const SharedPrefUtils& prefs) {
    // A missing value becomes an empty string, which matches neither "en" nor "my" and so ends in
    // English.
    const QString stored = prefs.getString(QLatin1String(kAppLanguagePrefKey)).value_or(QString());
    const QList<AppLocale> supported = AppLocale::supportedLocales();
    for (const AppLocale& locale : supported) {
        if (locale.languageCode == stored) {
            return locale;
        }
    }
    return AppLocale::english();
}

std::unique_ptr<AppLocalizations> appLocalizationsForStoredLanguage(const SharedPrefUtils& prefs) {
    return lookupAppLocalizations(storedAppLocale(prefs));
}
