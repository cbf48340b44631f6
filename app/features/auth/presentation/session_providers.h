#pragma once

#include "features/auth/presentation/session_notifier.h"

#include "framework/state/async_value.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>

#include <optional>

// The session of this provider container; kept alive with it.
inline const NotifierProvider<SessionNotifier> sessionProvider({.name = "session"});

// Loading while the session is being restored, then the state's value.
extern const Provider<AsyncValue<std::optional<User>>> currentUserProvider;
extern const Provider<AsyncValue<std::optional<QString>>> tokenProvider;
extern const Provider<AsyncValue<bool>> hasCompanyProvider;
extern const Provider<AsyncValue<bool>> isAuthenticatedProvider;

namespace auth {
// The session's current company (the company feature has a synchronous provider of the
// same name).
extern const Provider<AsyncValue<std::optional<Company>>> currentCompanyProvider;
} // namespace auth
