/*
 * Keeps the ticks of the role form as a map from permission id to bool. One of the two initialize
 * methods fills the map, the toggles and the system type change copies of it, and setState()
 * publishes the result. The catalogue walk in forEachCataloguePermission() is shared by nearly all
 * of them, so filling, testing and collecting see the same items in the same order.
 * selectedSlugs() finally turns the ticked ids into the slugs a request needs.
 */
#include "features/role_permission/presentation/role_form_notifier.h"

#include "utils/common/apply_change.h"

namespace {

// Visits groups, sub-groups and items in list order and calls f before returning, so callers may
// capture locals by reference.
template <class F> void forEachCataloguePermission(const QList<PermissionGroup>& catalogue, F f) {
    for (const PermissionGroup& group : catalogue) {
        for (const PermissionSubGroup& sub : group.subGroups) {
            for (const PermissionItem& item : sub.permissions) {
                f(item);
            }
        }
    }
}

// A held text may be either a slug or a name, so both are compared. A held "EDIT_ROLES" misses the
// slug "edit_roles" in the exact pass and matches it in the second. A role that holds nothing
// gives false.
bool roleHoldsPermission(const QStringList& held, const PermissionItem& item) {
    for (const QString& text : held) {
        if (text == item.slug || text == item.name) {
            return true;
        }
    }
    for (const QString& text : held) {
        if (text.compare(item.slug, Qt::CaseInsensitive) == 0 ||
            text.compare(item.name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

} // namespace

RoleFormState RoleFormState::copyWith(QHash<QString, bool> permissions,
                                      std::optional<SystemRoleType> systemType,
                                      bool clearSystemType) const {
    RoleFormState next = *this;
    next.selectedPermissions = std::move(permissions);
    // A missing type already means "keep", so clearing needs the separate flag.
    applyChange(next.selectedSystemType, std::move(systemType), clearSystemType);
    return next;
}

RoleFormState RoleFormNotifier::build(Ref&) {
    return {};
}

void RoleFormNotifier::initializeForCreate(const QList<PermissionGroup>& catalogue) {
    // A list object is known by its data; a new load is a new list.
    if (catalogue.constData() == preparedCatalogue_ && catalogue.size() == preparedSize_) {
        return;
    }
    // Copies of a QList share their data until one is changed, which is why the pointer can
    // identify a load. The remembered size starts at -1, so an empty catalogue is also prepared
    // once.
    preparedCatalogue_ = catalogue.constData();
    preparedSize_ = catalogue.size();
    QHash<QString, bool> map;
    forEachCataloguePermission(catalogue,
                               [&map](const PermissionItem& item) { map.insert(item.id, false); });
    // The map was started empty, so ids that are no longer in the catalogue disappear; the chosen
    // system type stays.
    setState(state().copyWith(std::move(map)));
}

void RoleFormNotifier::initializeForEdit(const RoleDetail& role,
                                         const QList<PermissionGroup>& catalogue) {
    // Without this a later call, for instance after the catalogue was loaded again, would
    // overwrite ticks the user has changed since.
    if (state().isEditInitialized) {
        return;
    }
    QHash<QString, bool> map;
    forEachCataloguePermission(catalogue, [&map, &role](const PermissionItem& item) {
        map.insert(item.id, roleHoldsPermission(role.permissions, item));
    });
    // Type, ticks and flag are set in one step, so no listener sees a half-filled form.
    setState(RoleFormState{SystemRoleType::fromKey(role.systemType), std::move(map), true});
}

void RoleFormNotifier::setSelectedSystemType(const std::optional<SystemRoleType>& type,
                                             const QList<PermissionGroup>& catalogue) {
    QHash<QString, bool> map = state().selectedPermissions;
    const QString key = type ? type->key : QString();
    forEachCataloguePermission(catalogue, [&map, &key](const PermissionItem& item) {
        map.insert(item.id, item.defaultFor(key));
    });
    // With no type given, the last argument is true and the earlier choice is removed; passing the
    // empty optional alone would keep it.
    setState(state().copyWith(std::move(map), type, !type.has_value()));
}

void RoleFormNotifier::togglePermission(const QString& permissionId, bool value) {
    QHash<QString, bool> map = state().selectedPermissions;
    map.insert(permissionId, value);
    setState(state().copyWith(std::move(map)));
}

void RoleFormNotifier::toggleAllForSubGroup(const PermissionSubGroup& subGroup, bool value) {
    QHash<QString, bool> map = state().selectedPermissions;
    for (const PermissionItem& item : subGroup.permissions) {
        map.insert(item.id, value);
    }
    setState(state().copyWith(std::move(map)));
}

void RoleFormNotifier::toggleAllForGroup(const PermissionGroup& group, bool value) {
    // Wraps the group in a list of one, so a group and the whole catalogue follow the same rule.
    toggleSelectAll({group}, value);
}

void RoleFormNotifier::toggleSelectAll(const QList<PermissionGroup>& catalogue, bool value) {
    QHash<QString, bool> map = state().selectedPermissions;
    forEachCataloguePermission(
        catalogue, [&map, value](const PermissionItem& item) { map.insert(item.id, value); });
    setState(state().copyWith(std::move(map)));
}

bool RoleFormNotifier::areAllSubGroupPermissionsSelected(const PermissionSubGroup& subGroup) const {
    // The loop below would find nothing unticked in an empty sub-group and report it as selected.
    if (subGroup.permissions.isEmpty()) {
        return false;
    }
    for (const PermissionItem& item : subGroup.permissions) {
        if (!state().isTicked(item.id)) {
            return false;
        }
    }
    return true;
}

bool RoleFormNotifier::areAllGroupPermissionsSelected(const PermissionGroup& group) const {
    return areAllPermissionsSelected({group});
}

bool RoleFormNotifier::areAllPermissionsSelected(const QList<PermissionGroup>& catalogue) const {
    // `any` records that at least one item was seen, since `all` stays true when there is none. A
    // group with one fully ticked sub-group and one empty sub-group gives true, although the empty
    // one alone gives false.
    bool any = false;
    bool all = true;
    forEachCataloguePermission(catalogue, [this, &any, &all](const PermissionItem& item) {
        any = true;
        all = all && state().isTicked(item.id);
    });
    return any && all;
}

QStringList
RoleFormNotifier::getAllSelectedPermissionSlugs(const QList<PermissionGroup>& catalogue) const {
    return selectedSlugs(catalogue, state().selectedPermissions);
}

// Static, so that role creation can use it with a selection handed to it. The catalogue sets the
// order, not the hash: with items a, b, c and ticks on c and a, the slugs of a and c come out in
// that order. Ticked ids that the catalogue lacks are left out.
QStringList RoleFormNotifier::selectedSlugs(const QList<PermissionGroup>& catalogue,
                                            const QHash<QString, bool>& selection) {
    QStringList slugs;
    forEachCataloguePermission(catalogue, [&slugs, &selection](const PermissionItem& item) {
        if (selection.value(item.id, false)) {
            slugs.append(item.slug);
        }
    });
    return slugs;
}

// Disposal also discards isEditInitialized; if the state lived on, initializeForEdit() would
// return early and the next role would show the previous one's ticks.
const NotifierProvider<RoleFormNotifier> roleFormProvider({.name = "roleForm",
                                                           .autoDispose = true});
