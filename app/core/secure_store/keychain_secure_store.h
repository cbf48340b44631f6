#pragma once

#include "core/secure_store/in_memory_secure_store.h"

#include <QCoroTask>
#include <QString>

#include <optional>

// SecureStore over QtKeychain (the freedesktop Secret Service or KWallet). Where no secret
// service runs, entries live in memory for the life of the process: a secret never falls
// back to a plain file.
class KeychainSecureStore final : public SecureStore {
public:
    explicit KeychainSecureStore(QString service = QStringLiteral("com.velmora.app"));

    QCoro::Task<std::optional<QString>> read(QString key) override;
    QCoro::Task<void> write(QString key, QString value) override;
    QCoro::Task<void> remove(QString key) override;

private:
    // Whether the secure back end is usable; asked once, then remembered.
    QCoro::Task<bool> backendAvailable();
    void useMemoryOnly(const QString& why);

    QString service_;
    std::optional<bool> available_;
    InMemorySecureStore memory_;
};
