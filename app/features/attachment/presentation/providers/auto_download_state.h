#pragma once

#include "features/attachment/domain/entities/auto_download_settings.h"

#include <QString>

#include <optional>

// What the "Data & Storage" sheet shows: the settings and the last failed save's message.
struct AutoDownloadState {
    AutoDownloadSettings settings;
    std::optional<QString> error;

    // With `clearError` the error goes; otherwise a given error replaces it and none keeps it.
    AutoDownloadState copyWith(std::optional<AutoDownloadSettings> nextSettings = std::nullopt,
                               std::optional<QString> nextError = std::nullopt,
                               bool clearError = false) const {
        AutoDownloadState next{nextSettings.value_or(settings), error};
        if (clearError) {
            next.error.reset();
        } else if (nextError) {
            next.error = std::move(nextError);
        }
        return next;
    }

    bool operator==(const AutoDownloadState&) const = default;
};
