#pragma once

#include <QString>

#include <optional>

// The theme the user chose: its preference and wire value is the value's name.
enum class AppInterfaceTheme { light, dark, system };

// The four text sizes. The preference holds the value's name; the wire values differ for
// `defaultSize` ("default") and `extraLarge` ("xl").
enum class AppFontSize { small, defaultSize, large, extraLarge };

// The interface languages: `international` is English.
enum class AppLanguageOption { international, myanmar };

namespace app_setting_options {

QString themeName(AppInterfaceTheme theme);
// By name ("light", "dark", "system"); anything else gives none.
std::optional<AppInterfaceTheme> themeFromName(const QString& name);

QString fontSizeName(AppFontSize size);
QString fontSizeApiValue(AppFontSize size);
// By enum name only ("extraLarge"); the wire values "xl" and "default" are not names.
std::optional<AppFontSize> fontSizeFromName(const QString& name);
// By wire value ("small", "default", "large", "xl").
std::optional<AppFontSize> fontSizeFromApiValue(const QString& value);
// 0.9, 1.0, 1.15, 1.3.
double textScaleFactor(AppFontSize size);

// "en" or "my".
QString languageApiValue(AppLanguageOption option);
// `myanmar` for a language code "my" (any country), else `international`.
AppLanguageOption languageFromLocaleCode(const QString& languageCode);
// "en" and "my"; anything else gives none.
std::optional<AppLanguageOption> languageFromApiValue(const QString& value);

} // namespace app_setting_options
