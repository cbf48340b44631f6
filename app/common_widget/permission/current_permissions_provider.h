#pragma once

#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QSet>
#include <QString>

// The current user's permission slugs: the role the roles feature loaded while it answers,
// otherwise the session's current company role's, otherwise none. Defined by the roles
// feature next to currentRoleProvider.
extern const Provider<QSet<QString>> currentPermissionsProvider;

// Whether the set holds one slug (exact, case-sensitive). Its value changes only when
// that answer does, so watchers rebuild only then.
extern const ProviderFamily<bool, QString> hasPermissionProvider;
