/*
 * Supplies the role data source and loads the system role list through it, turning a Failure from
 * the source into an exception, which is how the load reports its error.
 */
#include "features/role/presentation/role_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "core/types/api_message_exception.h"
#include "features/role/data/datasources/role_permission_remote_datasource.h"
#include "shared/env.h"

const Provider<std::shared_ptr<RolePermissionRemoteDatasource>>
    rolePermissionRemoteDatasourceProvider(
        [](Ref&) {
            // Runs before the shared service is fetched; nothing from it is passed on.
            Env::defaultUrl();
            return std::make_shared<RolePermissionRemoteDatasource>(BaseAPIService::shared());
        },
        {.name = "rolePermissionRemoteDatasource"});

QCoro::Task<QList<SystemRoleType>> SystemRoleListNotifier::build(Ref& ref) {
    // The local shared_ptr keeps the source alive while this coroutine is suspended on the
    // request.
    const std::shared_ptr<RolePermissionRemoteDatasource> source =
        ref.watch(rolePermissionRemoteDatasourceProvider);
    QCoro::Task<Result<QList<SystemRoleType>>> request = source->getSystemRoleList();
    const Result<QList<SystemRoleType>> result = co_await request;
    if (const auto* success = result.success()) {
        const QList<SystemRoleType> roles = success->data;
        co_return roles;
    }
    // Only the message travels on; the exception stored in the Failure is not rethrown.
    throw ApiMessageException(result.failure()->message);
}

const AsyncNotifierProvider<SystemRoleListNotifier>
    systemRoleListProvider({.name = "systemRoleList", .autoDispose = true});
