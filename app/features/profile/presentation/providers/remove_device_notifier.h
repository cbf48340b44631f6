#pragma once

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

class ProfileRepository;

struct RemoveDeviceState {
    // A sign-out request is running.
    bool isLoading = false;
    // The message of the last failed request.
    std::optional<QString> error;
    bool isSuccess = false;

    bool operator==(const RemoveDeviceState&) const = default;
    // A field not given keeps its value.
    RemoveDeviceState copyWith(bool loading, std::optional<std::optional<QString>> newError = {},
                               std::optional<bool> success = {}) const;
};

// Signs out one of the user's devices. One notifier serves every row of the devices sheet,
// so a second sign-out cannot start before the first ends.
class RemoveDeviceNotifier : public Notifier<RemoveDeviceState> {
public:
    static constexpr char logName[] = "RemoveDeviceNotifier";

    // Completes when the request is done; the outcome is in the state. A success reads the
    // profile (and with it the device list) again.
    QCoro::Task<void> removeDevice(QString deviceId);

protected:
    RemoveDeviceState build(Ref& ref) override;

private:
    std::shared_ptr<ProfileRepository> repository_;
};
