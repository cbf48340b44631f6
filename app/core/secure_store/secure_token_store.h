#pragma once

#include "core/network/token_store.h"

#include <memory>

class SecureStore;

// The bearer token in the secure store, under the entry "token".
class SecureTokenStore final : public TokenStore {
public:
    static QString tokenKey() { return QStringLiteral("token"); }

    // Without a store, the process-wide SecureStore of the moment is used.
    explicit SecureTokenStore(std::shared_ptr<SecureStore> store = nullptr);

    QCoro::Task<QString> readToken() override;
    QCoro::Task<void> deleteToken() override;

private:
    std::shared_ptr<SecureStore> store() const;

    std::shared_ptr<SecureStore> store_;
};
