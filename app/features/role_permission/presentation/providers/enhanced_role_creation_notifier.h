#pragma once

#include "features/role_permission/presentation/providers/role_management_state.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class RolePermissionRepository;

// Creating a role from the form. Kept for the session.
class EnhancedRoleCreationNotifier : public Notifier<RoleManagementState> {
public:
    static constexpr char catalogueNotLoaded[] = "Permission groups not loaded";
    static constexpr char nothingSelected[] = "Please select at least one permission";

    // The outcome is only in the state. Its texts are English in every language. Both do
    // nothing while a creation runs.
    QCoro::Task<void> createRoleFromForm(QHash<QString, bool> selections, QString name,
                                         std::optional<QString> systemType);
    QCoro::Task<bool> storeRole(QString companyId, QString name, QStringList permissions,
                                std::optional<QString> systemType);
    void clearMessages();

protected:
    RoleManagementState build(Ref& ref) override;

private:
    QCoro::Task<bool> sendRole(QString companyId, QString name, QStringList permissions,
                               std::optional<QString> systemType);
    std::shared_ptr<RolePermissionRepository> repository_;
};

extern const NotifierProvider<EnhancedRoleCreationNotifier> enhancedRoleCreationProvider;
