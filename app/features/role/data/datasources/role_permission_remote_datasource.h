#pragma once

#include "base_repositories/api/base_api_repo.h"
#include "core/types/result.h"
#include "features/role/domain/entities/system_role_type.h"

#include <QCoroTask>
#include <QList>

// The role and permission endpoints. Every call completes with a Result and never throws.
class RolePermissionRemoteDatasource : public BaseAPIRepo {
public:
    static constexpr char logName[] = "RolePermissionRemoteDatasource";
    static constexpr char systemRoleListFailed[] = "Failed to fetch system role list";

    using BaseAPIRepo::BaseAPIRepo;

    // GET "/system-role/list": the reply's rows in the server's order. A reply other than
    // HTTP 200 fails with systemRoleListFailed; a transport or server error with the
    // handler's message.
    QCoro::Task<Result<QList<SystemRoleType>>> getSystemRoleList();
};
