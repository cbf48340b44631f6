#include "features/ask/presentation/providers/ai_assistant_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/logging/dev_log.h"
#include "features/ask/data/datasources/ask_scan_type_remote_data_source.h"
#include "features/ask/data/repositories/ask_scan_type_repository_impl.h"
#include "features/ask/domain/usecases/get_ask_scan_types_use_case.h"
#include "shared/env.h"

namespace ask {

const Provider<std::shared_ptr<AskScanTypeRemoteDataSource>> askScanTypeRemoteDataSourceProvider(
    [](Ref&) -> std::shared_ptr<AskScanTypeRemoteDataSource> {
        Env::defaultUrl();
        return std::make_shared<AskScanTypeRemoteDataSourceImpl>(BaseAPIService::shared());
    },
    {.name = "askScanTypeRemoteDataSource"});

const Provider<std::shared_ptr<AskScanTypeRepository>> askScanTypeRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<AskScanTypeRepository> {
        return std::make_shared<AskScanTypeRepositoryImpl>(
            ref.watch(askScanTypeRemoteDataSourceProvider));
    },
    {.name = "askScanTypeRepository"});

const Provider<std::shared_ptr<GetAskScanTypesUseCase>> getAskScanTypesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<GetAskScanTypesUseCase>(ref.watch(askScanTypeRepositoryProvider));
    },
    {.name = "getAskScanTypesUseCase"});

QCoro::Task<QList<AskScanType>> AskScanTypesNotifier::build(Ref& ref) {
    const std::shared_ptr<GetAskScanTypesUseCase> useCase =
        ref.watch(getAskScanTypesUseCaseProvider);
    QCoro::Task<Result<QList<AskScanType>>> request = useCase->call();
    const Result<QList<AskScanType>> result = co_await request;
    if (const auto* failure = result.failure()) {
        devLog(QStringLiteral("Failed to fetch ask scan types: ") + failure->message,
               QString::fromLatin1(logName));
        co_return QList<AskScanType>();
    }
    const QList<AskScanType> types = result.success()->data;
    co_return types;
}

const AsyncNotifierProvider<AskScanTypesNotifier> askScanTypesProvider({.name = "askScanTypes",
                                                                        .autoDispose = true});

} // namespace ask
