#pragma once

#include "framework/state/notifier.h"

#include <QString>

#include <optional>

// The role picker's choice, starting at the key it is keyed by.
class RolePickerSelectionNotifier : public Notifier<std::optional<QString>> {
public:
    explicit RolePickerSelectionNotifier(std::optional<QString> initial)
        : initial_(std::move(initial)) {}
    void set(std::optional<QString> role) { setState(std::move(role)); }

protected:
    std::optional<QString> build(Ref&) override { return initial_; }

private:
    std::optional<QString> initial_;
};
