/*
 * Builds the task repository in two steps, a datasource private to this file and the repository
 * that watches it.
 */
#include "features/task/presentation/providers/task_repository_provider.h"

#include "base_repositories/api/base_api_service.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"
#include "features/task/domain/repositories/task_repository.h"
#include "shared/env.h"

namespace {

const Provider<std::shared_ptr<TaskRemoteDatasource>> taskDatasourceProvider(
    [](Ref&) {
        // The returned value is not used; the call runs before the datasource is made, when this
        // provider is first built.
        Env::defaultUrl();
        return std::make_shared<TaskRemoteDatasource>(BaseAPIService::shared());
    },
    {.name = "taskDatasource"});

} // namespace

const Provider<std::shared_ptr<TaskRepository>> taskRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<TaskRepository> {
        return std::make_shared<TaskRepositoryImpl>(ref.watch(taskDatasourceProvider));
    },
    {.name = "taskRepository"});
