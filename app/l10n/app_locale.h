#pragma once

#include <QList>
#include <QString>

// A locale as the app uses it: a language code ("en", "my"), with optional
// script and country parts that the app itself never sets. Kept as given
// (QLocale would turn an unknown code into "C").
struct AppLocale {
    QString languageCode;
    QString scriptCode;
    QString countryCode;

    bool operator==(const AppLocale&) const = default;

    static AppLocale english() { return {QStringLiteral("en"), {}, {}}; }
    static AppLocale myanmar() { return {QStringLiteral("my"), {}, {}}; }
    // English then Myanmar; English is the fallback everywhere.
    static QList<AppLocale> supportedLocales() { return {english(), myanmar()}; }

    // "en", "en_US", "zh_Hant_TW".
    QString toString() const;
};
