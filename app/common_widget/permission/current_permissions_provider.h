#pragma once

#include "features/company/domain/role.h"

#include "framework/state/async_value.h"
#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QSet>
#include <QString>

#include <optional>

// The user's role in the current company as the roles service reports it. Stand-in until
// that service exists: always no role, so the permission set comes from the session.
extern const Provider<AsyncValue<std::optional<Role>>> currentRoleProvider;

// The current user's permission slugs: the fetched role's while there is one, otherwise
// the session's current company role's, otherwise none.
extern const Provider<QSet<QString>> currentPermissionsProvider;

// Whether the set holds one slug (exact, case-sensitive). Its value changes only when
// that answer does, so watchers rebuild only then.
extern const ProviderFamily<bool, QString> hasPermissionProvider;
