/*
 * Declares the call that fetches the language list; the repository is only forward-declared, which
 * is enough for holding a shared_ptr to it.
 */
#pragma once

#include "core/types/result.h"
#include "features/translate/domain/entities/translation_language.h"

#include <QCoroTask>
#include <QList>

#include <memory>

class TranslateRepository;

class GetTranslationLanguagesUseCase {
public:
    explicit GetTranslationLanguagesUseCase(std::shared_ptr<TranslateRepository> repository);

    QCoro::Task<Result<QList<TranslationLanguage>>> call() const;

private:
    std::shared_ptr<TranslateRepository> repository_;
};
