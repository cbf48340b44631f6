/*
 * Wires the member usage data from the API service through data source and repository to two
 * notifiers, one for a member's details and one for the daily consumption. Each notifier asks the
 * repository for its own member id and waits. A Result that holds a failure is turned into a
 * thrown exception, so the provider ends in an error instead of a value.
 */
#include "features/token_management/presentation/providers/token_usage_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/token_management/data/datasources/token_usage_remote_datasource.h"
#include "features/token_management/data/repositories/token_usage_repository_impl.h"
#include "features/token_management/domain/repositories/token_usage_repository.h"
#include "framework/state/ref.h"
#include "shared/env.h"

const Provider<std::shared_ptr<TokenUsageRemoteDatasource>> tokenUsageRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<TokenUsageRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "tokenUsageRemoteDatasource"});

const Provider<std::shared_ptr<TokenUsageRepository>> tokenUsageRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TokenUsageRepository> {
        return std::make_shared<TokenUsageRepositoryImpl>(
            ref.watch(tokenUsageRemoteDatasourceProvider));
    },
    {.name = "tokenUsageRepository"});

namespace {

// Bridges two ways of reporting failure: repositories return a Result, while an async notifier
// reports by throwing. The success data is read only after the failure case has left.
template <class T> T tokenUsageLoaded(const Result<T>& result) {
    if (const Failure* failure = result.failure()) {
        throw ApiMessageException(failure->message);
    }
    return result.success()->data;
}

} // namespace

QCoro::Task<MemberTokenUsage> MemberTokenUsageNotifier::build(Ref& ref) {
    // The local shared pointer keeps the repository alive while the coroutine is suspended below.
    const std::shared_ptr<TokenUsageRepository> repository = ref.read(tokenUsageRepositoryProvider);
    QCoro::Task<Result<MemberTokenUsage>> loading = repository->getMemberDetail(id_);
    const Result<MemberTokenUsage> result = co_await loading;
    co_return tokenUsageLoaded(result);
}

QCoro::Task<QList<TokenConsumptionPoint>> MemberTokenConsumptionNotifier::build(Ref& ref) {
    const std::shared_ptr<TokenUsageRepository> repository = ref.read(tokenUsageRepositoryProvider);
    QCoro::Task<Result<QList<TokenConsumptionPoint>>> loading =
        repository->getMemberConsumption(id_);
    const Result<QList<TokenConsumptionPoint>> result = co_await loading;
    co_return tokenUsageLoaded(result);
}

// Both families are keyed by the member id, so each member has a separate state and can be
// invalidated alone.
const AsyncNotifierProviderFamily<MemberTokenUsageNotifier, QString>
    memberTokenUsageProvider({.name = "memberTokenUsage", .autoDispose = true});
const AsyncNotifierProviderFamily<MemberTokenConsumptionNotifier, QString>
    memberTokenConsumptionProvider({.name = "memberTokenConsumption", .autoDispose = true});
