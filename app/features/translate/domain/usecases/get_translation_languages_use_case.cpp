/*
 * Asks the repository for the language list and passes its Result on unchanged, success or failure
 * alike.
 */
#include "features/translate/domain/usecases/get_translation_languages_use_case.h"

#include "features/translate/domain/repositories/translate_repository.h"

GetTranslationLanguagesUseCase::GetTranslationLanguagesUseCase(
    std::shared_ptr<TranslateRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<Result<QList<TranslationLanguage>>> GetTranslationLanguagesUseCase::call() const {
    // The repository outlives the call even when the provider is rebuilt meanwhile.
    const std::shared_ptr<TranslateRepository> repository = repository_;
    // Held in a named local, so the task object lives until the co_await on it has finished.
    QCoro::Task<Result<QList<TranslationLanguage>>> loading = repository->getLanguages();
    Result<QList<TranslationLanguage>> result = co_await loading;
    co_return result;
}
