#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <QString>
#include <QStringList>

// The signed-in session as the app core reads it. Sign-in does not exist yet:
// a restored session is always signed out until the session store lands.
struct SessionState {
    QString token;
    QString userId;
    bool hasCompany = false;
    bool hasExternalConversation = false;
    // Permissions of the current company's role.
    QStringList currentRolePermissions;

    bool operator==(const SessionState&) const = default;
};

class SessionNotifier : public Notifier<SessionState> {
public:
    // Loads the stored session synchronously; with no session store yet the
    // result is the signed-out state.
    void restoreSession();

protected:
    SessionState build(Ref& ref) override;
};

inline const NotifierProvider<SessionNotifier> sessionProvider({.name = "session"});

// True when the session holds a token.
inline const Provider<bool> isAuthenticatedProvider(
    [](Ref& ref) { return !ref.watch(sessionProvider).state().token.isEmpty(); },
    {.name = "isAuthenticated"});

inline const Provider<bool>
    hasCompanyProvider([](Ref& ref) { return ref.watch(sessionProvider).state().hasCompany; },
                       {.name = "hasCompany"});
