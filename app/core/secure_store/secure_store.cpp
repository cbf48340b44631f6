/*
 * Keeps one process-wide store in a function-local static and creates the keychain store only when
 * a request finds it empty, so a setInstance call made earlier avoids creating it.
 */
#include "core/secure_store/secure_store.h"

#include "core/secure_store/keychain_secure_store.h"

namespace {

std::shared_ptr<SecureStore>& processStore() {
    static std::shared_ptr<SecureStore> store;
    return store;
}

} // namespace

std::shared_ptr<SecureStore> SecureStore::instance() {
    std::shared_ptr<SecureStore>& store = processStore();
    if (!store) {
        store = std::make_shared<KeychainSecureStore>();
    }
    return store;
}

void SecureStore::setInstance(std::shared_ptr<SecureStore> store) {
    processStore() = std::move(store);
}

const Provider<std::shared_ptr<SecureStore>>
    secureStoreProvider([](Ref&) { return SecureStore::instance(); }, {.name = "secureStore"});
