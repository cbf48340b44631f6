/*
 * Answers token reads from the live session first and from the wrapped store otherwise. The
 * container is asked for on every read, and a missing function or a null container simply leads to
 * the store.
 */
#include "features/auth/presentation/session_token_store.h"

#include "features/auth/presentation/session_providers.h"

#include "framework/state/provider_container.h"

SessionTokenStore::SessionTokenStore(std::function<ProviderContainer*()> sessionContainer,
                                     std::shared_ptr<TokenStore> stored)
    : sessionContainer_(std::move(sessionContainer)), stored_(std::move(stored)) {
}

QCoro::Task<QString> SessionTokenStore::readToken() {
    if (ProviderContainer* container = sessionContainer_ ? sessionContainer_() : nullptr) {
        const SessionState& session = container->read(sessionProvider).state();
        if (session.isAuthenticated()) {
            const QString token = *session.token;
            co_return token;
        }
    }
    // The local copy keeps the store alive while the coroutine is suspended, even if this object
    // is destroyed meanwhile.
    const std::shared_ptr<TokenStore> stored = stored_;
    QCoro::Task<QString> reading = stored->readToken();
    co_return co_await reading;
}

// Removes the stored token only; readToken() still answers from a session that is authenticated.
QCoro::Task<void> SessionTokenStore::deleteToken() {
    const std::shared_ptr<TokenStore> stored = stored_;
    QCoro::Task<void> deleting = stored->deleteToken();
    co_await deleting;
}
