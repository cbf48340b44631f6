/*
 * Fetches the translation use case and starts the draft's state with both flags false.
 */
#include "features/conversation/presentation/report/providers/draft_translation_notifier.h"

#include "features/translate/presentation/translate_providers.h"

DraftTranslationState DraftTranslationNotifier::build(Ref& ref) {
    useCase_ = ref.watch(translateTextUseCaseProvider);
    return DraftTranslationState{};
}
