#pragma once

#include "features/role_permission/presentation/providers/role_management_state.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class RolePermissionRepository;

// Updating a role. A call while one is in flight does nothing. Kept for the session.
class RoleUpdateNotifier : public Notifier<RoleManagementState> {
public:
    QCoro::Task<void> updateRole(QString companyId, QString name, QStringList permissions,
                                 QString roleId, std::optional<QString> systemType);

protected:
    RoleManagementState build(Ref& ref) override;

private:
    std::shared_ptr<RolePermissionRepository> repository_;
};

extern const NotifierProvider<RoleUpdateNotifier> roleUpdateProvider;
