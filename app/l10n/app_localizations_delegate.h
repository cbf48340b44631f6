#pragma once

#include <memory>

class AppLocalizations;
struct AppLocale;

// The application's text loader: which locales have a catalogue, and the
// catalogue of a locale (built at once; nothing to wait for).
class AppLocalizationsDelegate {
public:
    // True exactly for the language codes "en" and "my" (other parts ignored).
    bool isSupported(const AppLocale& locale) const;
    // lookupAppLocalizations(locale); only for supported locales.
    std::unique_ptr<AppLocalizations> load(const AppLocale& locale) const;
    // Catalogues never depend on the loader instance.
    bool shouldReload(const AppLocalizationsDelegate& previous) const;

    // The supported locale that stands for `requested`: the first with the same
    // language code, else the first supported locale (English).
    static AppLocale resolve(const AppLocale& requested);
};
