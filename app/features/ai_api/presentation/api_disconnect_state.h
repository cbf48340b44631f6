#include "utils/common/apply_change.h"
#pragma once

#include <QString>

#include <optional>

// The state of disconnecting an AI provider key: idle, then loading with the
// error cleared, then idle again with or without the failure's message.
struct ApiDisconnectState {
    bool isLoading = false;
    std::optional<QString> error;

    // `isLoading` replaces the old value when given. The error becomes none with
    // `clearError`, else the given `error`, else stays.
    ApiDisconnectState copyWith(std::optional<bool> isLoading = std::nullopt,
                                std::optional<QString> error = std::nullopt,
                                bool clearError = false) const {
        ApiDisconnectState next = *this;
        applyChange(next.isLoading, isLoading);
        applyChange(next.error, std::move(error), clearError);
        return next;
    }

    bool operator==(const ApiDisconnectState&) const = default;
};

// The member's own key is disconnected with the same state.
using ApiIndividualDisconnectState = ApiDisconnectState;
