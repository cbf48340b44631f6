#pragma once

#include "features/auth/domain/user.h"
#include "features/company/domain/company.h"

#include <QList>
#include <QString>

#include <optional>

// Who is signed in: token, user, companies, current company and the server's flags.
// Deliberately without operator==: companies compare by id only, so a changed role or
// name must still reach listeners.
struct SessionState {
    std::optional<QString> token;
    std::optional<User> user;
    bool hasCompany = false;
    bool hasInvitation = false;
    bool hasExternalConversation = false;
    QList<Company> companies;
    std::optional<Company> currentCompany;
    bool isTolvikConnected = false;

    // A present, non-empty token.
    bool isAuthenticated() const { return token && !token->isEmpty(); }
    // The user's id, empty without a user.
    QString userId() const { return user ? user->id : QString(); }

    struct Changes {
        std::optional<User> user;
        std::optional<bool> hasCompany;
        std::optional<QList<Company>> companies;
        std::optional<Company> currentCompany;
    };
    // Absent arguments keep the current value; it never clears the user or the company.
    SessionState copyWith(const Changes& changes) const;

    // For log lines: the token shows as "***" (or "null"), never in the clear.
    QString toString() const;
};
