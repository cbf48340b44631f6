#pragma once

#include <optional>

// The self-delete choice of a message being composed. No seconds: no self-delete;
// 1 means "delete after seen" rather than a one-second window.
struct MessageExpiry {
    std::optional<int> seconds;

    bool operator==(const MessageExpiry&) const = default;
};
