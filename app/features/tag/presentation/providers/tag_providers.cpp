#include "features/tag/presentation/providers/tag_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/tag/data/datasources/tag_remote_datasource.h"
#include "features/tag/data/repositories/tag_repository_impl.h"
#include "shared/env.h"

const Provider<std::shared_ptr<TagRemoteDatasource>> tagRemoteDatasourceProvider(
    [](Ref&) {
        Env::defaultUrl();
        return std::make_shared<TagRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "tagRemoteDatasource"});

const Provider<std::shared_ptr<TagRepository>> tagRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TagRepository> {
        return std::make_shared<TagRepositoryImpl>(ref.watch(tagRemoteDatasourceProvider));
    },
    {.name = "tagRepository"});
