#pragma once

#include "core/device/quib_udid_platform.h"

#include <QPointer>

#include <stdexcept>

class BinaryMessenger;

// A failed call on "quib_udid": the channel outcome's code ("UNAVAILABLE",
// "missing_plugin", "not_implemented", "bad_reply") and message.
class QuibUdidError : public std::runtime_error {
public:
    QuibUdidError(QString code, const QString& message);
    const QString& code() const { return code_; }

private:
    QString code_;
};

// QuibUdidPlatform over the method channel "quib_udid".
class MethodChannelQuibUdid : public QuibUdidPlatform {
public:
    // Without a messenger, each call uses appMessenger() as it is at that time.
    explicit MethodChannelQuibUdid(BinaryMessenger* messenger = nullptr);

    // Invokes "getConsistentUDID" without arguments.
    QCoro::Task<std::optional<QString>> getConsistentUdid() override;

private:
    QPointer<BinaryMessenger> messenger_;
    bool useAppMessenger_;
};
