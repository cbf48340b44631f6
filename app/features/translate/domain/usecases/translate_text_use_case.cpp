/*
 * Checks and trims a translation request, then returns the repository's Result unchanged.
 */
#include "features/translate/domain/usecases/translate_text_use_case.h"

#include "features/translate/domain/repositories/translate_repository.h"

TranslateTextUseCase::TranslateTextUseCase(std::shared_ptr<TranslateRepository> repository)
    : repository_(std::move(repository)) {
}

QCoro::Task<Result<TextTranslation>> TranslateTextUseCase::call(QString text,
                                                                QString languageCode) const {
    const QString trimmedText = text.trimmed();
    // The text is checked before the code, so a call with both blank reports nothingToTranslate.
    if (trimmedText.isEmpty()) {
        co_return Failure{QString::fromLatin1(nothingToTranslate)};
    }
    const QString trimmedCode = languageCode.trimmed();
    if (trimmedCode.isEmpty()) {
        co_return Failure{QString::fromLatin1(emptyLanguageCode)};
    }
    // This copy keeps the repository alive across the co_await, even if the use case is destroyed
    // meanwhile.
    const std::shared_ptr<TranslateRepository> repository = repository_;
    // The repository takes the code first, the reverse of this call; both are QString, so a swap
    // would still compile.
    QCoro::Task<Result<TextTranslation>> translating =
        repository->translateText(trimmedCode, trimmedText);
    Result<TextTranslation> result = co_await translating;
    co_return result;
}
