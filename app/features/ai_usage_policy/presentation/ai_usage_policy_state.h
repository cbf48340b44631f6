#include "utils/common/apply_change.h"
#pragma once

#include <QString>

#include <optional>

// The AI usage policy page's state: the key mode chosen on the page and the company's saved
// one ("company" or "individual"), a save running, and one pending announcement.
struct AiUsagePolicyState {
    QString mode = QStringLiteral("company");
    QString baselineMode = QStringLiteral("company");
    bool isLoading = false;
    std::optional<QString> errorKey;
    bool justSucceeded = false;

    bool hasChanges() const { return mode != baselineMode; }

    struct Changes {
        std::optional<QString> mode;
        std::optional<QString> baselineMode;
        std::optional<bool> isLoading;
        std::optional<QString> errorKey;
        bool justSucceeded = false;
    };
    // Every change clears a pending error and success unless it sets them itself.
    AiUsagePolicyState copyWith(const Changes& changes) const {
        AiUsagePolicyState next = *this;
        applyChange(next.mode, changes.mode);
        applyChange(next.baselineMode, changes.baselineMode);
        applyChange(next.isLoading, changes.isLoading);
        next.errorKey = changes.errorKey;
        next.justSucceeded = changes.justSucceeded;
        return next;
    }

    bool operator==(const AiUsagePolicyState&) const = default;
};
