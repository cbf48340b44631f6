/*
 * Turns the shared session into small read-only values, each wrapped as loading or data. The
 * providers all go through fromSession(), which watches the session and applies a selector, so
 * they differ only in the value they pick and in their options. Nothing here writes back to the
 * session.
 */
#include "features/auth/presentation/session_providers.h"

namespace {

template <class T, class F> AsyncValue<T> fromSession(Ref& ref, F select) {
    const SessionNotifier& session = ref.watch(sessionProvider);
    // Tested before the state is read: during a restore the state may not be filled yet, and
    // passing it on as data would look like a signed-out user.
    if (session.isRestoring()) {
        return AsyncValue<T>::loading();
    }
    return AsyncValue<T>::data(select(session.state()));
}

} // namespace

const Provider<AsyncValue<std::optional<User>>> currentUserProvider(
    [](Ref& ref) {
        return fromSession<std::optional<User>>(ref, [](const SessionState& s) { return s.user; });
    },
    {.name = "currentUser", .autoDispose = true});

const Provider<AsyncValue<std::optional<QString>>> tokenProvider(
    [](Ref& ref) {
        return fromSession<std::optional<QString>>(ref,
                                                   [](const SessionState& s) { return s.token; });
    },
    {.name = "token", .autoDispose = true});

// Declared without autoDispose, unlike the other providers here.
const Provider<AsyncValue<bool>> hasCompanyProvider(
    [](Ref& ref) {
        return fromSession<bool>(ref, [](const SessionState& s) { return s.hasCompany; });
    },
    {.name = "hasCompany"});

const Provider<AsyncValue<bool>> isAuthenticatedProvider(
    [](Ref& ref) {
        return fromSession<bool>(ref, [](const SessionState& s) { return s.isAuthenticated(); });
    },
    {.name = "isAuthenticated", .autoDispose = true});

namespace auth {

const Provider<AsyncValue<std::optional<Company>>> currentCompanyProvider(
    [](Ref& ref) {
        return fromSession<std::optional<Company>>(
            ref, [](const SessionState& s) { return s.currentCompany; });
    },
    {.name = "authCurrentCompany", .autoDispose = true});

} // namespace auth
