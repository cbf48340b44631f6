/*
 * Saves one keyword, new or changed, and reports progress and failure through its state. submit()
 * marks the form busy, awaits the repository, then awaits a refresh of the list if one exists, and
 * only then ends the busy state.
 */
#include "features/ai_mention/presentation/providers/ai_mention_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/ai_mention/domain/repositories/ai_mention_repository.h"
#include "features/ai_mention/presentation/providers/ai_mention_list_notifier.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

AiMentionFormState AiMentionFormNotifier::build(Ref&) {
    return AiMentionFormState{};
}

QCoro::Task<bool> AiMentionFormNotifier::submit(QStringList relativeWords,
                                                std::optional<QString> keywordId, QString name) {
    // Taken before the first wait: after each co_await the notifier may be gone, and its state and
    // ref may be touched only while the token holds.
    const LifetimeToken alive = guard();
    setState(AiMentionFormState{.isSubmitting = true, .error = std::nullopt});
    const std::shared_ptr<AiMentionRepository> repository = ref().read(aiMentionRepositoryProvider);
    QCoro::Task<Result<AiMention>> saving =
        keywordId ? repository->updateKeyword(*keywordId, name, relativeWords)
                  : repository->createKeyword(name, relativeWords);
    const Result<AiMention> saved = co_await saving;
    if (!alive) {
        // The sheet closed: no list refresh, no toast.
        co_return saved.isSuccess();
    }
    if (saved.isFailure()) {
        setState(AiMentionFormState{.isSubmitting = false, .error = saved.error()});
        co_return false;
    }
    devLogAs<AiMentionFormNotifier>(keywordId
                                        ? QStringLiteral("Keyword updated via form: ") + *keywordId
                                        : QStringLiteral("Keyword created via form"));
    // The list is refreshed only where it already exists. The outcome does not change the answer:
    // a failed refresh lands in the list's own error, and the save still counts as done.
    if (ref().container().exists(aiMentionListProvider)) {
        QCoro::Task<void> refreshing = ref().container().read(aiMentionListProvider).refresh();
        co_await refreshing;
    }
    // The sheet can also close during the refresh, so the token is asked again.
    if (alive) {
        setState(AiMentionFormState{.isSubmitting = false, .error = std::nullopt});
    }
    co_return true;
}

void AiMentionFormNotifier::clearError() {
    if (state().error) {
        setState(AiMentionFormState{.isSubmitting = state().isSubmitting, .error = std::nullopt});
    }
}

const NotifierProvider<AiMentionFormNotifier> aiMentionFormProvider({.name = "aiMentionForm",
                                                                     .autoDispose = true});
