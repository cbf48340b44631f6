#pragma once

#include "features/attachment/domain/entities/auto_download_settings.h"
#include "utils/common/apply_change.h"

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
        AutoDownloadState next = *this;
        applyChange(next.settings, std::move(nextSettings));
        applyChange(next.error, std::move(nextError), clearError);
        return next;
    }

    bool operator==(const AutoDownloadState&) const = default;
};
