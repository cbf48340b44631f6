#pragma once

#include "framework/state/provider.h"

#include <QString>

#include <optional>

// The company's transparency policy ("transparency" or "privacy"), from the loaded company
// settings: none until they have loaded, "transparency" when the company has no such
// setting; any other stored value is returned as it is and counts as "privacy".
extern const Provider<std::optional<QString>> companyTransparencyPolicyProvider;
// Whether the company owner may be offered and added as a member of a new group.
extern const Provider<bool> canAddOwnerToGroupProvider;
