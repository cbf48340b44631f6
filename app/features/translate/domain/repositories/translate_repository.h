#pragma once

#include "core/types/result.h"
#include "features/translate/domain/entities/text_translation.h"
#include "features/translate/domain/entities/translation_language.h"

#include <QCoroTask>
#include <QList>
#include <QString>

// The languages the backend translates into, and the translation of one text. Never throws.
class TranslateRepository {
public:
    virtual ~TranslateRepository() = default;

    virtual QCoro::Task<Result<QList<TranslationLanguage>>> getLanguages() = 0;
    virtual QCoro::Task<Result<TextTranslation>> translateText(QString languageCode,
                                                               QString text) = 0;
};
