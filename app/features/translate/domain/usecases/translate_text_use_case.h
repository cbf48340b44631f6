#pragma once

#include "core/types/result.h"
#include "features/translate/domain/entities/text_translation.h"

#include <QCoroTask>
#include <QString>

#include <memory>

class TranslateRepository;

// The translation of a text into a language: a blank text or code is refused before any
// request; both go out trimmed.
class TranslateTextUseCase {
public:
    static constexpr char nothingToTranslate[] = "Nothing to translate";
    static constexpr char emptyLanguageCode[] = "Language code cannot be empty";

    explicit TranslateTextUseCase(std::shared_ptr<TranslateRepository> repository);
    virtual ~TranslateTextUseCase() = default;

    virtual QCoro::Task<Result<TextTranslation>> call(QString text, QString languageCode) const;

protected:
    // For a replacement that answers by itself (pictures of screens).
    TranslateTextUseCase() = default;

private:
    std::shared_ptr<TranslateRepository> repository_;
};
