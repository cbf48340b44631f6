/*
 * Answers which locales have a catalogue and loads one; resolve() turns an arbitrary locale into
 * one that load() accepts.
 */
#include "l10n/app_localizations_delegate.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"

// These codes must agree with lookupAppLocalizations and supportedLocales(), or a locale reported
// as supported could make load() throw.
bool AppLocalizationsDelegate::isSupported(const AppLocale& locale) const {
    return locale.languageCode == QLatin1String("en") || locale.languageCode == QLatin1String("my");
}

std::unique_ptr<AppLocalizations> AppLocalizationsDelegate::load(const AppLocale& locale) const {
    return lookupAppLocalizations(locale);
}

bool AppLocalizationsDelegate::shouldReload(const AppLocalizationsDelegate&) const {
    return false;
}

AppLocale AppLocalizationsDelegate::resolve(const AppLocale& requested) {
    const QList<AppLocale> supported = AppLocale::supportedLocales();
    for (const AppLocale& candidate : supported) {
        if (candidate.languageCode == requested.languageCode) {
            // Returns the supported entry, not the request: "my_MM" becomes plain "my".
            return candidate;
        }
    }
    return supported.first();
}
