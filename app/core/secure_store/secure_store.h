#pragma once

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>
#include <stdexcept>

// A store refused to read, write or delete an entry.
class SecureStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Named secrets kept by the operating system (the bearer token among them). Values never
// go to a plain file. Used on the UI thread.
class SecureStore {
public:
    virtual ~SecureStore() = default;

    // The stored value, or nothing when the entry does not exist. Throws SecureStoreError.
    virtual QCoro::Task<std::optional<QString>> read(QString key) = 0;
    // Throws SecureStoreError when the value could not be stored.
    virtual QCoro::Task<void> write(QString key, QString value) = 0;
    // Deleting a missing entry succeeds. Throws SecureStoreError.
    virtual QCoro::Task<void> remove(QString key) = 0;

    // The process-wide store: the system keychain, created on first use.
    static std::shared_ptr<SecureStore> instance();
    // Replaces the process-wide store (tests); null goes back to the keychain on next use.
    static void setInstance(std::shared_ptr<SecureStore> store);
};

// The process-wide SecureStore; tests override it with an InMemorySecureStore.
extern const Provider<std::shared_ptr<SecureStore>> secureStoreProvider;
