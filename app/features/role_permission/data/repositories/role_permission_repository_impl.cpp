/*
 * Forwards each role and permission call to the data source and puts one guard around it. A method
 * starts the data source's task, hands it to the guard and awaits the outcome. A Result, whether
 * Success or Failure, comes back unchanged, while an exception is logged and turned into a
 * Failure, so callers have a single way to handle errors.
 */
#include "features/role_permission/data/repositories/role_permission_repository_impl.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"

namespace {

// Runs one data source call; what it throws is logged under `operation` and becomes a Failure.
template <class T>
QCoro::Task<Result<T>> guardedRoleCall(QCoro::Task<Result<T>> call, const char* operation) {
    // The task is a by-value parameter, so it lives in this coroutine's frame until the await
    // ends. An exception thrown inside the task is stored there and rethrown by co_await, which is
    // why the await must stay inside the try. The operation text is copied only as a pointer, so
    // pass a string literal.
    try {
        const Result<T> result = co_await call;
        co_return result;
    } catch (...) {
        // Taken once inside the handler, so the log line, the message and the Failure all refer to
        // the same exception.
        const std::exception_ptr error = std::current_exception();
        devLogAs<RolePermissionRepositoryImpl>(
            QStringLiteral("%1: %2").arg(QLatin1String(operation), exceptionText(error)));
        // Carries the readable message and the original exception, so a caller can still look at
        // the cause.
        co_return Failure{ExceptionHandler::handleException(error), error};
    }
}

} // namespace

RolePermissionRepositoryImpl::RolePermissionRepositoryImpl(
    std::shared_ptr<RolePermissionRemoteDatasource> source)
    : source_(std::move(source)) {
}

QCoro::Task<Result<QList<RoleOption>>> RolePermissionRepositoryImpl::getRoleOptions() {
    // A QCoro task starts running when it is created, so the request may already be under way
    // before the guard awaits it.
    QCoro::Task<Result<QList<RoleOption>>> call =
        guardedRoleCall(source_->getRoleOptions(), "Failed to get role options");
    co_return co_await call;
}

QCoro::Task<Result<std::optional<RoleDetail>>> RolePermissionRepositoryImpl::getCurrentRole() {
    // A Success holding nullopt, meaning no role, passes the guard like other results and is not
    // treated as an error.
    QCoro::Task<Result<std::optional<RoleDetail>>> call =
        guardedRoleCall(source_->getCurrentRole(), "Failed to get current role");
    co_return co_await call;
}

QCoro::Task<Result<QList<SystemRoleType>>> RolePermissionRepositoryImpl::getSystemRoleList() {
    QCoro::Task<Result<QList<SystemRoleType>>> call =
        guardedRoleCall(source_->getSystemRoleList(), "Failed to get system role list");
    co_return co_await call;
}

QCoro::Task<Result<QList<RoleListItem>>> RolePermissionRepositoryImpl::getRoleList(
    QString companyId, std::optional<QString> name, std::optional<QString> systemType,
    std::optional<QString> startDate, std::optional<QString> endDate) {
    // The filters are moved on as given; dropping the absent and empty ones is left to the data
    // source.
    QCoro::Task<Result<QList<RoleListItem>>> call = guardedRoleCall(
        source_->getRoleList(std::move(companyId), std::move(name), std::move(systemType),
                             std::move(startDate), std::move(endDate)),
        "Failed to get role list");
    co_return co_await call;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRepositoryImpl::storeRole(QString companyId, QString name, QStringList permissions,
                                        std::optional<QString> systemType) {
    QCoro::Task<Result<RolePermissionResponse>> call =
        guardedRoleCall(source_->storeRole(std::move(companyId), std::move(name),
                                           std::move(permissions), std::move(systemType)),
                        "Failed to store role");
    co_return co_await call;
}

QCoro::Task<Result<RolePermissionResponse>>
RolePermissionRepositoryImpl::updateRole(QString companyId, QString name, QStringList permissions,
                                         QString roleId, std::optional<QString> systemType) {
    // The order of the arguments matters: companyId, name and roleId are all QString, so swapping
    // two of them would still compile.
    QCoro::Task<Result<RolePermissionResponse>> call = guardedRoleCall(
        source_->updateRole(std::move(companyId), std::move(name), std::move(permissions),
                            std::move(roleId), std::move(systemType)),
        "Failed to update role");
    co_return co_await call;
}

QCoro::Task<Result<RoleDetail>>
RolePermissionRepositoryImpl::getRoleDetail(std::optional<QString> companyId, QString roleId) {
    // An absent companyId stays absent, and the data source then sends no company_id.
    QCoro::Task<Result<RoleDetail>> call =
        guardedRoleCall(source_->getRoleDetail(std::move(companyId), std::move(roleId)),
                        "Failed to get role detail");
    co_return co_await call;
}

QCoro::Task<Result<QList<PermissionGroup>>> RolePermissionRepositoryImpl::getPermissionGroups() {
    QCoro::Task<Result<QList<PermissionGroup>>> call =
        guardedRoleCall(source_->getPermissionGroups(), "Failed to get permission groups");
    co_return co_await call;
}
