/*
 * Connects the AI client to the provider framework: one provider builds the client, and the
 * notifier awaits its options call and unwraps the Result into a list or an exception.
 */
#include "features/ai/presentation/ai_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/ai/data/datasources/ai_api_service.h"
#include "shared/env.h"

const Provider<std::shared_ptr<AiApiService>> aiApiServiceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<AiApiService>(BaseAPIService::shared());
    },
    {.name = "aiApiService"});

QCoro::Task<QList<AiBehaviorOption>> AiBehaviorOptionsNotifier::build(Ref& ref) {
    // The local shared_ptr keeps the client alive while the request is suspended.
    const std::shared_ptr<AiApiService> service = ref.watch(aiApiServiceProvider);
    QCoro::Task<Result<QList<AiBehaviorOption>>> request = service->getAiBehaviorOptions();
    const Result<QList<AiBehaviorOption>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<AiBehaviorOption> options = success->data;
        co_return options;
    }
    // A Result holds either a Success or a Failure, so failure() is not null here.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<AiBehaviorOptionsNotifier>
    aiBehaviorOptionsProvider({.name = "aiBehaviorOptions", .autoDispose = true});
