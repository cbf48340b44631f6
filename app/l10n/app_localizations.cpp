#include "l10n/app_localizations.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/app_text_tables.h"

#include <stdexcept>

namespace {

using TextArray = std::array<QString, kAppTextKeyCount>;

TextArray toQStrings(const AppTextsByKey& utf8) {
    TextArray texts;
    for (std::size_t i = 0; i < kAppTextKeyCount; ++i) {
        texts[i] = QString::fromUtf8(utf8[i]);
    }
    return texts;
}

// Converted once per language; catalogues share them.
const QString* englishTexts() {
    static const TextArray texts = toQStrings(appTextsEn());
    return texts.data();
}

const QString* myanmarTexts() {
    static const TextArray texts = toQStrings(appTextsMy());
    return texts.data();
}

} // namespace

AppLocalizations::AppLocalizations(QString localeName, const QString* texts)
    : localeName_(std::move(localeName)), texts_(texts) {
}

AppLocalizations::~AppLocalizations() = default;

const AppLocalizations* AppLocalizations::of(const QWidget* widget) {
    const AppLocalizationsScope* scope = AppLocalizationsScope::nearest(widget);
    return scope ? &scope->localizations() : nullptr;
}

const AppLocalizations& AppLocalizations::orEnglish(const QWidget* widget) {
    if (const AppLocalizations* scoped = of(widget)) {
        return *scoped;
    }
    static const AppLocalizationsEn english;
    return english;
}

const QString& AppLocalizations::text(AppTextKey key) const {
    return texts_[static_cast<std::size_t>(key)];
}

QString AppLocalizations::withName(AppTextKey key, const QString& name) const {
    // One pass over the template: a name that itself holds "{name}" stays as it is.
    QString result = text(key);
    const qsizetype at = result.indexOf(QLatin1String("{name}"));
    if (at >= 0) {
        result.replace(at, 6, name);
    }
    return result;
}

#define APP_TEXT(key)                                                                              \
    const QString& AppLocalizations::key() const {                                                 \
        return text(AppTextKey::key);                                                              \
    }
#define APP_TEXT_WITH_NAME(key)                                                                    \
    QString AppLocalizations::key(const QString& name) const {                                     \
        return withName(AppTextKey::key, name);                                                    \
    }
#include "l10n/app_text_keys.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

AppLocalizationsEn::AppLocalizationsEn() : AppLocalizations(QStringLiteral("en"), englishTexts()) {
}

AppLocalizationsMy::AppLocalizationsMy() : AppLocalizations(QStringLiteral("my"), myanmarTexts()) {
}

bool isMyanmar(const AppLocalizations& catalogue) {
    return dynamic_cast<const AppLocalizationsMy*>(&catalogue) != nullptr;
}

std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("en")) {
        return std::make_unique<AppLocalizationsEn>();
    }
    if (locale.languageCode == QLatin1String("my")) {
        return std::make_unique<AppLocalizationsMy>();
    }
    throw std::invalid_argument(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                       "This is likely an issue with the localizations generation tool: "
                       "it produced no catalogue for this locale.")
            .arg(locale.toString())
            .toStdString());
}
