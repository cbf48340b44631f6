#pragma once

#include "features/role_permission/domain/entities/permission_group.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The permission catalogue of the role form.
class PermissionGroupsNotifier : public AsyncNotifier<QList<PermissionGroup>> {
protected:
    QCoro::Task<QList<PermissionGroup>> build(Ref& ref) override;
};
