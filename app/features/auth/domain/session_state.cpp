/*
 * Derives a new session state with some fields replaced, and renders a state for logs. The token
 * and the flags that Changes does not list are carried over as they are.
 */
#include "features/auth/domain/session_state.h"

#include "utils/common/apply_change.h"

SessionState SessionState::copyWith(const Changes& changes) const {
    SessionState next = *this;
    applyChange(next.user, changes.user);
    applyChange(next.hasCompany, changes.hasCompany);
    applyChange(next.companies, changes.companies);
    applyChange(next.currentCompany, changes.currentCompany);
    return next;
}

QString SessionState::toString() const {
    const QString null = QStringLiteral("null");
    // One arg call with all values fills the placeholders in a single pass, so a user name that
    // contains "%3" is not expanded.
    return QStringLiteral("SessionState(token: %1, user: %2, hasCompany: %3, companies: %4, "
                          "currentCompany: %5)")
        .arg(token ? QStringLiteral("***") : null, user ? user->name : null,
             hasCompany ? QStringLiteral("true") : QStringLiteral("false"),
             QString::number(companies.size()),
             currentCompany ? currentCompany->name.value_or(null) : null);
}
