#pragma once

#include "core/secure_store/secure_store.h"

#include <QHash>

// Keeps entries in memory only: for tests, and for a desktop without a secret service.
class InMemorySecureStore final : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

    bool contains(const QString& key) const { return entries_.contains(key); }

private:
    QHash<QString, QString> entries_;
};
