#pragma once

#include <memory>

class AppLocalizations;
class SharedPrefUtils;
struct AppLocale;

// The preference that holds the chosen language code ("en" or "my"). It is
// kept across logout and forced logout (the session clean-up's keep set).
inline constexpr char kAppLanguagePrefKey[] = "app_language";

// For code outside the screens (push handling): the supported locale whose
// language code is the stored `app_language`, else English. Reads the store
// directly; the language provider is not consulted.
AppLocale storedAppLocale(const SharedPrefUtils& prefs);
// lookupAppLocalizations(storedAppLocale(prefs)).
std::unique_ptr<AppLocalizations> appLocalizationsForStoredLanguage(const SharedPrefUtils& prefs);
