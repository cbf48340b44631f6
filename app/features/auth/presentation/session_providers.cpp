#include "features/auth/presentation/session_providers.h"

SessionState SessionNotifier::build(Ref&) {
    return {};
}

void SessionNotifier::restoreSession() {
    setState(SessionState{});
}
