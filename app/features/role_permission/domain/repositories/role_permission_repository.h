#pragma once

#include "core/types/result.h"
#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/role_list_item.h"
#include "features/role_permission/domain/entities/role_option.h"
#include "features/role_permission/domain/entities/system_role_type.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>

#include <optional>

struct RolePermissionResponse;

// The role and permission calls the providers and the role form make. Every call completes
// with a Result (a Failure carries a user-facing text) and never throws.
class RolePermissionRepository {
public:
    virtual ~RolePermissionRepository() = default;

    virtual QCoro::Task<Result<QList<RoleOption>>> getRoleOptions() = 0;
    // No role is a normal answer: a user without a company-scoped role.
    virtual QCoro::Task<Result<std::optional<RoleDetail>>> getCurrentRole() = 0;
    virtual QCoro::Task<Result<QList<SystemRoleType>>> getSystemRoleList() = 0;
    virtual QCoro::Task<Result<QList<RoleListItem>>>
    getRoleList(QString companyId, std::optional<QString> name = std::nullopt,
                std::optional<QString> systemType = std::nullopt,
                std::optional<QString> startDate = std::nullopt,
                std::optional<QString> endDate = std::nullopt) = 0;
    virtual QCoro::Task<Result<RolePermissionResponse>>
    storeRole(QString companyId, QString name, QStringList permissions,
              std::optional<QString> systemType) = 0;
    virtual QCoro::Task<Result<RolePermissionResponse>>
    updateRole(QString companyId, QString name, QStringList permissions, QString roleId,
               std::optional<QString> systemType) = 0;
    virtual QCoro::Task<Result<RoleDetail>> getRoleDetail(std::optional<QString> companyId,
                                                          QString roleId) = 0;
    virtual QCoro::Task<Result<QList<PermissionGroup>>> getPermissionGroups() = 0;
};
