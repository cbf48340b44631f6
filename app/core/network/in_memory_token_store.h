#pragma once

#include "core/network/token_store.h"

// A token store that keeps the token in memory: the stand-in until authentication
// provides the secure one, and the store tests use.
class InMemoryTokenStore final : public TokenStore {
public:
    explicit InMemoryTokenStore(QString token = {}) : token_(std::move(token)) {}

    QCoro::Task<QString> readToken() override;
    QCoro::Task<void> deleteToken() override;
    void setToken(const QString& token) { token_ = token; }
    void clear() { token_.clear(); }

private:
    QString token_;
};
