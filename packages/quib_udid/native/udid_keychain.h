#pragma once

#include "udid_store.h"

#include <memory>

// The identifier as one item of the desktop's secret service (through
// QtKeychain), addressed by service and account. Where no secret service runs
// (no session bus, or none on it) every call goes to the fallback store.
class UdidKeychain : public UdidStore {
public:
    UdidKeychain(QString service, QString account, std::unique_ptr<UdidStore> fallback);

    void read(ReadDone done) override;
    void write(const QString& value, WriteDone done) override;

    // Answers whether the session bus has a secret service running or able to
    // start; asynchronous, so the UI thread never waits on the bus.
    static void probeSecretService(std::function<void(bool running)> done);

private:
    QString service_;
    QString account_;
    std::unique_ptr<UdidStore> fallback_;
};
