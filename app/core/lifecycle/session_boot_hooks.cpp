#include "core/lifecycle/session_boot_hooks.h"

namespace {
SessionBootHooks* installedHooks = nullptr;
}

SessionBootHooks& SessionBootHooks::instance() {
    static SessionBootHooks none;
    return installedHooks ? *installedHooks : none;
}

void SessionBootHooks::install(SessionBootHooks* hooks) {
    installedHooks = hooks;
}
