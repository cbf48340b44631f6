#include "utils/common/apply_change.h"
#pragma once

#include <QString>

#include <optional>

// The chatting policy page's edit state: both policies as chosen on the page and as last
// confirmed by the server, the first read and a save running, and one pending announcement.
struct ChattingPolicyState {
    QString mode = QStringLiteral("non_restrict");
    QString baselineMode = QStringLiteral("non_restrict");
    QString transparencyMode = QStringLiteral("transparency");
    QString baselineTransparencyMode = QStringLiteral("transparency");
    bool isFetching = true;
    bool isSaving = false;
    std::optional<QString> errorKey;
    bool justSucceeded = false;

    bool hasChanges() const {
        return mode != baselineMode || transparencyMode != baselineTransparencyMode;
    }
    bool isTransparencyOn() const { return transparencyMode == QLatin1String("transparency"); }

    struct Changes {
        std::optional<QString> mode;
        std::optional<QString> baselineMode;
        std::optional<QString> transparencyMode;
        std::optional<QString> baselineTransparencyMode;
        std::optional<bool> isFetching;
        std::optional<bool> isSaving;
        std::optional<QString> errorKey;
        bool justSucceeded = false;
    };
    // Every change clears a pending error and success unless it sets them itself.
    ChattingPolicyState copyWith(const Changes& changes) const {
        ChattingPolicyState next = *this;
        applyChange(next.mode, changes.mode);
        applyChange(next.baselineMode, changes.baselineMode);
        applyChange(next.transparencyMode, changes.transparencyMode);
        applyChange(next.baselineTransparencyMode, changes.baselineTransparencyMode);
        applyChange(next.isFetching, changes.isFetching);
        applyChange(next.isSaving, changes.isSaving);
        next.errorKey = changes.errorKey;
        next.justSucceeded = changes.justSucceeded;
        return next;
    }

    bool operator==(const ChattingPolicyState&) const = default;
};
