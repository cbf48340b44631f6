/*
 * Serves every call from a hash without suspending: a missing key reads as nothing, writing
 * replaces the old value, and removing an absent key does nothing.
 */
#include "core/secure_store/in_memory_secure_store.h"

QCoro::Task<std::optional<QString>> InMemorySecureStore::read(QString key) {
    const auto found = entries_.constFind(key);
    if (found == entries_.constEnd()) {
        co_return std::nullopt;
    }
    const QString value = *found;
    co_return value;
}

QCoro::Task<void> InMemorySecureStore::write(QString key, QString value) {
    entries_.insert(key, value);
    co_return;
}

QCoro::Task<void> InMemorySecureStore::remove(QString key) {
    entries_.remove(key);
    co_return;
}
