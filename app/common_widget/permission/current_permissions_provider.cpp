/*
 * Turns the watched permission set into one yes-or-no answer per slug.
 */
#include "common_widget/permission/current_permissions_provider.h"

const ProviderFamily<bool, QString> hasPermissionProvider(
    [](Ref& ref, const QString& slug) {
        return ref.watch(currentPermissionsProvider).contains(slug);
    },
    {.name = "hasPermission", .autoDispose = true});
