/*
 * Declares the repository that stands between the role and permission interface and the remote
 * data source. It keeps no state beyond its shared handle to that source, so results are not
 * cached and each call goes through to the source.
 */
#pragma once

#include "features/role_permission/domain/repositories/role_permission_repository.h"

#include <memory>

// A forward declaration is enough for a shared_ptr member; the .cpp includes the full class, which
// it needs to call it.
class RolePermissionRemoteDatasource;

// Passes the data source's results on; an exception that still escapes becomes a logged
// Failure with the exception handler's text.
class RolePermissionRepositoryImpl final : public RolePermissionRepository {
public:
    static constexpr char logName[] = "RolePermissionRepository";

    // The source must not be null, because the methods call through it without a check.
    explicit RolePermissionRepositoryImpl(std::shared_ptr<RolePermissionRemoteDatasource> source);

    QCoro::Task<Result<QList<RoleOption>>> getRoleOptions() override;
    QCoro::Task<Result<std::optional<RoleDetail>>> getCurrentRole() override;
    QCoro::Task<Result<QList<SystemRoleType>>> getSystemRoleList() override;
    QCoro::Task<Result<QList<RoleListItem>>>
    getRoleList(QString companyId, std::optional<QString> name, std::optional<QString> systemType,
                std::optional<QString> startDate, std::optional<QString> endDate) override;
    QCoro::Task<Result<RolePermissionResponse>>
    storeRole(QString companyId, QString name, QStringList permissions,
              std::optional<QString> systemType) override;
    QCoro::Task<Result<RolePermissionResponse>>
    updateRole(QString companyId, QString name, QStringList permissions, QString roleId,
               std::optional<QString> systemType) override;
    QCoro::Task<Result<RoleDetail>> getRoleDetail(std::optional<QString> companyId,
                                                  QString roleId) override;
    QCoro::Task<Result<QList<PermissionGroup>>> getPermissionGroups() override;

private:
    // Shared ownership keeps the source alive at least as long as this repository.
    std::shared_ptr<RolePermissionRemoteDatasource> source_;
};
