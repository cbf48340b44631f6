#pragma once

#include "features/role_permission/domain/entities/system_role_type.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The server's system role types (GET "/system-role/list").
class SystemRoleListNotifier : public AsyncNotifier<QList<SystemRoleType>> {
protected:
    QCoro::Task<QList<SystemRoleType>> build(Ref& ref) override;
};
