#pragma once

#include "features/role/domain/entities/system_role_type.h"
#include "framework/state/async_notifier.h"
#include "framework/state/async_notifier_provider.h"
#include "framework/state/provider.h"

#include <QList>

#include <memory>

class RolePermissionRemoteDatasource;

// Needs the DEFAULT_URL build setting.
extern const Provider<std::shared_ptr<RolePermissionRemoteDatasource>>
    rolePermissionRemoteDatasourceProvider;

// The company's system role types (GET "/system-role/list"), loaded while something
// watches them. A failed load fails with an ApiMessageException carrying the message.
class SystemRoleListNotifier : public AsyncNotifier<QList<SystemRoleType>> {
protected:
    QCoro::Task<QList<SystemRoleType>> build(Ref& ref) override;
};

extern const AsyncNotifierProvider<SystemRoleListNotifier> systemRoleListProvider;
