#pragma once

#include "features/auth/domain/user.h"

#include "framework/state/async_notifier.h"

#include <optional>

// The signed-in user's profile as last read from the server; nothing when the read failed
// (it never ends in an error, so its readers fall back to the session's user). Invalidated
// when the server announces a change, after a save and after a device was signed out.
class FetchProfileNotifier : public AsyncNotifier<std::optional<User>> {
public:
    static constexpr char logName[] = "fetchProfileProvider";

protected:
    QCoro::Task<std::optional<User>> build(Ref& ref) override;
};
