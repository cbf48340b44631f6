#pragma once

#include "features/translate/domain/entities/text_translation.h"
#include "features/translate/domain/entities/translation_language.h"

#include <QJsonObject>
#include <QString>

// One row of the translatable languages: "locale" and "language".
struct TranslationLanguageModel {
    QString locale;
    QString language;

    static TranslationLanguageModel fromJson(const QJsonObject& json);
    TranslationLanguage toEntity() const;
};

// A translate reply: "message" (the translated text) and "locale".
struct TextTranslationModel {
    QString message;
    QString locale;

    static TextTranslationModel fromJson(const QJsonObject& json);
    // The reply's locale when it has one, else the code that was asked for.
    TextTranslation toEntity(const QString& requestedCode) const;
};
