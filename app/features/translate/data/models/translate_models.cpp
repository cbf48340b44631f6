/*
 * Reads the translation JSON into models and turns those into domain entities. A missing or
 * mistyped field becomes an empty string instead of an error, so a caller that needs a field has
 * to test it for emptiness.
 */
#include "features/translate/data/models/translate_models.h"

namespace {

// A string trimmed; anything else (missing, null, a number) reads as "".
QString stringOrEmpty(const QJsonObject& json, const char* key) {
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isString() ? value.toString().trimmed() : QString();
}

} // namespace

TranslationLanguageModel TranslationLanguageModel::fromJson(const QJsonObject& json) {
    return {stringOrEmpty(json, "locale"), stringOrEmpty(json, "language")};
}

TranslationLanguage TranslationLanguageModel::toEntity() const {
    return {locale, language};
}

TextTranslationModel TextTranslationModel::fromJson(const QJsonObject& json) {
    // Filled by position, message first; both members are strings, so a swapped order would still
    // compile.
    return {stringOrEmpty(json, "message"), stringOrEmpty(json, "locale")};
}

TextTranslation TextTranslationModel::toEntity(const QString& requestedCode) const {
    return {locale.isEmpty() ? requestedCode : locale, message};
}
