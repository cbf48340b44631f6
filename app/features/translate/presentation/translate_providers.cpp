#include "features/translate/presentation/translate_providers.h"

#include "features/translate/domain/translate_text_use_case.h"

const Provider<std::shared_ptr<TranslateTextUseCase>>
    translateTextUseCaseProvider([](Ref&) { return std::make_shared<TranslateTextUseCase>(); },
                                 {.name = "translateTextUseCase"});
