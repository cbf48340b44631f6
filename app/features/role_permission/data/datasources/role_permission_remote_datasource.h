#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/role_permission/data/models/role_permission_requests.h"
#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/role_list_item.h"
#include "features/role_permission/domain/entities/role_option.h"
#include "features/role_permission/domain/entities/system_role_type.h"

#include <QCoroTask>
#include <QList>

#include <optional>

// The role and permission endpoints. Every call completes with a Result and never throws:
// a 2xx status other than the accepted ones fails with the call's own text, a transport,
// server or parse error with the exception handler's text.
class RolePermissionRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "RolePermissionRemoteDatasource";
    static constexpr char roleOptionsFailed[] = "Failed to fetch role options";
    static constexpr char currentRoleFailed[] = "Failed to fetch current role";
    static constexpr char systemRoleListFailed[] = "Failed to fetch system role list";
    static constexpr char roleListFailed[] = "Failed to fetch role list";
    static constexpr char storeRoleFailed[] = "Failed to store role";
    static constexpr char updateRoleFailed[] = "Failed to update role";
    static constexpr char roleDetailFailed[] = "Failed to fetch role detail";
    static constexpr char permissionGroupsFailed[] = "Failed to fetch permission groups";

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/role/options": rows that are not objects are skipped.
    QCoro::Task<Result<QList<RoleOption>>> getRoleOptions();
    // GET "/role/current": "data" that is not a non-empty object means no role.
    QCoro::Task<Result<std::optional<RoleDetail>>> getCurrentRole();
    // GET "/system-role/list" in the server's order.
    QCoro::Task<Result<QList<SystemRoleType>>> getSystemRoleList();
    // GET "/role/list" with company_id and each filter that is given and not empty. One
    // malformed row fails the whole list.
    QCoro::Task<Result<QList<RoleListItem>>>
    getRoleList(QString companyId, std::optional<QString> name = std::nullopt,
                std::optional<QString> systemType = std::nullopt,
                std::optional<QString> startDate = std::nullopt,
                std::optional<QString> endDate = std::nullopt);
    // POST "/role/store"; 200 or 201 with an object body succeeds.
    QCoro::Task<Result<RolePermissionResponse>> storeRole(QString companyId, QString name,
                                                          QStringList permissions,
                                                          std::optional<QString> systemType);
    // POST "/role/update/<id>"; 200 or 201 with an object body succeeds.
    QCoro::Task<Result<RolePermissionResponse>> updateRole(QString companyId, QString name,
                                                           QStringList permissions, QString roleId,
                                                           std::optional<QString> systemType);
    // GET "/role/detail/<id>", with company_id only when one is given.
    QCoro::Task<Result<RoleDetail>> getRoleDetail(std::optional<QString> companyId, QString roleId);
    // GET "/permission/list": groups that are not objects are skipped.
    QCoro::Task<Result<QList<PermissionGroup>>> getPermissionGroups();

private:
    QCoro::Task<Result<RolePermissionResponse>> write(QString path, OrderedJsonObject body,
                                                      const char* failureText, bool logExchange);
};
