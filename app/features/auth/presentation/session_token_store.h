#pragma once

#include "core/network/token_store.h"

#include <functional>
#include <memory>

class ProviderContainer;

// The token the HTTP layer sends: the signed-in session's own, which it holds in memory
// (so a slow secure store, or one that refused the token, never leaves a request of the
// session without it), else the stored one (while a session is being restored).
class SessionTokenStore final : public TokenStore {
public:
    SessionTokenStore(std::function<ProviderContainer*()> sessionContainer,
                      std::shared_ptr<TokenStore> stored);

    QCoro::Task<QString> readToken() override;
    QCoro::Task<void> deleteToken() override;

private:
    std::function<ProviderContainer*()> sessionContainer_;
    std::shared_ptr<TokenStore> stored_;
};
