#pragma once

#include "integrations/app_lifecycle.h"

#include <stdexcept>

namespace faultwick::test {

// A lifecycle a test moves by hand; it may also stand for a process without GUI binding.
class ManualLifecycle final : public AppLifecycle {
public:
    std::optional<AppLifecycleState> state() const override { return state_; }
    void ensureBinding() override {
        if (bindingMissing) {
            throw std::logic_error("no binding");
        }
    }

    void move(AppLifecycleState state) {
        state_ = state;
        emit stateChanged(state);
    }
    void setKnownState(std::optional<AppLifecycleState> state) { state_ = state; }

    bool bindingMissing = false;

private:
    std::optional<AppLifecycleState> state_;
};

} // namespace faultwick::test
