#include "features/deposit/presentation/providers/deposit_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/deposit/data/datasources/deposit_remote_datasource.h"
#include "features/deposit/data/repositories/deposit_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<DepositRemoteDatasource>> depositRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<DepositRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "depositRemoteDatasource"});

const Provider<std::shared_ptr<DepositRepository>> depositRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<DepositRepository> {
        return std::make_shared<DepositRepositoryImpl>(ref.watch(depositRemoteDatasourceProvider));
    },
    {.name = "depositRepository"});
