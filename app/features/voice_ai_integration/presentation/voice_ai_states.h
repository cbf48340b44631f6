#pragma once

#include "features/voice_ai_integration/domain/entities/voice_provider.h"
#include "utils/common/apply_change.h"

#include <QList>
#include <QString>

#include <optional>

// The voice services with the state of their load.
struct VoiceProvidersState {
    QList<VoiceProvider> providers = defaultVoiceProviders();
    bool isLoading = true;
    // A load has succeeded.
    bool hasData = false;
    std::optional<QString> error;

    // The error becomes none with `clearError`, else the given one, else stays.
    VoiceProvidersState copyWith(std::optional<QList<VoiceProvider>> providers = std::nullopt,
                                 std::optional<bool> isLoading = std::nullopt,
                                 std::optional<bool> hasData = std::nullopt,
                                 std::optional<QString> error = std::nullopt,
                                 bool clearError = false) const {
        VoiceProvidersState next = *this;
        applyChange(next.providers, std::move(providers));
        applyChange(next.isLoading, isLoading);
        applyChange(next.hasData, hasData);
        applyChange(next.error, std::move(error), clearError);
        return next;
    }

    bool operator==(const VoiceProvidersState&) const = default;
};

// The disconnect sheet's state; the same shape as the AI keys' disconnect.
struct VoiceApiDisconnectState {
    bool isLoading = false;
    std::optional<QString> error;

    VoiceApiDisconnectState copyWith(std::optional<bool> isLoading = std::nullopt,
                                     std::optional<QString> error = std::nullopt,
                                     bool clearError = false) const {
        VoiceApiDisconnectState next = *this;
        applyChange(next.isLoading, isLoading);
        applyChange(next.error, std::move(error), clearError);
        return next;
    }

    bool operator==(const VoiceApiDisconnectState&) const = default;
};
