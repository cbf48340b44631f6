#include "common_widget/permission/current_permissions_provider.h"

#include "features/auth/presentation/session_providers.h"

namespace {

QSet<QString> toSet(const std::optional<QStringList>& slugs) {
    return slugs ? QSet<QString>(slugs->cbegin(), slugs->cend()) : QSet<QString>();
}

} // namespace

const Provider<AsyncValue<std::optional<Role>>>
    currentRoleProvider([](Ref&) { return AsyncValue<std::optional<Role>>::data(std::nullopt); },
                        {.name = "currentRole"});

const Provider<QSet<QString>> currentPermissionsProvider(
    [](Ref& ref) {
        const AsyncValue<std::optional<Role>>& role = ref.watch(currentRoleProvider);
        if (!role.isLoading() && !role.hasError() && role.hasValue() && role.value()) {
            return toSet(role.value()->permissions);
        }
        const SessionState& session = ref.watch(sessionProvider).state();
        if (!session.currentCompany || !session.currentCompany->role) {
            return QSet<QString>();
        }
        return toSet(session.currentCompany->role->permissions);
    },
    {.name = "currentPermissions"});

const ProviderFamily<bool, QString> hasPermissionProvider(
    [](Ref& ref, const QString& slug) {
        return ref.watch(currentPermissionsProvider).contains(slug);
    },
    {.name = "hasPermission", .autoDispose = true});
