#pragma once

#include "features/role_permission/domain/entities/permission_group.h"
#include "features/role_permission/domain/entities/role_detail.h"
#include "features/role_permission/domain/entities/system_role_type.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the role form has ticked: permission id → ticked (a missing id is unticked), the chosen
// system type, and whether the form was filled from an existing role.
struct RoleFormState {
    std::optional<SystemRoleType> selectedSystemType;
    QHash<QString, bool> selectedPermissions;
    bool isEditInitialized = false;

    // The type becomes none with `clearSystemType`, else `systemType` when given, else stays;
    // isEditInitialized is kept.
    RoleFormState copyWith(QHash<QString, bool> permissions,
                           std::optional<SystemRoleType> systemType = std::nullopt,
                           bool clearSystemType = false) const;

    bool isTicked(const QString& permissionId) const {
        return selectedPermissions.value(permissionId, false);
    }

    bool operator==(const RoleFormState& other) const {
        return selectedSystemType == other.selectedSystemType &&
               selectedPermissions == other.selectedPermissions &&
               isEditInitialized == other.isEditInitialized;
    }
};

// The selection rules of the role form: one permission, a sub-group, a group or the whole
// catalogue, and a system type's defaults.
class RoleFormNotifier : public Notifier<RoleFormState> {
public:
    // Every permission unticked, once per catalogue list (the same list object is skipped).
    void initializeForCreate(const QList<PermissionGroup>& catalogue);
    // Once: ticks the permissions the role holds, by slug or name in any letter case.
    void initializeForEdit(const RoleDetail& role, const QList<PermissionGroup>& catalogue);
    // Replaces every tick of the catalogue by the type's defaults; none unticks them all.
    void setSelectedSystemType(const std::optional<SystemRoleType>& type,
                               const QList<PermissionGroup>& catalogue);
    void togglePermission(const QString& permissionId, bool value);
    void toggleAllForSubGroup(const PermissionSubGroup& subGroup, bool value);
    void toggleAllForGroup(const PermissionGroup& group, bool value);
    void toggleSelectAll(const QList<PermissionGroup>& catalogue, bool value);

    // False for an empty sub-group, group or catalogue.
    bool areAllSubGroupPermissionsSelected(const PermissionSubGroup& subGroup) const;
    bool areAllGroupPermissionsSelected(const PermissionGroup& group) const;
    bool areAllPermissionsSelected(const QList<PermissionGroup>& catalogue) const;
    // The ticked slugs in catalogue order.
    QStringList getAllSelectedPermissionSlugs(const QList<PermissionGroup>& catalogue) const;

    // The ticked slugs of `selection` in catalogue order.
    static QStringList selectedSlugs(const QList<PermissionGroup>& catalogue,
                                     const QHash<QString, bool>& selection);

protected:
    RoleFormState build(Ref& ref) override;

private:
    const PermissionGroup* preparedCatalogue_ = nullptr;
    qsizetype preparedSize_ = -1;
};

// Disposed with the last form that uses it, so every opening starts unticked.
extern const NotifierProvider<RoleFormNotifier> roleFormProvider;
