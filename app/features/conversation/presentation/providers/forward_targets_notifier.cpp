/*
 * Loads the forward targets through the use case and turns its Result into what an async notifier
 * reports: a value, or an exception for a failure.
 */
#include "features/conversation/presentation/providers/forward_targets_notifier.h"

#include "core/types/api_message_exception.h"
#include "features/conversation/domain/usecases/get_forward_targets_use_case.h"
#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/state/provider_container.h"

QCoro::Task<QList<ForwardTarget>> ForwardTargetsNotifier::build(Ref& ref) {
    // Watched before the first suspension, and held as a shared pointer so the use case outlives
    // the wait.
    const std::shared_ptr<GetForwardTargetsUseCase> useCase =
        ref.watch(getForwardTargetsUseCaseProvider);
    QCoro::Task<Result<QList<ForwardTarget>>> loading = useCase->call();
    const Result<QList<ForwardTarget>> result = co_await loading;
    if (const auto* success = result.success()) {
        const QList<ForwardTarget> targets = success->data;
        co_return targets;
    }
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<ForwardTargetsNotifier>
    forwardTargetsProvider({.name = "forwardTargets", .autoDispose = true});
