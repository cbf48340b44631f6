#include "core/network/in_memory_token_store.h"

QCoro::Task<QString> InMemoryTokenStore::readToken() {
    // QCoro's co_return moves from a non-const lvalue: hand it a copy, not the member.
    const QString token = token_;
    co_return token;
}

QCoro::Task<void> InMemoryTokenStore::deleteToken() {
    token_.clear();
    co_return;
}
