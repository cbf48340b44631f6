#pragma once

#include "framework/state/provider_family.h"

#include <QString>

#include <optional>

// The other member of a direct chat: the first member whose id is not the signed-in
// user's. None while the members load, after a failed load, or when signed out.
extern const ProviderFamily<std::optional<QString>, QString> directChatPeerIdProvider;
