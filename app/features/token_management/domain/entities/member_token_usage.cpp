/*
 * Computes the figures shown for a member's usage from the stored per-provider totals and counts.
 * monthlyLimit() is the base: the quota test, the remaining tokens and the used fraction start
 * from it, and the percentage follows from the fraction. With totals 100 and 201 and used counts
 * 50 and 30, the limit is 151, used is 80, remaining is 71 and the percentage 53.
 */
#include "features/token_management/domain/entities/member_token_usage.h"

#include <algorithm>
#include <cmath>

double ProviderTokenUsage::usedFraction() const {
    if (!total || *total <= 0) {
        return 0.0;
    }
    return std::clamp(double(used) / double(*total), 0.0, 1.0);
}

qint64 MemberTokenUsage::usedTokens() const {
    qint64 sum = 0;
    for (const ProviderTokenUsage& usage : usages) {
        sum += usage.used;
    }
    return sum;
}

bool MemberTokenUsage::isUnlimited() const {
    return std::any_of(usages.begin(), usages.end(),
                       [](const ProviderTokenUsage& usage) { return !usage.total.has_value(); });
}

std::optional<qint64> MemberTokenUsage::monthlyLimit() const {
    // The unlimited test also guards the loop below, which dereferences each total; the empty test
    // prevents a division by zero.
    if (usages.isEmpty() || isUnlimited()) {
        return std::nullopt;
    }
    qint64 sum = 0;
    for (const ProviderTokenUsage& usage : usages) {
        sum += *usage.total;
    }
    // std::llround rounds halves away from zero.
    return qint64(std::llround(double(sum) / double(usages.size())));
}

bool MemberTokenUsage::hasQuota() const {
    const std::optional<qint64> limit = monthlyLimit();
    return limit && *limit > 0;
}

std::optional<qint64> MemberTokenUsage::remainingTokens() const {
    const std::optional<qint64> limit = monthlyLimit();
    if (!limit) {
        return std::nullopt;
    }
    // The inner max keeps the upper bound from falling below 0 for a negative limit, as std::clamp
    // needs low <= high. With limit 100 and 130 used the answer is 0.
    return std::clamp<qint64>(*limit - usedTokens(), 0, std::max<qint64>(*limit, 0));
}

double MemberTokenUsage::usedFraction() const {
    const std::optional<qint64> limit = monthlyLimit();
    if (!limit || *limit <= 0) {
        // An unlimited member and one with a zero limit both read as 0 here; isUnlimited() tells
        // them apart.
        return 0.0;
    }
    return std::clamp(double(usedTokens()) / double(*limit), 0.0, 1.0);
}

int MemberTokenUsage::usedPercent() const {
    return int(std::lround(usedFraction() * 100.0));
}
