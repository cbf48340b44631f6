#pragma once

#include "features/role_permission/domain/entities/role_option.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QList>

// The company's roles for pickers; read again when the current company's id changes.
class RoleOptionsNotifier : public AsyncNotifier<QList<RoleOption>> {
protected:
    QCoro::Task<QList<RoleOption>> build(Ref& ref) override;
};
