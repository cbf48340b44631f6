/*
 * Tracks the selected policy mode against a baseline, in memory only. Applying logs the mode,
 * makes it the new baseline and raises justApplied, which clearTransientFlags lowers again.
 */
#include "features/token_management/presentation/providers/token_policy_notifier.h"

#include "core/logging/dev_log.h"
#include "utils/common/apply_change.h"

TokenPolicyState TokenPolicyState::copyWith(const Changes& changes) const {
    TokenPolicyState next = *this;
    applyChange(next.mode, changes.mode);
    applyChange(next.baselineMode, changes.baselineMode);
    // Assigned directly, not through applyChange, so the flag takes the change set's value on
    // every copy and doesn't carry over from the old state.
    next.justApplied = changes.justApplied;
    return next;
}

const NotifierProvider<TokenPolicyNotifier> tokenPolicyProvider({.name = "tokenPolicy",
                                                                 .autoDispose = true});

TokenPolicyState TokenPolicyNotifier::build(Ref&) {
    return TokenPolicyState{};
}

void TokenPolicyNotifier::selectMode(const QString& mode) {
    if (state().mode == mode) {
        return;
    }
    setState(state().copyWith({.mode = mode}));
}

void TokenPolicyNotifier::applyPolicy() {
    if (!state().hasChanges()) {
        return;
    }
    const QString mode = state().mode;
    devLogAs<TokenPolicyNotifier>(QStringLiteral("token policy applied: ") + mode +
                                  QStringLiteral(" (in memory)"));
    setState(state().copyWith({.baselineMode = mode, .justApplied = true}));
}

void TokenPolicyNotifier::clearTransientFlags() {
    if (!state().justApplied) {
        return;
    }
    // An empty change set is enough here, because copyWith overwrites justApplied even when the
    // caller names no change.
    setState(state().copyWith({}));
}
