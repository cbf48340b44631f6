/*
 * Reads and deletes the token entry through the injected store, or else through whichever
 * process-wide store is current at each call.
 */
#include "core/secure_store/secure_token_store.h"

#include "core/secure_store/secure_store.h"

SecureTokenStore::SecureTokenStore(std::shared_ptr<SecureStore> store) : store_(std::move(store)) {
}

QCoro::Task<QString> SecureTokenStore::readToken() {
    // The local pointer keeps the store alive while the coroutine is suspended, even if
    // setInstance replaces it.
    const std::shared_ptr<SecureStore> store = this->store();
    QCoro::Task<std::optional<QString>> reading = store->read(tokenKey());
    const std::optional<QString> token = co_await reading;
    co_return token.value_or(QString());
}

QCoro::Task<void> SecureTokenStore::deleteToken() {
    const std::shared_ptr<SecureStore> store = this->store();
    QCoro::Task<void> removing = store->remove(tokenKey());
    co_await removing;
}

std::shared_ptr<SecureStore> SecureTokenStore::store() const {
    return store_ ? store_ : SecureStore::instance();
}
