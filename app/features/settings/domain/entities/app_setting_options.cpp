/*
 * Converts the theme, font size and language choices to and from their stored and wire texts.
 * Themes and font sizes go through one table each, read in both directions, so a new enum value
 * needs a row there. Going from enum to text always gives an answer, with a fallback; parsing is
 * exact and case-sensitive, and mostly reports unknown text as nullopt so that the caller picks
 * the default.
 */
#include "features/settings/domain/entities/app_setting_options.h"

#include <array>
#include <utility>

namespace app_setting_options {

namespace {

constexpr std::array<std::pair<AppInterfaceTheme, const char*>, 3> kThemeNames{{
    {AppInterfaceTheme::light, "light"},
    {AppInterfaceTheme::dark, "dark"},
    {AppInterfaceTheme::system, "system"},
}};

// One size with both its texts: name is for the preference, apiValue for the server. They must not
// be mixed up: extraLarge is "extraLarge" in one and "xl" in the other.
struct FontSizeRow {
    AppFontSize size;
    const char* name;
    const char* apiValue;
    double factor;
};

constexpr std::array<FontSizeRow, 4> kFontSizes{{
    {AppFontSize::small, "small", "small", 0.9},
    {AppFontSize::defaultSize, "defaultSize", "default", 1.0},
    {AppFontSize::large, "large", "large", 1.15},
    {AppFontSize::extraLarge, "extraLarge", "xl", 1.3},
}};

// The reference points into the constant table, so it stays valid for the whole run.
const FontSizeRow& fontSizeRow(AppFontSize size) {
    for (const FontSizeRow& row : kFontSizes) {
        if (row.size == size) {
            return row;
        }
    }
    // Index 1 is the defaultSize row, so reordering the table would change this fallback.
    return kFontSizes[1];
}

} // namespace

QString themeName(AppInterfaceTheme theme) {
    for (const auto& [value, name] : kThemeNames) {
        if (value == theme) {
            return QString::fromLatin1(name);
        }
    }
    return QStringLiteral("system");
}

std::optional<AppInterfaceTheme> themeFromName(const QString& name) {
    for (const auto& [value, text] : kThemeNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return std::nullopt;
}

QString fontSizeName(AppFontSize size) {
    return QString::fromLatin1(fontSizeRow(size).name);
}

QString fontSizeApiValue(AppFontSize size) {
    return QString::fromLatin1(fontSizeRow(size).apiValue);
}

std::optional<AppFontSize> fontSizeFromName(const QString& name) {
    for (const FontSizeRow& row : kFontSizes) {
        if (name == QLatin1String(row.name)) {
            return row.size;
        }
    }
    return std::nullopt;
}

std::optional<AppFontSize> fontSizeFromApiValue(const QString& value) {
    for (const FontSizeRow& row : kFontSizes) {
        if (value == QLatin1String(row.apiValue)) {
            return row.size;
        }
    }
    return std::nullopt;
}

double textScaleFactor(AppFontSize size) {
    return fontSizeRow(size).factor;
}

QString languageApiValue(AppLanguageOption option) {
    return option == AppLanguageOption::myanmar ? QStringLiteral("my") : QStringLiteral("en");
}

// Expects the bare language part of a locale: "my" matches, but "my_MM" would give international.
AppLanguageOption languageFromLocaleCode(const QString& languageCode) {
    return languageCode == QLatin1String("my") ? AppLanguageOption::myanmar
                                               : AppLanguageOption::international;
}

// Unlike languageFromLocaleCode, an unknown value such as "fr" is not turned into international,
// so a caller can ignore it and keep the current language.
std::optional<AppLanguageOption> languageFromApiValue(const QString& value) {
    if (value == QLatin1String("en")) {
        return AppLanguageOption::international;
    }
    if (value == QLatin1String("my")) {
        return AppLanguageOption::myanmar;
    }
    return std::nullopt;
}

} // namespace app_setting_options
