#pragma once

#include "framework/state/provider.h"
#include "framework/state/provider_family.h"

#include <QString>

#include <optional>

// The company's transparency policy ("transparency" or "privacy"), from the loaded company
// settings: none until they have loaded, "transparency" when the company has no such
// setting; any other stored value is returned as it is and counts as "privacy".
extern const Provider<std::optional<QString>> companyTransparencyPolicyProvider;
// Whether the company owner may be offered and added as a member of a new group.
extern const Provider<bool> canAddOwnerToGroupProvider;

// The company's chatting policy: none until the settings have loaded, "non_restrict" when
// the company has no such setting, otherwise the stored text as it is.
extern const Provider<std::optional<QString>> companyChattingPolicyProvider;
// True unless the chatting policy is exactly "non_restrict" (so also while it loads).
extern const Provider<bool> isChattingRestrictedProvider;
// The signed-in user's system role key in the current company; none without one. Its
// watchers rebuild only when the key changes.
extern const Provider<std::optional<QString>> ownSystemRoleKeyProvider;
// Auto-dispose, keyed by the other member's system role key (empty for none): whether the
// signed-in user may start a direct chat with that member.
extern const ProviderFamily<bool, QString> canStartDirectChatProvider;
