#pragma once

#include "framework/state/notifier.h"

#include <optional>

// The backend's reachability: true, false, or not known yet (nothing). Written only by
// PingClient.
class InternetStateNotifier final : public Notifier<std::optional<bool>> {
public:
    void set(bool reachable) { setState(reachable); }

protected:
    std::optional<bool> build(Ref&) override { return std::nullopt; }
};
