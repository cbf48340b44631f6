#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class RolePermissionRepository;

// The state of one kind of role write.
struct RoleManagementState {
    bool isLoading = false;
    std::optional<QString> error;
    // The server's message of the last successful write ("" when it sent none).
    std::optional<QString> successMessage;
    // The write could not start: there is no current company.
    bool needsCompany = false;

    // Omitted texts keep their value, so a copy never clears one; a new state does.
    RoleManagementState copyWith(bool loading, std::optional<QString> errorText = std::nullopt,
                                 std::optional<QString> success = std::nullopt,
                                 std::optional<bool> company = std::nullopt) const;

    bool operator==(const RoleManagementState& other) const = default;
};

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

extern const NotifierProvider<EnhancedRoleCreationNotifier> enhancedRoleCreationProvider;
extern const NotifierProvider<RoleUpdateNotifier> roleUpdateProvider;
