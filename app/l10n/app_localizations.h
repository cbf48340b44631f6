#pragma once

#include <QString>

#include <memory>

class QWidget;
struct AppLocale;

// One value per label key of app_text_keys.inc, in list order.
enum class AppTextKey : int {
#define APP_TEXT(key) key,
#define APP_TEXT_WITH_NAME(key) key,
#include "l10n/app_text_keys.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME
};

// The text catalogue of one language (English or Myanmar). Screens read it at
// the point of use: AppLocalizations::of(this)->cancel(). Immutable.
class AppLocalizations {
public:
    virtual ~AppLocalizations();
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The catalogue of the nearest localisation scope above `widget` (a widget
    // outside every scope gets the application's), or null when there is none.
    static const AppLocalizations* of(const QWidget* widget);
    // As of(), with the English catalogue where no scope is set up (a control
    // built before the application's scope, or in a tool).
    static const AppLocalizations& orEnglish(const QWidget* widget);

    // "en" or "my".
    const QString& localeName() const { return localeName_; }

    const QString& text(AppTextKey key) const;

#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/app_text_keys.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

protected:
    // `texts` holds one text per AppTextKey, in key order; it outlives the catalogue.
    AppLocalizations(QString localeName, const QString* texts);

private:
    QString withName(AppTextKey key, const QString& name) const;

    QString localeName_;
    const QString* texts_;
};

// The English catalogue ("en").
class AppLocalizationsEn : public AppLocalizations {
public:
    AppLocalizationsEn();
};

// The Myanmar catalogue ("my").
class AppLocalizationsMy : public AppLocalizations {
public:
    AppLocalizationsMy();
};

// Whether the catalogue's texts are the Myanmar ones; code that builds texts in
// place branches on this.
bool isMyanmar(const AppLocalizations& catalogue);

// A new catalogue for the locale's language code: "en" or "my". Any other code
// is a fault of the caller and throws std::invalid_argument.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale);
