#pragma once

#include "framework/state/provider.h"

#include <memory>

class AuthRepository;

// Kept alive for the session scope. Building it needs the DEFAULT_URL build setting and
// fails with the settings' missing-setting error without it.
extern const Provider<std::shared_ptr<AuthRepository>> authRepositoryProvider;
