/*
 * Passes each department call on to the remote datasource and returns its Result unchanged,
 * failures included. No caching, retrying or checking happens here. Parameters are taken by value
 * because a coroutine keeps them in its own frame, where they outlast the caller's arguments.
 */
#include "features/organization_chart/data/repositories/organization_repository_impl.h"

#include "features/organization_chart/data/datasources/organization_remote_datasource.h"

// The source is shared, so other owners may use it too. It must not be null, as the calls use it
// without a check.
OrganizationRepositoryImpl::OrganizationRepositoryImpl(
    std::shared_ptr<OrganizationRemoteDatasource> source)
    : source_(std::move(source)) {
}

QCoro::Task<Result<QList<Department>>> OrganizationRepositoryImpl::getActiveDepartments() {
    // The task is kept in a local so that it lives until the await completes.
    QCoro::Task<Result<QList<Department>>> call = source_->getActiveDepartments();
    co_return co_await call;
}

QCoro::Task<Result<QList<Department>>> OrganizationRepositoryImpl::getDepartments() {
    QCoro::Task<Result<QList<Department>>> call = source_->getDepartments();
    co_return co_await call;
}

QCoro::Task<Result<Department>>
OrganizationRepositoryImpl::updateDepartment(std::optional<QString> colorCode, QString departmentId,
                                             bool membersShareReports, QString name,
                                             QStringList staffIds) {
    // The arguments are moved on because this coroutine does not use them again.
    QCoro::Task<Result<Department>> call =
        source_->updateDepartment(std::move(colorCode), std::move(departmentId),
                                  membersShareReports, std::move(name), std::move(staffIds));
    co_return co_await call;
}

QCoro::Task<Result<Department>> OrganizationRepositoryImpl::createDepartment(
    std::optional<QString> colorCode, bool membersShareReports, QString name,
    std::optional<QString> parentId, QStringList staffIds) {
    // The parent passes through as an optional; the datasource decides whether to send it.
    QCoro::Task<Result<Department>> call =
        source_->createDepartment(std::move(colorCode), membersShareReports, std::move(name),
                                  std::move(parentId), std::move(staffIds));
    co_return co_await call;
}

QCoro::Task<Result<Department>>
OrganizationRepositoryImpl::getDepartmentDetail(QString departmentId) {
    QCoro::Task<Result<Department>> call = source_->getDepartmentDetail(std::move(departmentId));
    co_return co_await call;
}

QCoro::Task<Result<void>> OrganizationRepositoryImpl::deleteDepartment(QString departmentId) {
    // The Result carries no value, only success or failure.
    QCoro::Task<Result<void>> call = source_->deleteDepartment(std::move(departmentId));
    co_return co_await call;
}
