#include "features/auth/domain/session_state.h"

SessionState SessionState::copyWith(const Changes& changes) const {
    SessionState next = *this;
    if (changes.user) {
        next.user = changes.user;
    }
    if (changes.hasCompany) {
        next.hasCompany = *changes.hasCompany;
    }
    if (changes.companies) {
        next.companies = *changes.companies;
    }
    if (changes.currentCompany) {
        next.currentCompany = changes.currentCompany;
    }
    return next;
}

QString SessionState::toString() const {
    const QString null = QStringLiteral("null");
    return QStringLiteral("SessionState(token: %1, user: %2, hasCompany: %3, companies: %4, "
                          "currentCompany: %5)")
        .arg(token ? QStringLiteral("***") : null, user ? user->name : null,
             hasCompany ? QStringLiteral("true") : QStringLiteral("false"),
             QString::number(companies.size()),
             currentCompany ? currentCompany->name.value_or(null) : null);
}
